/*
 * Feeds two teams through two families of snapshot tags and checks that both list calls of the
 * manager build the same display teams. One test loops over the families: it empties the data,
 * syncs army, team, soldier and skill rows that point to each other by id, then asks by army id
 * for the one family and by city for the other. Afterwards an id with no rows must give an empty
 * list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "tests/app/models/combatteam/combatteam_fixture.hpp"

namespace combatteamtest {
namespace {

// The two snapshot families differ in their tables only.
struct Family {
  const char *army, *team, *soldier, *skill;
  bool byCity;
};

TEST_F(CombatTeamFixture, DisplayTeamsOfSnapshotsAndCityLords) {
  const Family families[] = {
      {"dsArmy", "dsArmyteam", "dsArmyteamsoldier", "dsArmyteamheroskill", false},
      {"warcastellan", "warcastellanteam", "warcastellanteamsoldier", "warcastellanteamsoldierskill", true}};
  for (const Family& f : families) {
    SCOPED_TRACE(f.army);
    data().resetData();
    // Army (or lord) 3 of player 777 in city 12; its teams 202 (second) and
    // 201 (first) by their order field; team 201 has stacks at 1 and 4.
    if (f.byCity)
      sync(f.army, {{3, {12, 777}}});
    else
      sync(f.army, {{3, {777}}});
    sync(f.team, {{202, {3, 2, 1002, 0, 1, 0, 0, 0, 0}}, {201, {3, 1, 1001, 1, 5, 4, 6, 8, 10}}});
    sync(f.soldier, {{11, {201, 4, 102, 2, 1, 30}}, {12, {201, 1, 101, 3, 0, 20}}, {13, {202, 1, 103, 1, 0, 5}}});
    sync(f.skill, {{21, {201, 30011, 2, 1}}});
    const std::vector<core::Value> teams =
        f.byCity ? mgr().GetTeamInfoListByWarcastellan(12) : mgr().GetTeamInfoListByDsarmy(3);
    ASSERT_EQ(teams.size(), 2u);
    const core::Value first = teams[0];
    EXPECT_EQ(get(first, "playerId").numberOr(-1), 777);
    EXPECT_TRUE(get(first, "teamId").isNil());
    const core::Value hero = get(first, "heroInfo");
    EXPECT_EQ(get(hero, "tmplId").numberOr(-1), 1001);
    // Row 201 puts the hero at star 1, level 5, which gives 50; the 4 is the sixth value of that
    // row.
    EXPECT_EQ(get(get(hero, "attributes"), "attack").numberOr(-1), 50 + 4);  // no extras, then the bonus
    EXPECT_EQ(get(get(hero, "attributes"), "soldiers").numberOr(-1), 60);
    const core::Value skills = get(hero, "skills");
    // Just skill row 21 counts here: the talent 32101 that a player's hero 1001 carries in
    // teaminfo_test.cpp is not added.
    ASSERT_EQ(skills.asTable().length(), 1u);
    EXPECT_EQ(app::recordField(get(skills.asTable().get(1), "template"), "id").numberOr(-1), 30011);
    const core::Value stacks = get(first, "soldiers");
    // The size is 2 while the highest key is 4, so walking from 1 to the size would miss a stack.
    EXPECT_EQ(stacks.asTable().size(), 2u);  // keyed by stored position: 1 and 4
    EXPECT_EQ(get(get(get(stacks.asTable().get(4), "info"), "template"), "tmplid").numberOr(-1), 102);
    EXPECT_EQ(get(stacks.asTable().get(1), "count").numberOr(-1), 20);
    EXPECT_EQ(get(get(teams[1], "heroInfo"), "tmplId").numberOr(-1), 1002);
    EXPECT_EQ(get(first, "fightPower").numberOr(-1), 200);
  }
  EXPECT_TRUE(mgr().GetTeamInfoListByDsarmy(99).empty());
  EXPECT_TRUE(mgr().GetTeamInfoListByWarcastellan(99).empty());
}

}  // namespace
}  // namespace combatteamtest
