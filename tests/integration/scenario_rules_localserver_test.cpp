// The rule language end to end: the client's network and player-data mirror
// against localserver playing tests/fixtures/localserver/rules.json.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tools/localserver/localserver.hpp"

using loopback::pumpUntil;
using native::NetWork;
namespace tag = native::MSG_TAG;

namespace {

// This number has no name in the request log, which therefore shows it as "699(1)".
constexpr int kSell = 699;
// 101 * 256 + 1 = 25857, the argument the request log shows for each upgrade.
constexpr double kUpgradeFarm = (101 << 8) | 1;  // template 101 at position 1

// Joins a real client connection to a server in the same process. Handlers note the type of each
// message in arrived, sync data also goes into mirror, and the tests compare the order of arrival,
// the mirrored rows and the server's own tables.
class RulesOverLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    // The network and the dispatcher are shared by the whole process, so whatever an earlier test
    // registered is cleared first.
    NetWork::instance().reset();
    app::NotifyDispatch::Reset();
    const std::string dir = std::string(GAME_FIXTURES_DIR) + "/localserver/";
    auto text = engine::FileUtils::instance().getStringFromFile(dir + "structs.json");
    ASSERT_TRUE(text);
    mirror.setDataStruct(native::playerdata::parseSchema(*text, "structs.json"));
    auto& net = NetWork::instance();
    // All handlers are registered before Connect() so that no early message is missed. The sync
    // handler notes the type before the mirror applies the rows.
    net.RegService(tag::MsgTpLogicSyncData, [this](const core::Ref<native::QelNetMsg>& m) {
      arrived.push_back(m->type());
      mirror.OnSyncData(*m);
    });
    net.RegService(tag::MsgTpSessionConnect, [this](const core::Ref<native::QelNetMsg>&) { connected = true; });
    // Takes the messages that have no handler of their own. Sync data never lands in last, so a
    // reply can still be read from it after later edits have come in.
    net.RegService(NetWork::kAnyNumber, [this](const core::Ref<native::QelNetMsg>& m) {
      arrived.push_back(m->type());
      last = m;
    });
    localserver::LocalServer::Options o;
    o.scenario = localserver::Scenario::load(dir + "rules.json");
    server = std::make_unique<localserver::LocalServer>(std::move(o));
    // A fixed start makes every time in the tests predictable: an upgrade of 60 s ends at 1060.
    server->setVar("now", std::int64_t{1000});
    net.Connect("127.0.0.1", server->port());
    ASSERT_TRUE(pumpUntil([&] { return connected; }));
  }
  // The network goes first because its handlers capture this fixture and would otherwise outlive
  // it.
  void TearDown() override {
    NetWork::instance().reset();
    server.reset();
    app::NotifyDispatch::Reset();
  }

  // Sends a request and pumps until count messages have arrived.
  void ask(int type, std::vector<native::QelNetMsg::Field> fields, std::size_t count) {
    // Emptied before sending, so count covers what this request brings: its reply plus any sync
    // message.
    arrived.clear();
    auto m = loopback::message(type);
    m->fields() = std::move(fields);
    NetWork::instance().SendMsg(m);
    ASSERT_TRUE(pumpUntil([&] { return arrived.size() >= count; })) << "request " << type;
  }
  // A missing row gives an empty value, so a comparison fails cleanly instead of dereferencing
  // null.
  core::Value field(const char* table, double id, const char* name) const {
    auto row = mirror.GetPlayerData(table, id);
    return row ? row->member(name) : core::Value();
  }
  // Reads the server's copy by column position, without waiting for a push. Numbers may be stored
  // as double or as a 64-bit integer, so both are brought to double; an unknown table, row or
  // column throws.
  double serverField(const char* table, double id, std::size_t pos) const {
    const auto tables = server->playerTables();
    const auto& v = tables.at(table).rows.at(id).values.at(pos);
    return std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(std::get<std::int64_t>(v));
  }

  playerdata::PlayerDataMirror mirror;
  std::unique_ptr<localserver::LocalServer> server;
  bool connected = false;
  std::vector<int> arrived;
  core::Ref<native::QelNetMsg> last;
};

// Plays the rules one after another on the same tables, so later figures build on earlier ones,
// such as the gold going from 900 to 880.
TEST_F(RulesOverLoopback, EveryRuleKindReachesTheClient) {
  // Edits of a request arrive before its reply.
  ask(tag::Home_BuildingUpgrade, {kUpgradeFarm}, 2);
  EXPECT_EQ(arrived, (std::vector<int>{tag::MsgTpLogicSyncData, tag::Home_BuildingUpgrade}));
  // Reads move through the message's fields, so the text has to be taken before the number.
  EXPECT_EQ(last->ReadString(), "");
  EXPECT_EQ(last->ReadNumber(), 1);
  EXPECT_EQ(field("player", 501, "gold"), core::Value(900));
  // 1000 on the clock plus 60 s. The level stays at 1 until that moment has come.
  EXPECT_EQ(field("building", 1, "upgradeTime"), core::Value(1060));
  EXPECT_EQ(field("building", 1, "level"), core::Value(1));

  // The timed rule: nothing before the building's time, its push after.
  arrived.clear();
  // The clock is at 1059 now, one second short. A push that must not come can't be waited for, so
  // the server's own table is read instead.
  server->advanceClock(59);
  EXPECT_EQ(serverField("building", 1, 2), 1060) << "not due yet";
  server->advanceClock(1);
  ASSERT_TRUE(pumpUntil([&] { return !arrived.empty(); }));
  EXPECT_EQ(arrived, std::vector<int>{tag::MsgTpLogicSyncData});
  EXPECT_EQ(field("building", 1, "level"), core::Value(2));
  EXPECT_EQ(field("building", 1, "upgradeTime"), core::Value(0));

  // MsgError chosen by a variable: the text and the failed request's number.
  server->setVar("failUpgrade", std::int64_t{1});
  // One message is expected, the error, as a refused upgrade sends no edits.
  ask(tag::Home_BuildingUpgrade, {kUpgradeFarm}, 1);
  EXPECT_EQ(arrived, std::vector<int>{tag::MsgError});
  EXPECT_EQ(last->ReadString(), "upgrade refused");
  EXPECT_EQ(last->ReadLLong(), tag::Home_BuildingUpgrade);

  // A rule that says replyFirst: the reply, then its edits.
  ask(tag::Shop_Buy, {7.0, 2.0}, 2);
  EXPECT_EQ(arrived, (std::vector<int>{tag::Shop_Buy, tag::MsgTpLogicSyncData}));
  EXPECT_EQ(last->ReadString(), "");
  EXPECT_EQ(last->ReadNumber(), 1) << "the id the variable gave";
  EXPECT_EQ(field("item", 1, "tmplId"), core::Value(7));
  EXPECT_EQ(field("item", 1, "count"), core::Value(2));
  // 20 less than the 900 left by the first upgrade, which also shows that the refused one took
  // nothing.
  EXPECT_EQ(field("player", 501, "gold"), core::Value(880));

  // A deleted row is announced and leaves the mirror.
  ask(kSell, {1.0}, 2);
  EXPECT_EQ(arrived, (std::vector<int>{tag::MsgTpLogicSyncData, kSell}));
  // The row has to be gone on both sides, here in the client's mirror and below in the server's
  // table.
  EXPECT_FALSE(mirror.GetPlayerData("item", 1));
  EXPECT_EQ(server->playerTables().at("item").rows.count(1), 0u);

  // Every request, decoded, in order.
  EXPECT_EQ(server->requestLog(),
            (std::vector<std::string>{"Home_BuildingUpgrade(25857)", "Home_BuildingUpgrade(25857)", "Shop_Buy(7, 2)",
                                      "699(1)"}));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{}) << "every structure tag agreed";
}

// Drives the server through text commands. A command that works ends its answer with an "ok" line,
// after any output; one that fails answers with a single "error:" line.
TEST_F(RulesOverLoopback, TheControlChannelSetsVariablesMovesTheClockAndReadsTheLog) {
  EXPECT_EQ(server->control("set failUpgrade 1"), "ok\n");
  ask(tag::Home_BuildingUpgrade, {kUpgradeFarm}, 1);
  EXPECT_EQ(arrived, std::vector<int>{tag::MsgError});
  // A sign moves the clock relative to its present value, here from 1000 to 1005. Without one, as
  // in the next command, the number is set outright, even when that turns the clock back.
  EXPECT_EQ(server->control("clock +5"), "ok\n");
  EXPECT_EQ(server->control("now"), "1005\nok\n");
  EXPECT_EQ(server->control("clock 70"), "ok\n");
  EXPECT_EQ(server->now(), 70);
  EXPECT_EQ(server->control("log"), "Home_BuildingUpgrade(25857)\nok\n");
  // The one request answered; what was queued is what a driver waits for.
  const localserver::LocalServer::Traffic t = server->traffic();
  EXPECT_EQ(t.handled, 1u);
  // The queued count isn't fixed by the scenario, so it is taken from the snapshot, while handled
  // must be exactly 1.
  EXPECT_EQ(server->control("traffic"), "handled 1 queued " + std::to_string(t.queued) + " posting 0\nok\n");
  EXPECT_EQ(server->control("set failUpgrade"), "error: set wants a name and a value\n");
  EXPECT_EQ(server->control("clock soon"), "error: clock wants a whole number\n");
  EXPECT_EQ(server->control("jump"),
            "error: unknown command; set NAME VALUE, clock [+-]N, plant N, now, log, traffic\n");
}

}  // namespace
