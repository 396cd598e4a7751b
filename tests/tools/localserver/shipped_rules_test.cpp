// The shipped scenarios' answers, their own rules over the shared ones of
// scenarios/common: each request changes the records as a server would, so
// that a screen opened again shows the change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/msgtag.hpp"
#include "tests/tools/localserver/request.hpp"
#include "tools/localserver/scenario.hpp"

using localserver::Scenario;
using localserver::VarValue;
using native::QelNetMsg;
using Field = native::QelNetMsg::Field;
namespace tag = native::MSG_TAG;

namespace {

using localserver_test::request;

// One shipped scenario's server: its records as the rules leave them.
struct Shipped {
  Scenario scenario;
  localserver::World world;
  localserver::Clock clock{1'750'000'000, 1};

  explicit Shipped(const std::string& file)
      : scenario(Scenario::load(localserver::sourceRoot() + "/tools/localserver/scenarios/" + file)),
        world(scenario.start()) {
    scenario.buildTables(world, clock);
  }

  // The first field of the request's own reply: its error text.
  std::string answer(int type, std::vector<Field> fields = {}) {
    for (const auto& m : scenario.answer(*request(type, std::move(fields)), world, clock))
      if (m->type() == type && !m->fields().empty())
        if (const auto* text = std::get_if<std::string>(&m->fields().front())) return *text;
    return "(no reply)";
  }

  double id(const char* name) const { return std::get<double>(asNumber(world.vars.at(name))); }
  static VarValue asNumber(const VarValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    return v;
  }

  const localserver::PlayerTable& table(const std::string& name) const { return world.tables.at(name); }
  bool has(const std::string& name, double rowId) const { return table(name).rows.count(rowId) > 0; }
  std::size_t fieldAt(const std::string& name, const std::string& field) const {
    const auto& fields = table(name).st->fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == field) return i;
    ADD_FAILURE() << name << " has no field " << field;
    return 0;
  }
  VarValue get(const std::string& name, double rowId, const std::string& field) const {
    return asNumber(table(name).rows.at(rowId).values.at(fieldAt(name, field)));
  }
  void set(const std::string& name, double rowId, const std::string& field, VarValue v) {
    world.tables.at(name).rows.at(rowId).values.at(fieldAt(name, field)) = std::move(v);
  }
  double number(const std::string& name, double rowId, const std::string& field) const {
    return std::get<double>(get(name, rowId, field));
  }
  std::string text(const std::string& name, double rowId, const std::string& field) const {
    return std::get<std::string>(get(name, rowId, field));
  }
  double playerId() const { return id("playerId"); }
  // The ids of the rows whose field holds v.
  std::vector<double> rowsWhere(const std::string& name, const std::string& field, const VarValue& v) const {
    std::vector<double> out;
    for (const auto& [rowId, row] : table(name).rows)
      if (localserver::sameValue(row.values.at(fieldAt(name, field)), v)) out.push_back(rowId);
    return out;
  }
};

// A chat line names its speaker and the speaker's country as the records
// hold them, whether the scenario answers the line itself or the shared
// rule does.
TEST(ShippedRules, AChatLineCarriesTheSpeakersNameAndCountry) {
  for (const char* file : {"default.json", "chat.json", "nation.json", "warmap.json"}) {
    Shipped s(file);
    const double player = s.playerId();
    s.set("player", player, "name", std::string("新名字"));
    ASSERT_EQ(s.answer(tag::Talk_Send, {1.0, std::string(""), std::string("你好")}), "") << file;
    const std::vector<double> lines = s.rowsWhere("talk", "content", std::string("你好"));
    ASSERT_EQ(lines.size(), 1u) << file;
    const double line = lines[0];
    EXPECT_EQ(s.text("talk", line, "talkPlayerName"), "新名字") << file;
    EXPECT_EQ(s.number("talk", line, "countryId"), s.number("dsplayerinfo", player, "countryId")) << file;
    EXPECT_EQ(s.text("talk", line, "content"), "你好") << file;
  }
}

}  // namespace
