/*
 * Checks which team GetTeamData picks and how it lists that team's stacks. Both tests sync team
 * and teamsoldier rows, take the optional result and compare its stacks as ordered pairs through
 * stacksOf. The templates travel beside the stacks in a map keyed by template id, which may lack
 * an entry that the stacks have.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/models/combatteam/combatteam_fixture.hpp"

namespace combatteamtest {
namespace {

using Stacks = std::vector<std::pair<double, double>>;  // (tmplId, amount)

Stacks stacksOf(const combatteam::TeamData& d) {
  Stacks out;
  for (const auto& s : d.soldier) out.push_back({s.tmplId, s.amount});
  return out;
}

TEST_F(CombatTeamFixture, TeamDataIsTheLowestPosTeamWithItsStacksByPosition) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, std::vector<double>>> teams;  // id -> heroId, status, pos
    Stacks expected;
    double teamId;
  } cases[] = {
      // Team 32 stands first by pos although its record id is higher.
      {"lowest pos wins", {{31, {21, 0, 2}}, {32, {22, 0, 1}}}, {{103, 7}}, 32},
      {"a tie goes to the lower record id", {{32, {22, 0, 1}}, {31, {21, 0, 1}}}, {{102, 5}, {101, 40}}, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data().resetData();
    sync("team", c.teams);
    // Team 31's stacks stored out of order: position 2 before position 1.
    sync("teamsoldier", {{41, {31, 101, 1, 40, 2, 1}}, {42, {31, 102, 1, 5, 1, 2}}, {43, {32, 103, 1, 7, 1, 1}}});
    const std::optional<combatteam::TeamData> d = mgr().GetTeamData();
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(stacksOf(*d), c.expected);
    EXPECT_EQ(d->teamId, c.teamId);
    for (const auto& [tmplId, amount] : c.expected) {
      // at() below throws on a missing key, so the entry is asserted first.
      ASSERT_TRUE(d->soldierTemplates.count(tmplId)) << tmplId;
      EXPECT_EQ(get(d->soldierTemplates.at(tmplId), "tmplid").numberOr(-1), tmplId);
    }
  }
}

TEST_F(CombatTeamFixture, TeamDataWithoutTeamOrTemplate) {
  EXPECT_FALSE(mgr().GetTeamData().has_value()) << "no team at all";
  sync("team", {{31, {21, 0, 1}}});
  sync("teamsoldier", {{41, {31, 9999, 1, 12, 1, 1}}});
  const std::optional<combatteam::TeamData> d = mgr().GetTeamData();
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(stacksOf(*d), (Stacks{{9999, 12}})) << "the stack stays; its template is absent";
  EXPECT_TRUE(d->soldierTemplates.empty());
}

}  // namespace
}  // namespace combatteamtest
