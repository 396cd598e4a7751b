// The comparison's shares and marks, the advice order and the after-defeat
// text, and the sweep's day, buttons and row slots.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/combat/result/contrastrules.hpp"
#include "app/models/combat/result/strongrules.hpp"
#include "app/models/combat/result/sweeprules.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"

namespace {

using namespace combatresult;

// Each side is divided by the larger of the two, so the leader always shows 100: 1 against 3 gives
// 33 and 100. Two zeros have no larger side to divide by and must give 0 for both.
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
  EXPECT_EQ(ShareValue(std::nan("")), 0) << "no share, no mark";
  // A double too large for an int is held at the maximum, since converting it directly would be
  // undefined.
  EXPECT_EQ(ShareValue(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(CompareLead(250, 250), Lead::Level);
  EXPECT_EQ(CompareLead(251, 250), Lead::Own);
  EXPECT_EQ(CompareLead(0, 1), Lead::Enemy);
}

TEST(ContrastRules, HeadsHoldOwnTeamsRightToLeftAndBarsGrowLinearly) {
  // Own teams take heads 3, 2, 1 and enemy teams 4, 5, 6, so the first teams of both sides meet in
  // the middle.
  EXPECT_EQ(HeadOf(true, 1), 3);
  EXPECT_EQ(HeadOf(true, 2), 2);
  EXPECT_EQ(HeadOf(true, 3), 1);
  EXPECT_EQ(HeadOf(false, 1), 4);
  EXPECT_EQ(HeadOf(false, 3), 6);
  EXPECT_FALSE(HeadOf(true, 4)) << "a fourth team gets no head";
  double p = 0;
  // 24 steps of 1/60 s make 0.4 s and half a bar, so a full bar takes 0.8 s, or 48 steps.
  for (int i = 0; i < 24; ++i) p = BarProgress(p, 1.0 / 60);
  EXPECT_NEAR(p, 0.5, 1e-12) << "half full at 0.4 s";
  for (int i = 0; i < 30; ++i) p = BarProgress(p, 1.0 / 60);
  // 54 steps pass the full 48, so the bar has to stop at exactly 1.
  EXPECT_EQ(p, 1.0);
}

// Builds a script table from key and value pairs, for records as the rules receive them.
core::Value map(std::initializer_list<std::pair<core::Value, core::Value>> entries) {
  return core::Value(core::Table::map(entries));
}
core::Value list(std::vector<core::Value> items) {
  auto t = core::Table::make();
  for (auto& v : items) t->push(v);
  return core::Value(t);
}
// A soldier stack as GetScore reads it. The count sits outside info, while kind is there only for
// the talent matching below.
core::Value stack(double count, double level, double star, double kind) {
  return map(
      {{core::Value("count"), core::Value(count)},
       {core::Value("info"), map({{core::Value("level"), core::Value(level)},
                                  {core::Value("star"), core::Value(star)},
                                  {core::Value("template"), map({{core::Value("kind"), core::Value(kind)}})}})}});
}
// pos packs two numbers as class * 256 + place, so 256 and 257 are both class 1 and 3 * 256 + 1 is
// class 3.
core::Value skill(double pos, double level, core::Value tmpl) {
  return map({{core::Value("pos"), core::Value(pos)},
              {core::Value("level"), core::Value(level)},
              {core::Value("template"), tmpl}});
}

TEST(ContrastRules, ScoresWeighStacksAttributesSkillsAndCappedTalents) {
  // Kind 1 matches once, kind 2 gives two matches, others none; at most 3.
  const core::Value match = core::Value(core::function([](core::Args a) {
    const double kind = app::recordField(core::arg(a, 0), "kind").numberOr(0);
    return kind == 1 ? core::Value(true) : kind == 2 ? core::Value(2) : core::Value(false);
  }));
  const core::Value talent =
      map({{core::Value("soldierMatch"), match}, {core::Value("soldierMatchMax"), core::Value(3)}});
  // Has a match function but no soldierMatchMax, to show that such a talent adds nothing.
  const core::Value halfTalent = map({{core::Value("soldierMatch"), match}});
  const core::Value q2 = map({{core::Value("quality"), core::Value(2)}});
  const core::Value hero = map(
      {{core::Value("template"), map({{core::Value("tmplid"), core::Value(101)}})},
       {core::Value("attributes"), map({{core::Value("attack"), core::Value(30)},
                                        {core::Value("defence"), core::Value(20)},
                                        {core::Value("magic"), core::Value(10)}})},
       {core::Value("skills"), list({skill(0, 20, q2), skill(3 * 256 + 1, 0, q2), skill(2 * 256, 20, q2),
                                     skill(4 * 256, 20, q2), skill(256, 1, talent), skill(256 + 1, 1, halfTalent)})}});
  const core::Value team =
      map({{core::Value("heroInfo"), hero},
           {core::Value("soldiers"), list({stack(100, 3, 1, 1), stack(50, 2, 2, 2), stack(0, 1, 0, 2)})}});
  ScoreSources src;
  // Simple formulas with distinct sizes make it visible which source fed which score. Adding the
  // star here shows that the stack score passes star 0, as the real stars would raise it above 60.
  src.soldierPower = [](double level, double star) { return level * 10 + star; };
  src.starPower = [](double star) { return star * 100; };
  src.heroTemplate = [](double) { return map({{core::Value("quality"), core::Value(3)}}); };
  src.skillRatio = {{2, 0.04}};
  src.talentRatio = {{3, 0.5}};
  const std::array<double, 7> s = GetScore(team, src);
  EXPECT_EQ(s[1], 30 + 20 + 10) << "one term per stack, star 0, whatever the count";
  EXPECT_EQ(s[2], 100 + 200 + 0);
  // The counts 100, 50 and 0 added up.
  EXPECT_EQ(s[3], 150);
  // The hero's quality of 3 comes from heroTemplate by tmplid and picks the 0.5 from talentRatio.
  // The stack with a count of 0 is matched too.
  EXPECT_DOUBLE_EQ(s[4], 3 * 0.5) << "1 + 2 + 2 matches capped at 3; a talent without its cap counts nothing";
  EXPECT_EQ(s[5], 20);
  // A skill weighs its quality's ratio times 1 + level / 20, so level 0 still counts once. Class 0
  // at level 20 gives 0.08 and class 3 at level 0 gives 0.04.
  EXPECT_DOUBLE_EQ(s[6], 0.04 * 2 + 0.04) << "level 20 weighs twice; classes 2 and 4 count nowhere";
  EXPECT_EQ(GetScore(map({}), src)[4], 0) << "no hero, no talents";
}

// The shipped table's entries as the list sees them.
std::vector<AdviceEntry> shipped(bool tavernOpen) {
  return {{1, 1, true, false, 1, false},       {2, 1, true, false, 2, false}, {3, 5, false, true, 4, !tavernOpen},
          {4, 5, false, true, 6, !tavernOpen}, {5, 1, false, true, 5, false}, {6, 1, false, true, 5, false},
          {7, 5, true, false, 3, false}};
}
// Reduces a list to its indexes, so that choice and order can be compared in one step.
std::vector<int> indexes(const std::vector<ShownAdvice>& list) {
  std::vector<int> out;
  for (const auto& a : list) out.push_back(a.index);
  return out;
}

TEST(StrongRules, LevelKindAndVisibilityChooseTheEntries) {
  const ItemValues none{};
  // Level 5 is inclusive: it adds entry 7 for type 1, and entries 3 and 4 for type 2 if the tavern
  // is open. Level 0 is below the lowest limit and shows nothing.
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
  // Entries 1, 2 and 7 read values 1, 2 and 3. Only value 2 has the enemy ahead, 100 to 40, so
  // entry 2 moves to the front; the equal value 3 leaves entry 7 unmarked, and the others keep
  // their order.
  own[1] = 100, own[2] = 40, own[3] = 100;
  enemy[1] = 60, enemy[2] = 100, enemy[3] = 100;
  const std::vector<ShownAdvice> list = AdviceList(shipped(true), 1, 5, own, enemy);
  EXPECT_EQ(indexes(list), (std::vector<int>{2, 1, 7}));
  EXPECT_TRUE(list[0].recommended);
  EXPECT_FALSE(list[1].recommended);
  EXPECT_FALSE(list[2].recommended);
  for (const auto& a : AdviceList(shipped(true), 1, 5, own, own)) EXPECT_FALSE(a.recommended) << "equal values";
}

TEST(StrongRules, TheDefeatTextWeighsPowersWithoutDividingByNothing) {
  struct Case {
    double own, enemy;
    int text;
  } cases[] = {{800, 1000, 1}, {799, 1000, 2}, {5, 0, 1}, {0, 0, 2}, {0, 10, 2}};
  for (const Case& c : cases) EXPECT_EQ(AfterDefeatText(c.own, c.enemy), c.text) << c.own << "/" << c.enemy;
}

TEST(SweepRules, UsedSweepsCountOnlyOnTheServersDay) {
  const double zone = 8 * 3600;                    // the server's clock runs eight hours ahead of UTC
  // The server's midnight falls at 16:00 UTC, so the record from a minute before it shares the UTC
  // day with now but belongs to the server's previous day. Comparing UTC days would wrongly keep
  // its 3 used sweeps.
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
      {5, LimitRecord{9, now}, 0},             // more used than allowed
      {std::nullopt, LimitRecord{0, now}, 0},  // no limit template
  };
  for (const Case& c : cases) EXPECT_EQ(SweepsLeft(c.limit, c.record, now, zone), c.left);
  EXPECT_FALSE(SameServerDay(midnight - 1, midnight, zone));
  EXPECT_TRUE(SameServerDay(midnight, midnight + 86399, zone));
}

TEST(SweepRules, ButtonsGreyOnLackingPointsQueuedRowsOrTooFewLeft) {
  // An empty left means no limit on the number of sweeps. The grey cases each have a single cause:
  // too few left for times, not affordable, force, or already queued.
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
  // The array is indexed by slot and holds the number of the drop shown there, or nothing if the
  // slot stays empty.
  const Slots three = {0, 1, 2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  // With more than four drops, slots 4 to 7 take the first four and the fifth goes to slot 0. Up
  // to four drops use slots 0 to 3 alone.
  const Slots five = {4, std::nullopt, std::nullopt, std::nullopt, 0, 1, 2, 3};
  const Slots nine = {4, 5, 6, 7, 0, 1, 2, 3};
  EXPECT_EQ(RowSlots(3), three);
  EXPECT_EQ(RowSlots(5), five);
  EXPECT_EQ(RowSlots(9), nine) << "the ninth is not shown";
  EXPECT_EQ(RowHeight(4), 101);
  // The second line of drops adds 60 to the height, starting with the fifth drop.
  EXPECT_EQ(RowHeight(5), 161);
}

}  // namespace
