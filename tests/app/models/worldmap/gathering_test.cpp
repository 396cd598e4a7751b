// The income rules of the mine currencies: the estimate under the three
// rules the screens use (held points over the collection span, every point
// over it, held points once each over an hour), the workshop bonus, the
// lump of one collection, the hourly yield of a point, the give-ups of the
// day, the next token and the price of clearing the cooldown.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/models/worldmap/gathering.hpp"
#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/models/worldmap/tables.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"

namespace worldmaptest {
namespace {

// The hall, the coin workshop (a producer by type whose func keeps it out),
// a coin mine and a crystal mine of the city.
constexpr const char* kHome = R"({
  [101] = {id = 101, tmplId = 101, func = 1, type = 0, param = 0},
  [114] = {id = 114, tmplId = 2001, func = 14, type = 2, param = 2},
  [201] = {id = 201, tmplId = 2001, func = 0, type = 3, param = 2},
  [205] = {id = 205, tmplId = 2005, func = 0, type = 3, param = 6},
})";
// The outer key is a building's tmplId and the inner key its level. Level 0 has no row, so a mine
// at level 0 yields nothing. The workshop 114 shares tmplId 2001 with the mine 201, so counting it
// by mistake would add 10 a minute at level 1.
constexpr const char* kOre = R"({
  [2001] = {[1] = {buildTime = 60, buildAmt = 10}, [2] = {buildTime = 60, buildAmt = 20}},
  [2005] = {[1] = {buildTime = 7, buildAmt = 1}},
})";

// The fixture builds a city whose mines yield nothing and a map where no point is recorded yet, so
// every income starts at zero and a case adds only the source it is about.
class GatheringTest : public WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    file("config/home/building", kHome);
    file("config/home/ore", kOre);
    // The values are per mille and the key is the workshop's level: level 1 adds nothing, level 2
    // adds 15 percent and level 3 adds 10 percent.
    file("config/home/currencyincrease2", "{[1] = {value = 0}, [2] = {value = 150}, [3] = {value = 100}}");
    // Coin points 3001, 3002 (1 every 7 s) and 3004 (no period); wood 3003.
    building(3001, "respoint", "param = 11");
    building(3002, "respoint", "param = 11");
    building(3003, "respoint", "param = 12");
    building(3004, "respoint", "param = 13");
    // A building's param names its yield table: 3001 and 3002 share param 11 and so both give 1
    // coin every 7 s, which is 8 whole coins in 60 s.
    file("config/worldmap/respoint/11", "{id = 11, yieldType = 2, yield = 1, yieldPeriod = 7}");
    file("config/worldmap/respoint/12", "{id = 12, yieldType = 3, yield = 30, yieldPeriod = 60}");
    file("config/worldmap/respoint/13", "{id = 13, yieldType = 2, yield = 50, yieldPeriod = 0}");
    // The city's mines stay at level 0 unless a case builds them.
    push("homebuilding", {{201, {{"tmplId", core::Value(201)}, {"level", core::Value(0)}}},
                          {205, {{"tmplId", core::Value(205)}, {"level", core::Value(0)}}},
                          {114, {{"tmplId", core::Value(114)}, {"level", core::Value(1)}}}});
  }

 public:
  // The cases below give their records through these.
  using WorldMapFixture::push;
  // The respoint record makes the point known, and the occupation decides whether it is held. The
  // record id is separate from the building id, so one building can be listed twice under two
  // records.
  void point(double recordId, double buildId, bool held) {
    push("respoint", {{recordId, {{"buildId", core::Value(buildId)}}}});
    occupation(buildId, buildId, held ? 1 : 0);
  }
  // This pushes the same record key as SetUp does, so the new level takes the place of the old one
  // for that building.
  void level(double building, double lv) {
    push("homebuilding", {{building, {{"tmplId", core::Value(building)}, {"level", core::Value(lv)}}}});
  }
};

// The span is in seconds. With heldOnly a known point that is not held adds nothing, and with
// countOnce a building listed under two records is counted a single time. The three rules differ
// in just these fields, so a case shows which one moved a result.
constexpr worldmap::IncomeRule kHint{.span = 60, .heldOnly = true, .countOnce = false};
constexpr worldmap::IncomeRule kPanel{.span = 60, .heldOnly = false, .countOnce = false};
constexpr worldmap::IncomeRule kHourly{.span = 3600, .heldOnly = true, .countOnce = true};

TEST_F(GatheringTest, EstimateUnderEachRule) {
  struct Case {
    const char* what;
    // The setup runs against the fixture after it has been rebuilt, so a case may push records and
    // raise levels without leaving anything to the next one.
    std::function<void(GatheringTest&)> given;
    int currency;
    worldmap::Income hint, panel, hourly;  // city, points, country
  };
  using I = worldmap::Income;
  // Each source is floored by itself before it is summed. Two held points of 1 per 7 s give 8 + 8
  // = 16 over a minute, where flooring the sum of 17.1 would give 17. Only kHourly counts a
  // building listed twice once, hence 514 there against 16 under the others.
  const std::vector<Case> cases = {
      {"nothing", [](GatheringTest&) {}, 2, I{}, I{}, I{}},
      // floor(60 / 7) = 8 each: 16, not 17; floor(3600 / 7) = 514.
      {"two held points, each term floored", [](GatheringTest& t) { t.point(1, 3001, true), t.point(2, 3002, true); },
       2, I{0, 16, 0}, I{0, 16, 0}, I{0, 1028, 0}},
      {"a held and a known point", [](GatheringTest& t) { t.point(1, 3001, true), t.point(2, 3002, false); }, 2,
       I{0, 8, 0}, I{0, 16, 0}, I{0, 514, 0}},
      {"a point listed twice", [](GatheringTest& t) { t.point(1, 3001, true), t.point(2, 3001, true); }, 2, I{0, 16, 0},
       I{0, 16, 0}, I{0, 514, 0}},
      {"another currency's point", [](GatheringTest& t) { t.point(1, 3003, true); }, 2, I{}, I{}, I{}},
      {"wood", [](GatheringTest& t) { t.point(1, 3003, true); }, 3, I{0, 30, 0}, I{0, 30, 0}, I{0, 1800, 0}},
      {"a point without a period", [](GatheringTest& t) { t.point(1, 3004, true); }, 2, I{}, I{}, I{}},
      {"a point without a template", [](GatheringTest& t) { t.point(1, 3999, true); }, 2, I{}, I{}, I{}},
      {"the city's mine at level 2, not the workshop", [](GatheringTest& t) { t.level(201, 2); }, 2, I{20, 0, 0},
       I{20, 0, 0}, I{1200, 0, 0}},
      {"a loan",
       [](GatheringTest& t) {
         // A loan counts as city income: 10 / 7 * 60 is 85.7, floored to 85, and 10 / 7 * 3600 is
         // 5142.8, floored to 5142.
         t.push("playerborrow",
                {{1, {{"borrowType", core::Value(2)}, {"buildAmt", core::Value(10)}, {"buildTime", core::Value(7)}}}});
       },
       2, I{85, 0, 0}, I{85, 0, 0}, I{5142, 0, 0}},
      {"a loan without a period",
       [](GatheringTest& t) {
         // Without buildTime there is no rate to work out, so the loan adds 0 and no division by a
         // missing period takes place.
         t.push("playerborrow", {{1, {{"borrowType", core::Value(2)}, {"buildAmt", core::Value(10)}}}});
       },
       2, I{}, I{}, I{}},
      {"the country's war income",
       [](GatheringTest& t) {
         // War income is an amount per hour, so 100 gives 100 over 3600 s and floor(100 / 60) = 1
         // over 60 s.
         t.push("warincome", {{1, {{"coin", core::Value(100)}}}});
       },
       2, I{0, 0, 1}, I{0, 0, 1}, I{0, 0, 100}},
      {"crystal from the city and the country",
       [](GatheringTest& t) {
         // Level 1 of the crystal mine gives 1 every 7 s, so 8 in a minute and 514 in an hour. The
         // war income of 7200 an hour adds 120 a minute, kept in its own field.
         t.level(205, 1);
         t.push("warincome", {{1, {{"crystal", core::Value(7200)}}}});
       },
       6, I{8, 0, 120}, I{8, 0, 120}, I{514, 0, 7200}},
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp once before the body and runs TearDown once more after
    // it, so both have to stand being called twice in a row.
    SetUp();
    c.given(*this);
    // Each rule is paired with its expected income and a name, as the name is what tells a failing
    // rule apart in the output.
    for (auto [rule, want, name] : {std::tuple{kHint, c.hint, "hint"}, std::tuple{kPanel, c.panel, "panel"},
                                    std::tuple{kHourly, c.hourly, "hourly"}}) {
      const worldmap::Income got = worldmap::incomeEstimate(*app_, c.currency, rule);
      EXPECT_EQ(got.city, want.city) << c.what << ", " << name;
      EXPECT_EQ(got.points, want.points) << c.what << ", " << name;
      EXPECT_EQ(got.country, want.country) << c.what << ", " << name;
    }
    TearDown();
  }
}

// The bonus is floored and then added: at level 2 it is 16 * 150 / 1000 = 2.4, so 16 becomes 18. A
// currency without a workshop in the city comes back unchanged.
TEST_F(GatheringTest, WorkshopBonusAndTheLumpOfOneCollection) {
  EXPECT_EQ(worldmap::withWorkshopBonus(*app_, 2, 16), 16) << "level 1 gives 0 per mille";
  level(114, 2);
  EXPECT_EQ(worldmap::withWorkshopBonus(*app_, 2, 16), 18) << "16 + floor(2.4)";
  EXPECT_EQ(worldmap::withWorkshopBonus(*app_, 6, 16), 16) << "crystal has no workshop";
  EXPECT_EQ(worldmap::withWorkshopBonus(*app_, 3, 16), 16) << "no wood workshop in this city";
  level(114, 3);
  // The amounts below hold only for a collection span of half an hour: 1500 an hour then gives
  // 1500 * 1800 / 3600 = 750. If the constant changes, the test stops here and does not report
  // wrong lumps.
  ASSERT_EQ(worldmap::LogicGlobalDef::BuildingCurrencyGatherTime, 1800);
  // At level 3 the bonus is 100 per mille of the 750, which is 75, and the sum is 825.
  EXPECT_EQ(worldmap::gatherAmount(*app_, 2, 1500), 825) << "750 + floor(75)";
  EXPECT_EQ(worldmap::gatherAmount(*app_, 6, 1500), 750);
  // Only the bonus is floored. Crystal gets none, so half of 1001 keeps its fraction.
  EXPECT_EQ(worldmap::gatherAmount(*app_, 6, 1001), 500.5) << "the lump stays unrounded";
}

TEST_F(GatheringTest, HourlyYieldOfAPoint) {
  struct Case {
    const char* fields;
    double perHour;
  };
  // The yield is compared exactly, so 10.0 / 7 * 3600 is written in the order of operations the
  // result has to match. Zero, negative or absent numbers, in the yield or in the period, give 0
  // and no negative or infinite rate.
  for (const Case& c : {Case{"yield = 100, yieldPeriod = 3000", 120}, Case{"yield = 30, yieldPeriod = 60", 1800},
                        Case{"yield = 10, yieldPeriod = 7", 10.0 / 7 * 3600}, Case{"yield = 0, yieldPeriod = 60", 0},
                        Case{"yield = -5, yieldPeriod = 60", 0}, Case{"yield = 5, yieldPeriod = 0", 0},
                        Case{"yield = 5, yieldPeriod = -60", 0}, Case{"yield = 5", 0}, Case{"", 0}}) {
    // Every case overwrites the same file, so the read that follows has to see the new text and
    // not an earlier one.
    file("config/worldmap/respoint/20", std::string("{id = 20, ") + c.fields + "}");
    const core::Value p = worldmap::readTableFile("config/worldmap/respoint/20");
    EXPECT_EQ(worldmap::hourlyYield(p), c.perHour) << c.fields;
  }
}

TEST_F(GatheringTest, GiveUpsCountOnlyOnTheSameServerDay) {
  // now: 2026-03-10 12:00 UTC.
  constexpr double kDay = 86400;
  // The refresh time is compared by the full date. Going back 28 days gives 10 February and 365
  // days gives 10 March 2025, so matching the day of the month alone, or day and month without the
  // year, would wrongly keep the 5.
  struct Case {
    const char* what;
    bool record;
    double amount, refresh, count;
  };
  // A refresh time of 0 means that none was recorded, and the amount then stands. One second
  // before midnight, 12 hours and 1 s before noon, already belongs to the day before.
  for (const Case& c : {
           Case{"no record", false, 0, 0, 0},
           Case{"no refresh time", true, 2, 0, 2},
           Case{"earlier today", true, 5, kNoon - 3600, 5},
           Case{"yesterday", true, 5, kNoon - kDay, 0},
           Case{"just before midnight", true, 5, kNoon - 12 * 3600 - 1, 0},
           Case{"the same day last month", true, 5, kNoon - 28 * kDay, 0},
           Case{"the same day last year", true, 5, kNoon - 365 * kDay, 0},
           Case{"none given up", true, 0, kNoon, 0},
       }) {
    SetUp();
    if (c.record)
      push("unoccupytimes", {{1, {{"amount", core::Value(c.amount)}, {"refreshTime", core::Value(c.refresh)}}}});
    EXPECT_EQ(worldmap::giveUpsToday(*app_, kNoon), c.count) << c.what;
    TearDown();
  }
}

// The next moment is the first fresh + k * recover that lies after now. For 2950 that is 1000 + 7
// * 300 = 3100. At exactly 1300 that token has arrived, so the answer moves on to 1600. A period
// of 0 or less gives no moment.
TEST(GatheringRules, NextTokenMoment) {
  struct Case {
    double fresh, recover, now;
    std::optional<double> next;
  };
  for (const Case& c :
       {Case{1000, 300, 1000, 1300}, Case{1000, 300, 1299, 1300}, Case{1000, 300, 1300, 1600},
        Case{1000, 300, 2950, 3100}, Case{1000, 0, 2000, std::nullopt}, Case{1000, -5, 2000, std::nullopt}})
    EXPECT_EQ(worldmap::nextTokenAt(c.fresh, c.recover, c.now), c.next) << c.fresh << " " << c.recover << " " << c.now;
}

// The seconds left are divided by 60 and rounded up: 61 s costs 2, exactly 60 s costs 1, and 599 s
// costs 10.
TEST(GatheringRules, OneDiamondPerStartedMinute) {
  for (auto [left, price] : {std::pair{61.0, 2.0}, {60.0, 1.0}, {1.0, 1.0}, {599.0, 10.0}})
    EXPECT_EQ(worldmap::clearPrice(left), price) << left;
}

TEST(GatheringRules, TermsWithoutAPeriodAddNothing) {
  struct Case {
    std::optional<double> amount, period;
    double term;
  };
  // The span is 60 s, so 10 per 7 s gives floor(85.7) = 85. A missing amount or period gives 0,
  // the same as a period of 0 or less.
  for (const Case& c : {Case{10, 7, 85}, Case{10, 0, 0}, Case{10, -7, 0}, Case{10, std::nullopt, 0},
                        Case{std::nullopt, 7, 0}, Case{0, 7, 0}})
    EXPECT_EQ(worldmap::termOver(c.amount, c.period, 60), c.term);
}

// The held point offered for a wanted one, per mine currency tab.
TEST_F(GatheringTest, ReplacementCandidatePerCurrency) {
  // Each pair is a building and the number of its yield table, written below. So 4001 and 4007
  // give 50 coins an hour, 4002 and 4003 give 30, and the wanted 4009 is a stone point like 4006.
  const std::vector<std::pair<double, double>> kinds = {{4001, 21}, {4002, 22}, {4003, 22}, {4004, 23},
                                                        {4005, 24}, {4006, 25}, {4007, 21}, {4009, 25}};
  struct Case {
    const char* what;
    std::vector<std::pair<double, bool>> points;  // building, held
    double wanted;
    // Index 0 is tab 1. The tabs run coin, wood, stone, iron, so they do not follow the order in
    // which the tables below are written: stone is yieldType 4 in tab 3.
    std::array<double, 4> offered;  // per tab, 0 for none
  };
  // In the first case both 4001 at 50 and 4002 at 30 are held, and the lower one is offered. In
  // the last case 4002 would win again, but it is the wanted point, so the offer falls to 4001.
  const std::vector<Case> cases = {
      {"the lowest of several per currency; a zero yield offers nothing",
       {{4001, true}, {4002, true}, {4004, true}, {4005, true}},
       4009,
       {4002, 4004, 0, 0}},
      {"a point not held is not offered", {{4007, false}, {4001, true}}, 4009, {4001, 0, 0, 0}},
      {"only a zero yield held", {{4005, true}}, 4009, {0, 0, 0, 0}},
      {"nothing held", {{4007, false}}, 4009, {0, 0, 0, 0}},
      {"the wanted point's own currency is offered too", {{4002, true}, {4006, true}}, 4009, {4002, 0, 4006, 0}},
      {"the wanted point itself is never offered", {{4001, true}, {4002, true}}, 4002, {4001, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SetUp();
    // Coin 50 and 30 an hour (4002 and 4003 equal), wood 80, iron yield 0,
    // stone 40.
    file("config/worldmap/respoint/21", "{id = 21, yieldType = 2, yield = 50, yieldPeriod = 3600}");
    file("config/worldmap/respoint/22", "{id = 22, yieldType = 2, yield = 30, yieldPeriod = 3600}");
    file("config/worldmap/respoint/23", "{id = 23, yieldType = 3, yield = 80, yieldPeriod = 3600}");
    file("config/worldmap/respoint/24", "{id = 24, yieldType = 5, yield = 0, yieldPeriod = 3600}");
    file("config/worldmap/respoint/25", "{id = 25, yieldType = 4, yield = 40, yieldPeriod = 3600}");
    for (const auto& [id, param] : kinds) building(id, "respoint", "param = " + core::formatNumber(param));
    double record = 0;
    // The counter gives each point a record of its own; with one shared id a later push would
    // replace the earlier point.
    for (const auto& [id, held] : c.points) point(++record, id, held);
    for (int tab = 1; tab <= 4; ++tab) {
      const std::optional<worldmap::ReplaceCandidate> got = worldmap::replaceCandidate(*app_, tab, c.wanted);
      // No offer is turned into 0, which matches the 0 in the expected array, as no building has
      // that id.
      EXPECT_EQ(got ? worldmap::numberField(got->building, "id") : 0, c.offered[tab - 1]) << c.what << ", tab " << tab;
    }
    TearDown();
  }
}

// The three held points yield the same 30 an hour, so only the order of the list can decide. The
// records are pushed as 4003, 4002, 4008, which is not the order of the ids.
TEST_F(GatheringTest, AmongEqualLowestYieldsTheFirstListedStays) {
  file("config/worldmap/respoint/22", "{id = 22, yieldType = 2, yield = 30, yieldPeriod = 3600}");
  for (double id : {4002, 4003, 4008}) building(id, "respoint", "param = 22");
  point(1, 4003, true);
  point(2, 4002, true);
  point(3, 4008, true);
  // The expected winner is read from the list itself and not written down, so the test does not
  // depend on how the list is ordered.
  const std::vector<core::Value> listed = buildings().GetResBuildingTmplList(1);
  ASSERT_EQ(listed.size(), 3u);
  // Building 4999 is not among the held points, so none of the three drops out for being the
  // wanted one.
  const std::optional<worldmap::ReplaceCandidate> got = worldmap::replaceCandidate(*app_, 1, 4999);
  ASSERT_TRUE(got);
  EXPECT_EQ(worldmap::numberField(got->building, "id"), worldmap::numberField(listed.front(), "id"))
      << "exactly one, the first met";
  EXPECT_EQ(got->hourly, 30);
}

}  // namespace
}  // namespace worldmaptest
