// The gate siege's rules as tables of cases: the queue's geometry and what
// the screen shows of it, the screens asked for, the attackers' head from
// the country bits, the wall that never rises, the siege's end, the slots'
// raid control, the garrison drawn from its entries and the volley's wall
// shake.

#include "app/models/citybattle/gatesiege.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/table.hpp"

namespace citybattle {
namespace {

// Builds a garrison list as a table keyed 1, 2, 3 in the order given. Each pair becomes its own
// entry, so a team listed twice stays two entries.
core::Value list(std::vector<std::pair<double, double>> entries) {
  auto t = core::Table::make();
  double i = 1;
  for (const auto& [team, amount] : entries) {
    auto e = core::Table::make();
    e->set("teamId", core::Value(team));
    e->set("amount", core::Value(amount));
    t->set(i++, core::Value(e));
  }
  return core::Value(t);
}

// Place p, counted from 1, sits in column (p - 1) / 3 and row (p - 1) % 3: place 7 gives 6 / 3 = 2
// and row 0, place 9 gives column 2 and row 2. Place 0 lands in the first cell instead of a
// negative one.
TEST(GateSiege, QueuePlacesFillColumnsOfThreeFromTheGate) {
  const std::vector<std::pair<int, QueueCell>> cases = {{1, {0, 0}}, {2, {0, 1}}, {3, {0, 2}}, {4, {1, 0}},
                                                        {7, {2, 0}}, {9, {2, 2}}, {0, {0, 0}}};
  for (const auto& [place, cell] : cases) {
    const QueueCell c = queueCell(place);
    EXPECT_EQ(c.column, cell.column) << place;
    EXPECT_EQ(c.row, cell.row) << place;
  }
}

// Columns run leftwards from the gate, so column c stands at 40 - 235c and counts as shown while
// it lies within 117.5 of the screen. At rest column 3 is at -665 and reaches -547.5, inside the
// left edge -568, while column 4 reaches just -782.5; four columns of three give places 1 to 12.
TEST(GateSiege, TheScreenShowsTheColumnsItCovers) {
  struct Case {
    const char* name;
    double left, right;
    int first, last;
  };
  // Attack place 1 at x 40, columns 235 apart; half a column of margin.
  for (const Case& c : std::vector<Case>{
           {"at rest", -568, 568, 1, 12},
           {"scrolled left by two columns", -1038, 98, 1, 18},
           {"the gate's column out of sight", -2000, -864, 13, 30},
       }) {
    const PlaceRange r = shownPlaces(40, 235, c.left, c.right);
    EXPECT_EQ(r.first, c.first) << c.name;
    EXPECT_EQ(r.last, c.last) << c.name;
  }
  // An empty range is told by first being greater than last, so a loop from first to last runs no
  // round. Zero spacing has to end here because a column number cannot be worked out by dividing
  // by it.
  EXPECT_GT(shownPlaces(40, 0, -568, 568).first, shownPlaces(40, 0, -568, 568).last) << "no spacing, no places";
}

// The bound is one column more than the queue fills, times 235, with the filled columns counted as
// at least two. Seven places fill three columns, giving 4 * 235 = 940; six or fewer stay at 3 *
// 235 = 705.
TEST(GateSiege, TheScrollWidthCountsAtLeastTwoColumns) {
  const std::vector<std::pair<double, double>> cases = {{0, 705}, {4, 705}, {6, 705}, {7, 940}, {10, 1175}};
  for (const auto& [posamount, bound] : cases) EXPECT_EQ(scrollLeftBound(posamount), bound) << posamount;
}

// The index of the first tile counts from 0, and tiles follow one another to the left. The widest
// case spans 5568, more than five tile widths, yet the result stays within the three tiles that
// exist.
TEST(GateSiege, GroundTilesCoverTheScreen) {
  struct Case {
    const char* name;
    double left, right;
    int first, shown;
  };
  // The first tile at -182, 1024 apart, three tiles.
  for (const Case& c : std::vector<Case>{
           {"at rest", -568, 568, 0, 2}, {"far left", -3000, -1864, 2, 3}, {"more than the tiles", -5000, 568, 0, 3}}) {
    const TileCover t = attackTiles(-182, 1024, c.left, c.right, 3);
    EXPECT_EQ(t.first, c.first) << c.name;
    EXPECT_EQ(t.shown, c.shown) << c.name;
  }
}

// Screens count from 1, by the columns between the first place and the screen's centre. At centre
// -430 that is (40 + 430) / 235 = 2 columns, so screen 3 is asked for. A centre right of the gate
// falls back to screen 1 instead of zero or less. With the centre at rest, the sixth attacker is
// what brings in screen 2.
TEST(GateSiege, ScreensWantedByTheCentreAndTheAttackCount) {
  struct Case {
    const char* name;
    double centre, attackAmt;
    std::set<int> want;
  };
  for (const Case& c : std::vector<Case>{{"at rest, few attackers", 0, 5, {1}},
                                         {"at rest, more than a screen", 0, 6, {1, 2}},
                                         {"two columns out", -430, 3, {3}},
                                         {"right of the gate", 400, 9, {1, 2}}}) {
    EXPECT_EQ(wantedScreens(40, 235, c.centre, c.attackAmt, 5), c.want) << c.name;
  }
}

// The lowest set bit picks the country, bit 0 being country 1: 4 is bit 2 and gives country 3,
// while 7 has three bits set and gives country 1. Zero, a negative number and bit 6 (64) name no
// country and get the monster head.
TEST(GateSiege, TheAttackersHeadDecodesTheLowestCountryBit) {
  // The name carries the id it was asked for, so a wrong bit shows up in the name as well as in
  // the flag.
  const CountryName nameOf = [](double id) { return "国" + std::to_string(static_cast<int>(id)); };
  struct Case {
    double bits;
    SideHead head;
  };
  for (const Case& c : std::vector<Case>{{0, {kNoFlag, kMonsterAttack}},
                                         {1, {"nation/flag1", "国1"}},
                                         {4, {"nation/flag3", "国3"}},
                                         {8, {"nation/flag4", "国4"}},
                                         {7, {"nation/flag1", "国1"}},
                                         {64, {kNoFlag, kMonsterAttack}},
                                         {-1, {kNoFlag, kMonsterAttack}}})
    EXPECT_EQ(gateAttackerHead(core::Value(c.bits), nameOf), c.head) << c.bits;
  // A value that is no number gets the same head as no country at all.
  EXPECT_EQ(gateAttackerHead(core::Value("x"), nameOf), (SideHead{kNoFlag, kMonsterAttack}));
}

// The calls build on one another, as each is measured against the wall shown by the one before.
// While the flag is set, the third argument is added back to the wall: 2900 + 100 is still the
// 3000 shown, so nothing falls. The result is the loss to float, or nothing when the shown wall
// stays.
TEST(GateSiege, TheShownWallOnlyFallsAndHoldsARaidsLossBack) {
  ShownWall wall;
  EXPECT_EQ(wall.update(3000, false, 100), std::nullopt) << "the first value shows, no float";
  EXPECT_EQ(wall.shown(), 3000);
  EXPECT_EQ(wall.update(3200, false, 100), std::nullopt) << "a recovering wall does not rise";
  EXPECT_EQ(wall.shown(), 3000);
  EXPECT_EQ(wall.update(2900, true, 100), std::nullopt) << "held back while the raid plays";
  EXPECT_EQ(wall.update(2900, false, 100), std::optional<double>(100)) << "the loss floats after it";
  // 2500 + 100 held back makes 2600, which is 300 below the 2900 shown so far; the remaining 100
  // waits for a later call.
  EXPECT_EQ(wall.update(2500, true, 100), std::optional<double>(300)) << "only one raid's loss is held back";
  EXPECT_EQ(wall.shown(), 2600);
}

// The percentage is rounded up: 1501 of 3000 is 50.03 and shows as 51, so a wall with a little
// left does not look empty. A full value of zero gives 0.
TEST(GateSiege, TheBarNeverDividesByZero) {
  EXPECT_EQ(wallBarPercent(1501, 3000), 51);
  EXPECT_EQ(wallBarPercent(0, 3000), 0);
  EXPECT_EQ(wallBarPercent(100, 0), 0);
}

// A record that still exists means Running whatever the two wall values are. Without it, a shown
// wall at or below zero is Fallen even if the city's own value is 100. A shown 100 over a city
// value of 0 keeps Running, so the end waits until the held loss has been shown.
TEST(GateSiege, HowAVanishedGateRecordEnds) {
  struct Case {
    const char* name;
    bool record;
    double shown, city;
    GateEnd end;
  };
  for (const Case& c : std::vector<Case>{{"still there", true, 0, 0, GateEnd::Running},
                                         {"fallen", false, 0, 0, GateEnd::Fallen},
                                         {"fallen below zero", false, -5, 100, GateEnd::Fallen},
                                         {"standing", false, 400, 400, GateEnd::Standing},
                                         {"a raid still holds the loss", false, 100, 0, GateEnd::Running}})
    EXPECT_EQ(gateEnd(c.record, c.shown, c.city), c.end) << c.name;
}

// Cooling down is decided before auto raid and the queue: it shows the control in both of those
// cases, though each hides it when nothing cools down. Outside the siege nothing is shown.
TEST(GateSiege, TheSlotsRaidControl) {
  struct Case {
    const char* name;
    bool inGate;
    std::optional<double> isAuto;
    bool cooling;
    double inQueue;
    bool shown, cooldown;
  };
  for (const Case& c : std::vector<Case>{
           {"not in the siege", false, 0, false, 0, false, false},
           {"auto raid off", true, 0, false, 0, true, false},
           {"no auto record: as off", true, std::nullopt, false, 0, true, false},
           {"auto raid on", true, 1, false, 0, false, false},
           {"cooling down with auto raid on", true, 1, true, 0, true, true},
           {"cooling down while queued", true, 0, true, 1, true, true},
           {"queued", true, 0, false, 1, false, false},
       }) {
    const RaidControl r = raidControl(c.inGate, c.isAuto, c.cooling, c.inQueue);
    EXPECT_EQ(r.shown, c.shown) << c.name;
    EXPECT_EQ(r.cooldown, c.cooldown) << c.name;
  }
  // A missing auto record ticks the box here, whereas raidControl treats the same missing record
  // as off. The two defaults differ, so they cannot share one fallback.
  EXPECT_TRUE(autoTickShown(std::nullopt));
  EXPECT_TRUE(autoTickShown(1));
  EXPECT_FALSE(autoTickShown(0));
}

// A first argument of 1 is fighting and 4 is waiting to fight. Without that value the flag decides
// between queued and marching.
TEST(GateSiege, SlotStatusTexts) {
  EXPECT_EQ(slotStatus(1, false), "战斗中");
  EXPECT_EQ(slotStatus(4, false), "等待战斗中");
  EXPECT_EQ(slotStatus(std::nullopt, false), "队列中");
  EXPECT_EQ(slotStatus(std::nullopt, true), "行军中");
}

// Entries are unrolled in order until three teams stand: 11 twice, then 12 once, with the second
// 12 dropped. The limit has to apply during the unrolling, since an amount of 1e12 could not be
// expanded first and cut afterwards. A nil list gives no teams.
TEST(GateSiege, TheGarrisonTakesEachEntryAmountTimesUpToThree) {
  struct Case {
    const char* name;
    core::Value entries;
    std::vector<double> teams;
  };
  for (const Case& c : std::vector<Case>{
           {"two entries of two", list({{11, 2}, {12, 2}}), {11, 11, 12}},
           {"one of one", list({{11, 1}}), {11}},
           {"amount zero skipped", list({{11, 0}, {12, 1}}), {12}},
           {"a huge amount", list({{11, 1e12}}), {11, 11, 11}},
           {"nothing", core::Value(), {}},
       })
    EXPECT_EQ(garrisonTeams(c.entries), c.teams) << c.name;
}

// When army is a table, the level is looked up in it and a missing level yields nil, without
// falling back to the city's list. The city's list, team 99 here, is used when army is not a
// table, such as the plain number 3 below.
TEST(GateSiege, GarrisonEntriesByLevelOrTheCityTable) {
  auto tmpl = core::Table::make();
  auto army = core::Table::make();
  army->set(2.0, list({{21, 1}}));
  tmpl->set("army", core::Value(army));
  const core::Value byLevel = garrisonEntries(core::Value(tmpl), 2, list({{99, 1}}));
  EXPECT_EQ(garrisonTeams(byLevel), std::vector<double>{21});
  EXPECT_TRUE(garrisonEntries(core::Value(tmpl), 3, list({{99, 1}})).isNil()) << "no entry for the level";
  auto plain = core::Table::make();
  plain->set("army", core::Value(3));
  EXPECT_EQ(garrisonTeams(garrisonEntries(core::Value(plain), 2, list({{99, 1}}))), std::vector<double>{99});
}

// The running animation is fed in by each step and is not taken from the previous answer; step 2
// says nothing runs although step 1 started effect1. The count, however, lives in the rock, so the
// steps depend on their order: the 1 swallowed during effect2 and the next 5 make the 6 that
// restarts it.
TEST(GateSiege, TheVolleyShakesTheWall) {
  struct Step {
    int amount;
    std::optional<std::string> running, plays;
  };
  WallRock rock;
  const std::vector<Step> steps = {
      {0, std::nullopt, "animation"},  // nothing counted: the default, once
      {1, "animation", "effect1"},    {6, std::nullopt, "effect2"},
      {1, "effect2", std::nullopt},  // never cuts into effect2
      {5, "effect2", "effect2"},     // the count went on: 6 restarts it
      {2, "effect1", "effect1"},     // the same shake again
      {0, "effect1", std::nullopt},
  };
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(rock.add(steps[i].amount, steps[i].running), steps[i].plays) << "step " << i;
}

}  // namespace
}  // namespace citybattle
