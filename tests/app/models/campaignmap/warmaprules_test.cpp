// The war-map scene's rules as plain queries, and the quest finders over
// the sample season map (roads 101-1102-1103-1500, 101-1104-1500, 1103-1400-1203;
// 101, 201 and 301 the big cities).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/models/campaignmap/raidtruce.hpp"
#include "app/models/campaignmap/warmaprules.hpp"
#include "core/format.hpp"
#include "core/random.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace {

using namespace campaignmap::warmap;
using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;
using team::LogicGlobalDef::DailyWindow;

// Two kinds of test live here: plain rule queries on numbers, and quest finders that run on a
// loaded season map with pushed city, army and fief records. The finder fixtures build on each
// other, the first giving the player a country, a capital and armies, the second adding a farm
// table and helpers for repeated draws. Finders may pick among tied cities at random, so those
// tests seed the script generator and compare the set of results seen, not a single answer.
// Season, records and map must be in place before a finder is asked.
constexpr double kDay = 0;  // the window tests count from a midnight at 0

// Hours may pass 24 to name a time on the next day: at(26) is 93600 seconds, two o'clock the
// following night.
double at(int h, int m = 0, int s = 0) { return h * 3600.0 + m * 60 + s; }

TEST(WarMapRules, DoubleFatigueHoursHoldStrictlyInsideAndOverMidnight) {
  // An end earlier than its start means that the window crosses midnight, so 23:00 and 1:00 are
  // inside and 12:00 is not.
  const DailyWindow overNight{{22, 0, 0}, {2, 0, 0}};
  const DailyWindow day{{9, 0, 0}, {12, 0, 0}};
  // Equal start and end make a window that never holds, not one that lasts all day: 3:00 is
  // outside too.
  const DailyWindow empty{{12, 0, 0}, {12, 0, 0}};
  struct Case {
    DailyWindow w;
    double now;
    bool in;
  } cases[] = {
      {overNight, at(23), true},  {overNight, at(1), true},       {overNight, at(12), false},
      {overNight, at(22), false}, {overNight, at(2), false},      {day, at(10), true},
      {day, at(9), false},        {day, at(12), false},           {empty, at(12), false},
      {empty, at(3), false},      {overNight, at(21, 59), false},
  };
  for (const Case& c : cases) EXPECT_EQ(InDailyWindow(c.now, kDay, c.w), c.in) << c.now;
}

TEST(WarMapRules, SeasonStatusStartsAtTheStartTime) {
  // The start second itself already belongs to the season.
  EXPECT_TRUE(InSeason(100, 100));
  EXPECT_TRUE(InSeason(101, 100));
  EXPECT_FALSE(InSeason(99, 100));
}

TEST(WarMapRules, ArmiesOfARoadMergeWhileCloserThanSixtyToTheRunsFirst) {
  // Distance is taken from the first army of a run, not from the previous one. With armies at 0,
  // 40 and 80, the third is 40 from its neighbour but 80 from the first, so it opens a new run. A
  // distance of exactly 60 also splits.
  struct Case {
    std::vector<Point> at;
    std::vector<std::vector<std::size_t>> runs;
  } cases[] = {
      {{{0, 0}, {59, 0}}, {{0, 1}}},
      {{{0, 0}, {60, 0}}, {{0}, {1}}},
      {{{0, 0}, {30, 29}}, {{0, 1}}},
      {{{0, 0}, {40, 0}, {80, 0}}, {{0, 1}, {2}}},
      {{{0, 0}, {40, 0}, {59, 0}}, {{0, 1, 2}}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MergeRuns(c.at), c.runs);
}

TEST(WarMapRules, MarchPositionIsUnboundedForCullingAndClampedForDrawing) {
  // The share is 1 - (arrival - now) / duration: arrival 115 at time 100 with duration 30 gives
  // 0.5. Unclamped, arrival 90 gives 1 + 10/30, past the end of the road.
  EXPECT_DOUBLE_EQ(PosPct(130, 100, 30, false), 0);
  EXPECT_DOUBLE_EQ(PosPct(115, 100, 30, false), 0.5);
  EXPECT_DOUBLE_EQ(PosPct(90, 100, 30, false), 1 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(PosPct(90, 100, 30, true), 1);
  // Arrival 160 would give 1 - 60/30 = -1, a point before the start, and is held at 0 for drawing.
  EXPECT_DOUBLE_EQ(PosPct(160, 100, 30, true), 0);
  const Point p = AlongFloored({0, 0}, {10, -10}, 0.55);
  EXPECT_EQ(p.x, 5);
  // The raw point is 5.5, -5.5. Flooring takes y to -6, where cutting the fraction would give -5.
  EXPECT_EQ(p.y, -6);
  // The margin is added on every side and its edge counts as inside: 100 + 256 = 356 passes and
  // 356.5 does not.
  EXPECT_TRUE(InWidened({0, 0, 100, 100}, 256, {356, -256}));
  EXPECT_FALSE(InWidened({0, 0, 100, 100}, 256, {356.5, 0}));
}

TEST(WarMapRules, MarkerScaleShrinksSlowerThanTheMap) {
  EXPECT_NEAR(MarkerScale(0.2), 2.886, 0.001);
  // The size on screen is marker scale times map scale. When the map goes from 1.0 to 0.2, a
  // fifth, the marker goes from 1.291 to 0.577, less than halfway to a fifth.
  EXPECT_NEAR(MarkerScale(0.2) * 0.2, 0.577, 0.001);
  EXPECT_NEAR(MarkerScale(1.0), 1.291, 0.001);
}

TEST(WarMapRules, RouteLineDotsCoverTheSegmentCentred) {
  // 100 / 16 is 6.25, rounded up to 7 dots, so the line has no gap at its ends; an odd count puts
  // one dot on the centre. An even count, 32 / 16 = 2, sits half a step to each side.
  EXPECT_EQ(LineDots(100, 16), (std::vector<double>{-48, -32, -16, 0, 16, 32, 48}));
  EXPECT_EQ(LineDots(32, 16), (std::vector<double>{-8, 8}));
  EXPECT_TRUE(LineDots(0, 16).empty());
  EXPECT_NEAR(LineRotation({0, 0}, {10, 0}), 0, 1e-9);
  // Adding 360 before the remainder makes -90 and 270 compare as the same angle.
  EXPECT_NEAR(std::fmod(LineRotation({0, 0}, {0, 10}) + 360, 360), 270, 1e-9);
}

TEST(WarMapRules, PathCitiesAndFinalArrival) {
  EXPECT_EQ(PathCities("12,15"), (std::vector<double>{12, 15}));
  EXPECT_TRUE(PathCities("").empty());
  // A part that is no number is skipped, and the cities after it are kept.
  EXPECT_EQ(PathCities("7,x,9"), (std::vector<double>{7, 9}));
  // One full move time is added for each of the 2 remaining cities.
  EXPECT_DOUBLE_EQ(FinalArrival(1000, 2), 1000 + 2 * team::LogicGlobalDef::War_ArmyMoveTime);
}

TEST(WarMapRules, TeamsFillTheLastSlots) {
  struct Case {
    std::size_t teams;
    // Fewer teams than slots leave the first slots empty: with 3 teams, slot 3 shows team 0. With
    // 7 teams, slot 1 shows team 2, and teams 0 and 1 have no slot.
    std::vector<std::optional<std::size_t>> slots;
  } cases[] = {
      {3, {std::nullopt, std::nullopt, 0, 1, 2}},
      {7, {2, 3, 4, 5, 6}},
      {5, {0, 1, 2, 3, 4}},
      {0, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
  };
  // Slots count from 1 but team indexes from 0, hence i - 1 when reading the expected list.
  for (const Case& c : cases)
    for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(TeamOfSlot(i, 5, c.teams), c.slots[i - 1]) << c.teams << " " << i;
}

TEST(WarMapRules, BusyEndAndTheFirstStateThatHolds) {
  const double move = team::LogicGlobalDef::War_ArmyMoveTime;
  // The first end that is set wins, even when a later one lies further ahead: the march is used
  // although 900 is also given. Zero stands for no march, and with nothing set the result is 0.
  EXPECT_DOUBLE_EQ(BusyEnd(500, 2, 900, 800), 500 + 2 * move);
  EXPECT_DOUBLE_EQ(BusyEnd(500, 0, 900, 800), 500);
  EXPECT_DOUBLE_EQ(BusyEnd(0, 0, 900, 800), 900);
  EXPECT_DOUBLE_EQ(BusyEnd(0, 0, std::nullopt, 800), 800);
  EXPECT_DOUBLE_EQ(BusyEnd(0, 0, std::nullopt, std::nullopt), 0);
  const double now = 1000;
  struct Case {
    TeamFacts f;
    // Rows are listed in order of precedence, so a fact that holds further up hides those below
    // it. An end equal to now (1000) is over: the third row is no longer reviving and the last no
    // longer fatigued. Adding 0x100 to the 2 must not change the state, so the higher bits are
    // ignored.
    TeamState s;
  } cases[] = {
      {{1200, 1500, 2, -1, 1600}, TeamState::Marching},
      {{0, 1500, 2, -1, 1600}, TeamState::Reviving},
      {{0, 1000, 2, -1, 1600}, TeamState::InBattle},
      {{0, 0, 2 + 0x100, -1, 0}, TeamState::InBattle},
      {{0, 0, 2, 0, 1600}, TeamState::Fatigued},
      {{0, 0, 3, -1, 0}, TeamState::Idle},
      {{0, 0, 2, 0, 1000}, TeamState::Idle},
  };
  for (const Case& c : cases) EXPECT_EQ(StateOf(c.f, now), c.s);
  EXPECT_STREQ(StateText(TeamState::Fatigued), "疲劳中");
  EXPECT_STREQ(StateText(TeamState::Idle), "");
}

TEST(WarMapRules, BubbleTextWidthGrowsBySquareRoot) {
  EXPECT_DOUBLE_EQ(BubbleTextWidth(6), 48);    // s 1, 6 < 8: 3 x 16
  EXPECT_DOUBLE_EQ(BubbleTextWidth(8), 64);    // s 1
  EXPECT_DOUBLE_EQ(BubbleTextWidth(10), 80);   // s 2, 10 < 16: 5 x 16
  // 40 / 8 is 5, with a root of 2.24, rounded up to 3. As 40 is not below 8 x 3, the width is the
  // full 3 x 64 = 192.
  EXPECT_DOUBLE_EQ(BubbleTextWidth(40), 192);  // s 3
}

TEST(WarMapRules, RaidTruceCountsToStartMidpointOrEnd) {
  // The midpoint of the window, 4:00 here, separates state 2 from state 3; outside the window
  // state 1 counts to the next start.
  const DailyWindow w{{2, 0, 0}, {6, 0, 0}};
  // Six hours from 22:00 put the midpoint at 1:00. Seen from 23:00 that is at(25), but seen from
  // 0:30 it is at(1), because the result is counted from the midnight passed in.
  const DailyWindow night{{22, 0, 0}, {4, 0, 0}};
  const DailyWindow even{{23, 0, 0}, {1, 0, 0}};
  struct Case {
    DailyWindow w;
    double now;
    int state;
    double until;
  } cases[] = {
      {w, at(3, 59, 59), 2, at(4)}, {w, at(4, 0, 1), 3, at(6)},    {w, at(6), 1, at(26)},
      {night, at(23), 2, at(25)},   {night, at(0, 30), 2, at(1)},  {night, at(2), 3, at(4)},
      {night, at(4), 1, at(22)},    {even, at(23, 30), 2, at(24)}, {even, at(0, 30), 3, at(1)},
  };
  for (const Case& c : cases) {
    // The result is a point in time on the same scale as now, not a number of seconds left.
    const campaignmap::RaidTruceCountdown got = campaignmap::raidTruceCountdown(c.now, 0, c.w);
    EXPECT_EQ(got.state, c.state) << c.now;
    EXPECT_DOUBLE_EQ(got.until, c.until) << c.now;
  }
}

class QuestFinders : public campaignmaptest::CampaignMapFixture {
 protected:
  void SetUp() override {
    // The base fixture must be set up before files and records can be used, and a derived class
    // calls this one first for the same reason.
    CampaignMapFixture::SetUp();
    seasonOne();
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"workId", Value(1)}}}});
    // City 101 is the capital; the finders for cities that are no fief depend on a connection to
    // it.
    push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}}}});
    war().loadMapConfig();
  }
  void army(double id, double city, double heroLevel) {
    // One id serves as hero, team and army, so the chain from army to team to hero level resolves.
    // Two armies in a test therefore need different ids.
    push("hero", {{id, {{"level", Value(heroLevel)}}}});
    push("team", {{id, {{"heroId", Value(id)}}}});
    push("wararmy", {{id, {{"armyPlayerId", Value(kPlayer)}, {"teamId", Value(id)}, {"cityId", Value(city)}}}});
  }
};

TEST_F(QuestFinders, HighestLevelBigCityNeedsAnOwnBigCity) {
  cities({{101, 2, 0}, {1102, 1, 0}});
  // Country 1 holds just the small city 1102 here, which must not stand in for a big one.
  EXPECT_EQ(war().GetHighestLevelBigCity(), std::nullopt);
  cities({{101, 1, 0}, {1102, 1, 0}, {201, 1, 0}});
  std::set<double> seen;
  // The tie is broken by a random draw, so a fixed seed makes the 40 picks the same on each run.
  core::scriptRandom().seed(7);
  for (int i = 0; i < 40; ++i) seen.insert(*war().GetHighestLevelBigCity());
  // Both level-3 big cities come up; the small city never does.
  EXPECT_EQ(seen, (std::set<double>{101, 201}));
}

TEST_F(QuestFinders, NearestEnemySmallCitySearchesFromTheStrongestArmiesOnly) {
  cities({{101, 1, 0}, {1102, 1, 0}, {1103, 1, 0}, {1104, 1, 0}, {1400, 2, 0}, {1500, 2, 0}});
  army(1, 1103, 30);
  // Level 20 is below the other army's 30, so no search starts from 1104, which has a road to
  // 1500. The expected 1400 is one road from 1103, where the stronger army stands.
  army(2, 1104, 20);
  EXPECT_EQ(war().GetNearestEnemySmallCity(), 1400.0);
  // An army whose hero record is missing takes no part.
  push("wararmy", {{3, {{"armyPlayerId", Value(kPlayer)}, {"teamId", Value(99)}, {"cityId", Value(1104)}}}});
  EXPECT_EQ(war().GetNearestEnemySmallCity(), 1400.0);
}

TEST_F(QuestFinders, AnArmyNeverFindsTheEnemyCityItStandsIn) {
  cities({{101, 1, 0}, {1102, 1, 0}, {1103, 1, 0}, {1104, 1, 0}, {1400, 2, 0}, {1500, 1, 0}});
  army(1, 1400, 30);
  const std::optional<double> found = war().GetNearestEnemySmallCity();
  // The optional itself is compared, so finding no city satisfies this check as well.
  EXPECT_NE(found, 1400.0);
}

TEST_F(QuestFinders, NearestNotFiefBigCityCountsTheArmysOwnCityAtZero) {
  cities({{101, 1, 0}, {1102, 1, 0}, {1103, 1, 0}, {1104, 1, 0}});
  EXPECT_EQ(war().GetNotPowerNearestBigCity(), std::nullopt);  // no armies
  army(1, 101, 10);
  army(2, 1104, 10);
  // An army stands in 101, at distance 0; a search that began with the neighbours would miss it.
  EXPECT_EQ(war().GetNotPowerNearestBigCity(), 101.0);
  push("warplyPowerCity", {{1, {{"cityId", Value(101)}}}});
  // 101 is the sole own big city, so once it is a fief nothing is left for this finder, and the
  // two below take it over.
  EXPECT_EQ(war().GetNotPowerNearestBigCity(), std::nullopt);
  EXPECT_EQ(war().GetPowerNearestBigCity(), 101.0);
  EXPECT_EQ(war().GetPowerHighestLevelBigCity(), 101.0);
}

// The big-city finders over the whole map: every city held by country 1
// and free unless a case says otherwise, the farm tables starting with a
// Coin cost (the silver mines and shrines do not), ties drawn many times
// from a seeded generator so that every tied city shows.
class BigCityFinders : public QuestFinders {
 protected:
  void SetUp() override {
    QuestFinders::SetUp();
    // Three rows make 3 the highest level: a farm at level 3 has no next row to rise to, whatever
    // the player's title allows.
    file("config/war/warbuild/3_1",
         "{\n  {buildAmt = 10, buildTime = 600, costVal = 500, cyType = 2, exp = 0, icon = \"build/farm1\"},\n"
         "  {buildAmt = 20, buildTime = 600, costVal = 1000, cyType = 2, exp = 0, icon = \"build/farm2\"},\n"
         "  {buildAmt = 30, buildTime = 600, costVal = 1500, cyType = 2, exp = 0, icon = \"build/farm3\"},\n}\n");
  }
  void clear(const char* tag) {
    // Ids are collected first and deleted afterwards, so the records are not changed while forEach
    // walks them.
    std::vector<double> ids;
    data().GetPlayerDataAll(tag)->forEach([&](const Value& id, const Value&) { ids.push_back(id.numberOr(0)); });
    for (double id : ids) data().DeletePlayerData(tag, id);
  }
  template <class F>
  static std::set<std::string> outcomes(F find) {
    // Seeding on each call gives every finder the same draws, whatever ran before it. The set then
    // holds each distinct result of 60 tries, so a city that wrongly joins a tie shows up too.
    core::scriptRandom().seed(11);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) seen.insert(shown(find()));
    return seen;
  }
  static std::string shown(const std::optional<double>& city) { return city ? core::formatNumber(*city) : "none"; }
  static std::string shown(const std::optional<campaignmap::CampaignMapMgr::UpgradableCity>& found) {
    if (!found) return "none";
    // The text reads "101:10101,10102". A city without sites becomes "101:", which stays distinct
    // from "none", and the sites keep the finder's order, so that order is checked as well.
    std::string out = core::formatNumber(found->cityId) + ":";
    for (std::size_t i = 0; i < found->farms.size(); ++i) out += (i ? "," : "") + core::formatNumber(found->farms[i]);
    return out;
  }
};

TEST_F(BigCityFinders, HighestLevelOwnFiefAndUpgradableCities) {
  using Set = std::set<std::string>;
  const Set none{"none"};
  // In the case cut off from the capital, 1202 is foreign and 1204 nobody's and under attack, so
  // 201 drops out of notFief but stays in highest, which asks for ownership alone. Where sites
  // outrank level, 301 has level 5 but all its sites are at 3, so the upgradable finder takes 101
  // with level 3.
  struct Case {
    const char* what;
    std::vector<std::tuple<double, double, double>> held;  // city, country, attackers
    std::vector<double> fiefs;
    std::vector<std::pair<double, double>> levels;  // of the big cities, 3 unless given
    std::vector<std::pair<double, double>> builds;  // fief site, level
    double workId;
    bool noCountry;
    // These follow the order of the five checks in the loop below. The gold set lists farm sites
    // alone, so 10140 and 10150 appear under upgradable and never under gold.
    Set highest, notFief, fief, upgradable, gold;
  } cases[] = {
      {"no own big city", {{101, 2, 0}, {201, 2, 0}, {301, 0, 0}}, {}, {}, {}, 1, false, none, none, none, none, none},
      {"no country: the unheld cities are nobody's",
       {{101, 0, 0}, {201, 0, 0}, {301, 0, 0}, {1102, 0, 0}, {1104, 0, 0}},
       {101},
       {},
       {},
       1,
       true,
       none,
       none,
       none,
       none,
       none},
      {"ties at the top level", {}, {}, {{301, 2}}, {}, 1, false, {"101", "201"}, {"101", "201"}, none, none, none},
      {"a higher level alone", {}, {}, {{301, 5}}, {}, 1, false, {"301"}, {"301"}, none, none, none},
      {"another country's big city", {{201, 2, 0}}, {}, {{301, 2}}, {}, 1, false, {"101"}, {"101"}, none, none, none},
      {"cut off from the capital",
       {{1202, 2, 0}, {1204, 0, 4}},
       {},
       {{301, 2}},
       {},
       1,
       false,
       {"101", "201"},
       {"101"},
       none,
       none,
       none},
      {"a fief city",
       {},
       {101},
       {{301, 2}},
       {},
       1,
       false,
       {"101", "201"},
       {"201"},
       {"101"},
       {"101:10101,10102,10140,10150"},
       {"101:10101,10102"}},
      {"sites to raise outrank a higher level",
       {},
       {101, 301},
       {{301, 5}},
       {{30101, 3}, {30140, 3}, {30150, 3}},
       1,
       false,
       {"301"},
       {"201"},
       {"301"},
       {"101:10101,10102,10140,10150"},
       {"101:10101,10102"}},
      {"nothing to raise: the highest fief city, no sites",
       {},
       {101, 201},
       {{201, 2}},
       {{10101, 3}, {10102, 3}, {10140, 3}, {10150, 3}, {20101, 3}, {20140, 3}, {20150, 3}},
       1,
       false,
       {"101", "301"},
       {"301"},
       {"101"},
       {"101:"},
       {"101:"}},
      {"only Coin sites count for gold",
       {},
       {101, 201},
       {{201, 2}, {301, 1}},
       {{10101, 3}, {10102, 3}},
       1,
       false,
       {"101"},
       {"301"},
       {"101"},
       {"101:10140,10150"},
       {"201:20101"}},
      {"below the title's limit a built site rises, at it not",
       {},
       {101},
       {{201, 1}, {301, 1}},
       {{10101, 2}, {10102, 3}},
       1,
       false,
       {"101"},
       {"201", "301"},
       {"101"},
       {"101:10101,10140,10150"},
       {"101:10101"}},
      {"a higher title: the table's last row stops it",
       {},
       {101},
       {{201, 1}, {301, 1}},
       {{10101, 3}, {10102, 2}},
       3,
       false,
       {"101"},
       {"201", "301"},
       {"101"},
       {"101:10102,10140,10150"},
       {"101:10102"}},
      {"tied fief cities with sites",
       {},
       {101, 201},
       {{301, 1}},
       {},
       1,
       false,
       {"101", "201"},
       {"301"},
       {"101", "201"},
       {"101:10101,10102,10140,10150", "201:20101,20140,20150"},
       {"101:10101,10102", "201:20101"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fiefs and builds of the previous case would otherwise still count in this one.
    clear("warplyPowerCity");
    clear("warPrivateBuild");
    std::map<double, std::tuple<double, double, double>> rows;
    for (double id : {101, 1102, 1103, 1104, 201, 1202, 1203, 1204, 301, 1302, 1303, 1304, 1400, 1500})
      rows[id] = {id, 1, 0};
    // A held entry replaces the whole default row, country and attackers together; cities not
    // named stay with country 1 and free.
    for (const auto& r : c.held) rows[std::get<0>(r)] = r;
    std::vector<std::tuple<double, double, double>> all;
    for (const auto& [id, r] : rows) all.push_back(r);
    cities(all);
    // Levels are written into the loaded map's own rows and outlast the case, so all three go back
    // to 3 before this case sets its own.
    for (double city : {101, 201, 301}) war().GetWarMapTmpl(city).asTable().set("level", Value(3));
    for (const auto& [city, level] : c.levels) war().GetWarMapTmpl(city).asTable().set("level", Value(level));
    double id = 0;
    // The counter runs on from fiefs to builds, so no two records of a case share a key and
    // overwrite each other.
    for (double city : c.fiefs) push("warplyPowerCity", {{++id, {{"cityId", Value(city)}}}});
    for (const auto& [site, level] : c.builds)
      push("warPrivateBuild", {{++id, {{"tmplId", Value(site)}, {"level", Value(level)}}}});
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"workId", Value(c.workId)}}}});
    // Removing the player's info takes the country away while the cities of that case belong to
    // country 0. A missing country read as 0 would wrongly own them all.
    if (c.noCountry) clear("dsplayerinfo");
    EXPECT_EQ(outcomes([&] { return war().GetHighestLevelBigCity(); }), c.highest);
    EXPECT_EQ(outcomes([&] { return war().GetNotPowerHighestLevelBigCity(); }), c.notFief);
    EXPECT_EQ(outcomes([&] { return war().GetPowerHighestLevelBigCity(); }), c.fief);
    EXPECT_EQ(outcomes([&] { return war().GetUpgradablePowerHighestLevelBigCity(); }), c.upgradable);
    EXPECT_EQ(outcomes([&] { return war().GetUpgradableGoldHighestLevelBigCity(); }), c.gold);
    // Puts the player's country back, since the cases that follow depend on it.
    if (c.noCountry) seasonOne();
  }
}

// The nearest finders ask the same of "own": nothing without a country.
TEST_F(BigCityFinders, WithoutACountryTheNearestFindersFindNoOwnCity) {
  cities({{101, 0, 0}, {1102, 0, 0}, {1104, 0, 0}});
  push("warplyPowerCity", {{1, {{"cityId", Value(101)}}}});
  // The army and the fief are there so that an empty result comes from the missing country and not
  // from a lack of armies or fiefs.
  army(1, 1102, 10);
  clear("dsplayerinfo");
  EXPECT_EQ(war().GetNotPowerNearestBigCity(), std::nullopt);
  EXPECT_EQ(war().GetPowerNearestBigCity(), std::nullopt);
}

}  // namespace
