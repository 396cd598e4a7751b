/*
 * Checks the player rows a scenario can push to a client in a sync message. scenario() builds the
 * text from a rows part and a send part, Scenario::parse() checks it against the schema, and
 * replies() builds the messages for a request. The first test reads such a message back with the
 * schema file itself. The schema path is relative, so the tests run from the source root.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/support/errors.hpp"
#include "tools/localserver/scenario.hpp"

using localserver::Scenario;

namespace {

constexpr const char* kSchema = R"("schema": "config/datastruct/structs.json")";

std::string scenario(const std::string& rows, const std::string& send = R"([{"syncData": ["hero"]}])") {
  return std::string(R"({"vars": {"who": 7}, "playerdata": {)") + kSchema + R"(, "rows": )" + rows +
         R"(}, "replies": {"Shop_Buy": [{"send": )" + send + "}]}}";
}

core::Ref<native::QelNetMsg> request(int type) {
  auto m = native::QelNetMsg::create();
  m->WriteType(type);
  return m;
}

TEST(ScenarioPlayerData, RowsArePushedWithTheSchemasStructureTag) {
  auto s = Scenario::parse(scenario(R"({"hero": [{"dataId": "$who", "tmplId": 101}, {"dataId": 8, "level": 2}]})"));
  auto out = s.replies(*request(native::MSG_TAG::Shop_Buy), s.vars());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->type(), native::MSG_TAG::MsgTpLogicSyncData);

  // The reader takes the shipped schema, so the tag checks the field list both sides hash.
  std::ifstream file("config/datastruct/structs.json");
  ASSERT_TRUE(file) << "run from the source root";
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto schema = native::playerdata::parseSchema(text, "shipped schema");
  native::playerdata::SyncReader r(*out[0], schema);
  std::uint64_t n = 0;
  native::playerdata::SyncTable t;
  const native::playerdata::DataStruct* st = nullptr;
  ASSERT_EQ(r.header(n), native::playerdata::SyncReader::Status::Ok);
  ASSERT_EQ(r.table(t, false, st), native::playerdata::SyncReader::Status::Ok) << r.error();
  ASSERT_EQ(t.rows.size(), 2u);
  // The id comes from "$who", which is 7. It is held apart from the values, where index 0 is
  // tmplId and index 1 is level.
  EXPECT_EQ(t.rows[0].dataId, 7);
  EXPECT_EQ(t.rows[0].values[0], core::Value(101));
  EXPECT_EQ(t.rows[1].values[0], core::Value(0)) << "a field left out goes as 0";
  EXPECT_EQ(t.rows[1].values[1], core::Value(2));
  // Must follow the read of the one table; n now counts deletions.
  ASSERT_EQ(r.deleteCount(n), native::playerdata::SyncReader::Status::Ok);
  EXPECT_EQ(n, 0u);
}

TEST(ScenarioPlayerData, BadRowsAreRefusedWithThePlaceNamed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {scenario(R"({"ghost": []})"), "playerdata.rows.ghost: the schema has no table \"ghost\""},
      {scenario(R"({"hero": [{"tmplId": 1}]})"), "playerdata.rows.hero[0]: a row needs its dataId"},
      {scenario(R"({"hero": [{"dataId": 1, "power": 1}]})"),
       "playerdata.rows.hero[0].power: table \"hero\" has no field \"power\""},
      {scenario(R"({"hero": [{"dataId": 1, "tmplId": "x"}]})"),
       "playerdata.rows.hero[0].tmplId: field \"tmplId\" of \"hero\" holds a number"},
      {scenario(R"({"hero": [{"dataId": "$nobody"}]})"),
       "playerdata.rows.hero[0].dataId: undeclared variable \"nobody\""},
      {scenario(R"({"hero": []})", R"([{"syncData": ["ghost"]}])"),
       "replies.Shop_Buy[0].send[0].syncData[0]: the schema has no table \"ghost\""},
      {scenario(R"({"hero": []})", R"([{"syncData": ["hero"], "fields": []}])"),
       "replies.Shop_Buy[0].send[0]: a message has fields or syncData, not both"},
      {R"({"playerdata": {"schema": "no/such/file.json"}})", "playerdata.schema: cannot read file "},
      {R"({"playerdata": {"rows": {}}})", "playerdata.schema: expected the schema file's path"},
  };
  for (const auto& [text, error] : cases) {
    const auto& file = text;  // clang 14 does not capture structured bindings
    const std::string got = testsupport::errorOf([&] { Scenario::parse(file); });
    EXPECT_EQ(got.substr(0, error.size() + 8), "line 1: " + error) << text;
  }
}

TEST(ScenarioPlayerData, DefaultScenarioPushesTheSamplePlayerAfterAnAcceptedLogin) {
  auto s = Scenario::load(localserver::defaultScenarioPath());
  ASSERT_TRUE(s.schema());
  auto vars = s.vars();
  // replies() takes its variables from the caller, and "now" is built in and cannot be declared in
  // a scenario, so it is added by hand.
  vars["now"] = std::int64_t{1000};
  auto out = s.replies(*request(native::MSG_TAG::MsgTpChannelLogin), vars);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2]->type(), native::MSG_TAG::MsgTpLogicSyncData);
}

}  // namespace
