// The result screen's rules on a headless field: loss rows and sides,
// church protection, count texts, the reward list and the cell timings.

#include <gtest/gtest.h>

#include "app/models/city/logicglobaldef.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/result/resultrules.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace {

using namespace combatresult;
namespace ft = combat::fieldtest;
namespace g = city::LogicGlobalDef;

// Builds the script-side description of one team, with a stack per entry of counts. The stacks
// share one template, so tests can tell them apart only by count and order.
core::Value team(double playerId, std::vector<double> counts, double teamId = 0) {
  std::vector<ft::StackSpec> stacks;
  for (double c : counts) {
    ft::StackSpec s;
    s.count = c;
    s.tmpl = "{tmplid = 101, type = 1, baseRange = 1, resid = \"s101\"}";
    stacks.push_back(s);
  }
  core::Value info = ft::teamInfo(stacks);
  info.asTable().set("playerId", core::Value(playerId));
  info.asTable().set("teamId", core::Value(teamId));
  return info;
}

TEST(ResultRules, CountsReadWholeThenInThousandsThenMillions) {
  // Both limits are exclusive: 1000 is still written whole and 1000000 still in thousands, while
  // 1001 already becomes 1.0K.
  const std::pair<double, const char*> cases[] = {{0, "0"},       {1000, "1000"},       {1001, "1.0K"},
                                                  {2500, "2.5K"}, {1000000, "1000.0K"}, {1234567, "1.2M"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(FormatCount(count), text) << count;
}

TEST(ResultRules, ProtectionTakesItsShareThenTheFlatCount) {
  struct Case {
    double lost, percent, flat, still, saved;
  } cases[] = {
      {500, 600, 0, 200, 300}, {500, 600, 50, 150, 350},
      {500, 600, 900, 0, 500},  // a flat count above the rest saves the whole stack
      {7, 500, 0, 3, 4},        // the share rounds the remainder down
      {500, 0, 0, 500, 0},
  };
  for (const Case& c : cases) {
    const ChurchSave s = ChurchProtect(c.lost, c.percent, c.flat);
    EXPECT_EQ(s.stillLost, c.still) << c.lost << " " << c.percent << " " << c.flat;
    EXPECT_EQ(s.saved, c.saved) << c.lost << " " << c.percent << " " << c.flat;
  }
}

TEST(ResultRules, RowsPairTeamsByPlaceAndFindThePlayersSide) {
  ft::Battle b;
  // Player 7 attacks in the first place and defends in the second and third, so the rows cover
  // both sides as well as a place with no attacker.
  b.armies({team(7, {10}), team(8, {10})}, {team(9, {10}), team(7, {10}), team(7, {10})});
  b.field.m_source = g::CombatSource_Raid;
  b.field.m_protect = 50;
  std::vector<std::optional<bool>> asked;
  // Stands in for the lookup of the protection share and records the side it was asked about. Its
  // check on src would also fail if the lookup were made with the war source further down.
  const auto source = [&](double src, std::optional<bool> isAttack) {
    EXPECT_EQ(src, g::CombatSource_Raid);
    asked.push_back(isAttack);
    return 600.0;
  };
  const std::vector<LossRow> rows = LossRows(b.field, core::Value(7), source);
  ASSERT_EQ(rows.size(), 3u) << "the larger army's count";
  EXPECT_EQ(rows[0].isAttack, std::optional<bool>(true));
  EXPECT_EQ(rows[1].isAttack, std::optional<bool>(false)) << "the defender is the player's";
  EXPECT_EQ(rows[2].isAttack, std::optional<bool>(false));
  EXPECT_FALSE(rows[2].atk) << "the attackers have only two teams";
  // The share is asked for once per row, including the row without an attacker. This has to be
  // checked before the later LossRows calls, which use the same recorder.
  EXPECT_EQ(asked.size(), 3u);
  for (const LossRow& r : rows) EXPECT_EQ(r.protPercent, 600);
  EXPECT_EQ(rows[0].protVal, 50);

  // A row of strangers has no side; a war battle protects nobody.
  const std::vector<LossRow> strangers = LossRows(b.field, core::Value(99), source);
  EXPECT_FALSE(strangers[0].isAttack.has_value());
  b.field.m_source = g::CombatSource_War;
  for (const LossRow& r : LossRows(b.field, core::Value(7), source)) {
    EXPECT_EQ(r.protPercent, 0);
    EXPECT_EQ(r.protVal, 0);
  }
}

TEST(ResultRules, BlocksListStacksThatLostAndWhatTheChurchSaved) {
  ft::Battle b;
  b.armies({team(7, {500, 30, 20})}, {team(9, {10})});
  combat::CombatTeam& t = *b.field.m_tAtkArmy->m_tTeamList[0];
  // Lowering count after the armies are set up acts as the battle's losses, because the loss is
  // the starting count less what is left.
  t.m_tSoldiers[0]->count = 0;   // lost 500
  t.m_tSoldiers[1]->count = 30;  // lost none
  t.m_tSoldiers[2]->count = 19;  // lost 1
  const std::vector<StackCount> lost = TeamLosses(t);
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[0].icon, "head/s101");
  EXPECT_EQ(lost[0].count, 500);
  EXPECT_EQ(lost[1].count, 1);

  // The last argument is the level cap. The unharmed stack of 30 gives no entry, and the stack
  // that lost 500 gets 500 - 200 = 300 back.
  const std::vector<StackCount> saved = ChurchSaves(t, 600, 0, 65535);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].count, 300);
  EXPECT_EQ(saved[1].count, 1) << "floor(0.4) = 0 still lost";
  // With no share and no flat count nothing is saved, and stacks with nothing saved are left out
  // instead of being listed with 0.
  EXPECT_TRUE(ChurchSaves(t, 0, 0, 65535).empty());
  EXPECT_TRUE(ChurchSaves(t, 600, 0, 0).empty()) << "stacks above the level cap";
}

TEST(ResultRules, RewardsKeepFiveTypesAndComeInDisplayOrder) {
  const core::Value reward = ft::parse(
      "{playerExp = 40, drops = {{type = 4, param = 9001, amount = 2}, {type = 1, param = 2, amount = 300}, "
      "{type = 2, param = 1001, amount = 1}, {type = 11, param = 101, amount = 5}, {type = 5, param = 101, "
      "amount = 3}, {type = 20, param = 0, amount = 90}, {type = 1, param = 1, amount = 10}}}");
  // Experience becomes a drop of type 13 and leads the list. The rest follow by type and then by
  // param, so the two type 1 drops swap places, while types 2 and 20 are left out.
  const std::vector<drop::Drop> want = {{13, 0, 40}, {1, 1, 10}, {1, 2, 300}, {4, 9001, 2}, {5, 101, 3}, {11, 101, 5}};
  EXPECT_EQ(RewardList(reward), want);
  // An experience of 0 adds no entry, and a missing reward or drop list is read as empty.
  EXPECT_TRUE(RewardList(ft::parse("{playerExp = 0}")).empty());
  EXPECT_TRUE(RewardList(core::Value()).empty());
}

TEST(ResultRules, CellsStandAroundTheMiddleAndStartInTurn) {
  EXPECT_EQ(HeroCellX(0, 1), 0);
  // Cells are 149 apart and centred on 0, so x is (index - (count - 1) / 2) * 149; the second of
  // two stands at 0.5 * 149 = 74.5.
  EXPECT_EQ(HeroCellX(0, 3), -149);
  EXPECT_EQ(HeroCellX(2, 3), 149);
  EXPECT_EQ(HeroCellX(1, 2), 74.5);
  EXPECT_DOUBLE_EQ(DropShowDelay(0), 0);
  EXPECT_DOUBLE_EQ(DropShowDelay(1), 5.0 / 60);
  EXPECT_DOUBLE_EQ(DropShowDelay(2), 10.0 / 60);
}

TEST(ResultRules, TheExperienceBarFillsIn25FramesFromAtLeast16Percent) {
  EXPECT_FALSE(ExpBar::Target(10, std::nullopt)) << "at the level cap";
  EXPECT_FALSE(ExpBar::Target(10, 0.0)) << "a maximum of 0 counts as no table";
  ExpBar none(ExpBar::Target(10, std::nullopt));
  EXPECT_FALSE(none.Step()) << "no target: the bar stays hidden";

  ExpBar small(ExpBar::Target(1, 100.0));
  EXPECT_EQ(small.Step(), 16.0);
  ExpBar half(ExpBar::Target(50, 100.0));
  // The loop ends when Step has no more values, so the count below also proves that the bar stops.
  std::vector<double> shown;
  while (auto p = half.Step()) shown.push_back(*p);
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown.front(), 16.0);
  // A target of 50 grows by 50 / 25 = 2 per step. The eighth step reaches 16, equal to the minimum
  // shown so far, and the ninth is the first to rise above it, at 18.
  EXPECT_EQ(shown[7], 16.0);
  EXPECT_DOUBLE_EQ(shown[8], 18.0);
  EXPECT_EQ(shown.back(), 50.0);
}

}  // namespace
