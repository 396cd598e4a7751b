// The older monster lair's battle, built from its template alone: the map
// of mapid, playerteamid attacking and teamid defending, each one battle
// team alone in its army; a missing record leaves the battle not valid.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/combat/control/lairfield.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace fieldtest = combat::fieldtest;

// Templates 11 and 12: one stack of 11 or 12 soldiers, so a side shows
// which template it came from; 13 a TeamInfo that does not build.
core::Value teamInfoOf(double id) {
  if (id == 13) return fieldtest::parse("{soldiers = 5}");
  if (id != 11 && id != 12) return {};
  fieldtest::StackSpec s;
  s.count = id;
  return fieldtest::teamInfo({s});
}

core::Value mapOf(double id) { return id == 1001 ? fieldtest::readSource("config/combatmap/1001") : core::Value(); }

combat::LairSources sources() {
  combat::LairSources s;
  s.templates = std::make_shared<fieldtest::FakeTemplates>();
  s.map = mapOf;
  s.teamInfo = teamInfoOf;
  return s;
}

TEST(LairField, TheTemplateNamesTheMapAndBothSides) {
  const auto f = combat::buildLairField(fieldtest::parse("{mapid = 1001, playerteamid = 11, teamid = 12}"), sources());
  ASSERT_TRUE(f->CheckValid());
  EXPECT_FALSE(f->GetLogFunc()) << "no log gathering";
  ASSERT_EQ(f->m_tAtkArmy->m_tTeamList.size(), 1u);
  ASSERT_EQ(f->m_tDefArmy->m_tTeamList.size(), 1u);
  EXPECT_EQ(f->m_tAtkArmy->m_tTeamList[0]->m_tSoldiers.at(0)->count, 11) << "playerteamid attacks";
  EXPECT_EQ(f->m_tDefArmy->m_tTeamList[0]->m_tSoldiers.at(0)->count, 12) << "teamid defends";
}

TEST(LairField, AMissingRecordLeavesTheBattleNotValid) {
  const struct {
    const char* what;
    const char* lair;
    bool noSources;
    bool attackers, defenders, map;
    const char* logged;  // "": nothing reported
  } cases[] = {
      {"no battle map", "{mapid = 9, playerteamid = 11, teamid = 12}", false, true, true, false, ""},
      {"no defending team", "{mapid = 1001, playerteamid = 11, teamid = 99}", false, true, false, true, ""},
      {"no attacking team", "{mapid = 1001, playerteamid = 99, teamid = 12}", false, false, true, true, ""},
      {"a team that does not build", "{mapid = 1001, playerteamid = 11, teamid = 13}", false, true, false, true,
       "lair team 13 not built"},
      {"an empty template", "{}", false, false, false, false, ""},
      {"no sources at all", "{mapid = 1001, playerteamid = 11, teamid = 12}", true, false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto f = combat::buildLairField(fieldtest::parse(c.lair), c.noSources ? combat::LairSources{} : sources());
    EXPECT_FALSE(f->CheckValid());
    EXPECT_EQ(f->m_tAtkArmy != nullptr, c.attackers);
    EXPECT_EQ(f->m_tDefArmy != nullptr, c.defenders);
    EXPECT_EQ(f->Map() != nullptr, c.map);
    const std::vector<std::string> errors = testsupport::takeErrors();
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    if (*c.logged)
      EXPECT_NE(all.find(c.logged), std::string::npos) << all;
    else
      EXPECT_TRUE(errors.empty()) << all;
  }
}

}  // namespace
