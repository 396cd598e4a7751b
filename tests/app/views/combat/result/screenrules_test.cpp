// The comparison's shares and marks, the advice order and the after-defeat
// text, and the sweep's day, buttons and row slots.

#include <gtest/gtest.h>

#include "app/views/combat/result/contrastrules.hpp"
#include "app/views/combat/result/strongrules.hpp"
#include "app/views/combat/result/sweeprules.hpp"

namespace {

using namespace combatresult;

// The larger value becomes share 1 and the smaller its ratio to it: 300 against 600 is 0.5, read
// as 50, and 1 against 3 reads 33. With 0 on both sides there is no leader to divide by, so both
// shares are 0, not 100 as in the 450 tie.
TEST(ContrastRules, SharesGiveTheLeaderOneAndTheOtherItsRatio) {
  struct Case {
    double own, enemy;
    int ownValue, enemyValue;
  } cases[] = {{300, 600, 50, 100}, {600, 300, 100, 50}, {0, 0, 0, 0}, {450, 450, 100, 100}, {1, 3, 33, 100}};
  for (const Case& c : cases) {
    const Shares s = CompareShares(c.own, c.enemy);
    EXPECT_EQ(ShareValue(s.own), c.ownValue) << c.own << "/" << c.enemy;
    EXPECT_EQ(ShareValue(s.enemy), c.enemyValue) << c.own << "/" << c.enemy;
  }
  // The lead is decided on the raw values, so a difference of 1 in 250 already counts.
  EXPECT_EQ(CompareLead(250, 250), Lead::Level);
  EXPECT_EQ(CompareLead(251, 250), Lead::Own);
  EXPECT_EQ(CompareLead(0, 1), Lead::Enemy);
}

// Heads 1 to 3 belong to the own side and 4 to 6 to the enemy. Own team n stands at 4 - n and
// enemy team n at 3 + n, so both first teams stand next to each other in the middle.
TEST(ContrastRules, HeadsHoldOwnTeamsRightToLeftAndBarsGrowLinearly) {
  EXPECT_EQ(HeadOf(true, 1), 3);
  EXPECT_EQ(HeadOf(true, 2), 2);
  EXPECT_EQ(HeadOf(true, 3), 1);
  EXPECT_EQ(HeadOf(false, 1), 4);
  EXPECT_EQ(HeadOf(false, 3), 6);
  EXPECT_FALSE(HeadOf(true, 4)) << "a fourth team gets no head";
  double p = 0;
  for (int i = 0; i < 24; ++i) p = BarProgress(p, 1.0 / 60);
  EXPECT_NEAR(p, 0.5, 1e-12) << "half full at 0.4 s";
  // Each step adds 1/48, so 24 + 30 steps would reach 1.125. The exact comparison with 1.0 holds
  // only because progress is capped there.
  for (int i = 0; i < 30; ++i) p = BarProgress(p, 1.0 / 60);
  EXPECT_EQ(p, 1.0);
}

// The shipped table's entries as the list sees them.
std::vector<AdviceEntry> shipped(bool tavernOpen) {
  // As the cases below use them, the fields are index, lowest level, shown for type 1, shown for
  // type 2, the item whose values are compared, and hidden. A closed tavern hides entries 3 and 4.
  return {{1, 1, true, false, 1, false},       {2, 1, true, false, 2, false},
          {3, 5, false, true, 4, !tavernOpen}, {4, 5, false, true, 6, !tavernOpen},
          {5, 1, false, true, 5, false},       {6, 1, false, true, 5, false},
          {7, 5, true, false, 3, false}};
}
std::vector<int> indexes(const std::vector<ShownAdvice>& list) {
  std::vector<int> out;
  for (const auto& a : list) out.push_back(a.index);
  return out;
}

TEST(StrongRules, LevelKindAndVisibilityChooseTheEntries) {
  // The same values serve both sides, so no entry moves to the front and the table's order
  // remains.
  const ItemValues none{};
  struct Case {
    double level;
    int type;
    bool tavern;
    std::vector<int> shown;
  } cases[] = {
      {4, 1, true, {1, 2}},  {4, 2, true, {5, 6}},       {5, 1, true, {1, 2, 7}},
      {5, 2, false, {5, 6}}, {5, 2, true, {3, 4, 5, 6}}, {0, 1, true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(indexes(AdviceList(shipped(c.tavern), c.type, c.level, none, none)), c.shown)
        << c.level << " " << c.type << " " << c.tavern;
}

TEST(StrongRules, EntriesWhereTheEnemyLeadsComeFirstMarked) {
  ItemValues own{}, enemy{};
  // Entry 2 compares item 2, 40 against 100, and moves ahead. Item 1 is led by the own side and
  // item 3 is level, so entries 1 and 7 keep their order unmarked.
  own[1] = 100, own[2] = 40, own[3] = 100;
  enemy[1] = 60, enemy[2] = 100, enemy[3] = 100;
  const std::vector<ShownAdvice> list = AdviceList(shipped(true), 1, 5, own, enemy);
  EXPECT_EQ(indexes(list), (std::vector<int>{2, 1, 7}));
  EXPECT_TRUE(list[0].recommended);
  EXPECT_FALSE(list[1].recommended);
  EXPECT_FALSE(list[2].recommended);
  for (const auto& a : AdviceList(shipped(true), 1, 5, own, own)) EXPECT_FALSE(a.recommended) << "equal values";
}

// The border is 0.8 of the enemy's power, inclusive: 800 of 1000 gives text 1 and 799 text 2. An
// enemy power of 0 is settled without a ratio, by whether the own side has any power.
TEST(StrongRules, TheDefeatTextWeighsPowersWithoutDividingByNothing) {
  struct Case {
    double own, enemy;
    int text;
  } cases[] = {{800, 1000, 1}, {799, 1000, 2}, {5, 0, 1}, {0, 0, 2}, {0, 10, 2}};
  for (const Case& c : cases) EXPECT_EQ(AfterDefeatText(c.own, c.enemy), c.text) << c.own << "/" << c.enemy;
}

TEST(SweepRules, UsedSweepsCountOnlyOnTheServersDay) {
  const double zone = 8 * 3600;           // the server's clock runs eight hours ahead of UTC
  // This is 16:00 UTC, so the record made a minute earlier shares its UTC day with now. Only a
  // comparison on the server's shifted clock gives that case its full 5 sweeps back.
  const double midnight = 20454.0 * 86400 - zone;  // its midnight, in UTC seconds
  const double now = midnight + 5 * 60;
  struct Case {
    std::optional<double> limit;
    std::optional<LimitRecord> record;
    double left;
  } cases[] = {
      {5, LimitRecord{3, now - 60}, 2},
      {5, LimitRecord{3, midnight - 60}, 5},  // counted yesterday, minutes before midnight
      {5, std::nullopt, 5},
      {5, LimitRecord{9, now}, 0},  // more used than allowed
      {std::nullopt, LimitRecord{0, now}, 0},  // no limit template
  };
  // What is left is the limit minus today's use, never below 0: 5 - 3 is 2, while 5 - 9 gives 0.
  for (const Case& c : cases) EXPECT_EQ(SweepsLeft(c.limit, c.record, now, zone), c.left);
  EXPECT_FALSE(SameServerDay(midnight - 1, midnight, zone));
  EXPECT_TRUE(SameServerDay(midnight, midnight + 86399, zone));
}

TEST(SweepRules, ButtonsGreyOnLackingPointsQueuedRowsOrTooFewLeft) {
  // A left of nullopt sets no cap on times, whereas 2 left allows one sweep but greys the button
  // for three. Lacking points, force and a queued row each grey it alone.
  struct Case {
    bool affordable, force, queued;
    std::optional<double> left;
    int times;
    bool grey;
  } cases[] = {
      {true, false, false, std::nullopt, 3, false}, {true, false, false, 2.0, 1, false},
      {true, false, false, 2.0, 3, true},           {false, false, false, std::nullopt, 1, true},
      {true, true, false, std::nullopt, 1, true},   {true, false, true, std::nullopt, 1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(SweepButtonGrey(c.affordable, c.force, c.queued, c.left, c.times), c.grey);
}

TEST(SweepRules, RowsPutTheFirstFourDropsUpstairsPastFour) {
  using Slots = std::array<std::optional<int>, kRowSlots>;
  // The position is the slot and the value the drop's index from 0. Up to four drops fill slots 0
  // to 3; from the fifth on, the first four move to slots 4 to 7 and the later ones take 0 to 3.
  const Slots three = {0, 1, 2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  const Slots five = {4, std::nullopt, std::nullopt, std::nullopt, 0, 1, 2, 3};
  const Slots nine = {4, 5, 6, 7, 0, 1, 2, 3};
  EXPECT_EQ(RowSlots(3), three);
  EXPECT_EQ(RowSlots(5), five);
  EXPECT_EQ(RowSlots(9), nine) << "the ninth is not shown";
  // The second line of drops adds 60 to the height.
  EXPECT_EQ(RowHeight(4), 101);
  EXPECT_EQ(RowHeight(5), 161);
}

}  // namespace
