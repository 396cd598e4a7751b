// The fief rules: the upgrade sign, the income's readiness, a full
// storage, the hourly yield floored once and the cut before a line's
// next-level part.

#include "app/models/campaignmap/fiefrules.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

namespace {

using namespace campaignmap;

TEST(FiefRules, UpgradeSignNeedsAFiefANextLevelRoomUnderTheTitleAndSilver) {
  struct Case {
    FiefUpgrade f;
    bool sign;
  };
  const Case cases[] = {
      {{true, true, 1, 3, true}, true},  {{false, true, 1, 3, true}, false}, {{true, false, 3, 9, true}, false},
      {{true, true, 2, 2, true}, false}, {{true, true, 1, 3, false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(showsUpgradeSign(c.f), c.sign) << c.f.level << " " << c.f.titleLimit;
}

TEST(FiefRules, IncomeReadyAfterAWholePeriodAndNeverWithoutOne) {
  struct Case {
    bool held;
    double now, fresh, period;
    bool ready;
  };
  const Case cases[] = {{true, 1600, 1000, 600, true},
                        {true, 1599, 1000, 600, false},
                        {false, 9999, 0, 600, false},
                        {true, 9999, 0, 0, false},
                        {true, 9999, 0, -5, false}};
  for (const Case& c : cases) EXPECT_EQ(incomeReady(c.held, c.now, c.fresh, c.period), c.ready) << c.now;
}

TEST(FiefRules, StorageFullOnlyWithACapacity) {
  EXPECT_TRUE(storageFull(20000.0, 20000));
  EXPECT_FALSE(storageFull(20000.0, 19999));
  EXPECT_FALSE(storageFull(std::nullopt, 1e12));
}

TEST(FiefRules, HourlyYieldFlooredOnceAndZeroWithoutAPeriod) {
  struct Case {
    double amount, period, bonus, yield;
  };
  const Case cases[] = {
      {100, 600, 25, 750},  // 100 * 3600 / 600 * 125 / 100
      {3, 7, 25, 1928},     // floored first it would be 1927
      {10, 600, 0, 60},
      {10, 0, 25, 0},
      {10, -600, 25, 0},
      // Whole quotients that rounding in steps would leave just below.
      {1, 21, 75, 300},
      {7, 17, 70, 2520},
      {11, 29, 45, 1980},
      {11, 35, 5, 1188},
      // One below a whole quotient stays below it.
      {1, 21, 74, 298},  // 298.28...
      {0, 600, 25, 0},
      {10, 600, -100, 0},
      {10, 600, -150, -30},  // a negative bonus past -100 floors down
      {10, 700, -150, -26},  // -25.71...: floored, not cut toward zero
      {2.5, 600, 0, 15},     // fractions from data still floor once
      {1e9, 1, 0, 3.6e12},   // the largest whole amounts stay exact
      {1e15, 1, 0, 3.6e18},  // past them: the plain product, floored
  };
  for (const Case& c : cases)
    EXPECT_EQ(hourlyYield(c.amount, c.period, c.bonus), c.yield)
        << c.amount << "/" << c.period << " +" << c.bonus << "%";
}

TEST(FiefRules, HourlyYieldOfNoNumberIsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (const auto& [amount, period, bonus] : std::vector<std::tuple<double, double, double>>{
           {nan, 600, 0}, {10, nan, 0}, {10, 600, nan}, {inf, 600, 0}, {10, inf, 0}, {10, 600, inf}})
    EXPECT_EQ(hourlyYield(amount, period, bonus), 0) << amount << "/" << period << " +" << bonus << "%";
}

TEST(FiefRules, CutBeforeTheNextLevelTag) {
  const std::pair<const char*, const char*> cases[] = {
      {"产量：60<font color='#23EC39'> → 120</font>", "产量：60"},
      {"产量：60", "产量：60"},
      {"<font color='#23EC39'>全部", ""},
      {"a<font color='#FFFFFF'>b</font>", "a<font color='#FFFFFF'>b</font>"},
  };
  for (const auto& [line, cut] : cases) EXPECT_EQ(cutBeforeNextLevel(line), cut) << line;
}

}  // namespace

namespace {

using namespace campaignmap;

TEST(FiefRules, StatusFirstCaseFirstAndTheFourTestsOfOpening) {
  struct Case {
    FiefStanding s;
    bool conditions;
    FiefStatus status;
    bool opens;
  };
  const Case cases[] = {
      {{true, 100, 200, true, 3, 1}, true, FiefStatus::Held, false},
      {{false, 100, 200, true, 3, 1}, true, FiefStatus::Cooldown, false},
      {{false, 200, 200, true, 3, 1}, true, FiefStatus::Normal, true},  // the cooldown ends at its time
      {{false, 200, 0, true, 3, 3}, true, FiefStatus::Full, false},
      {{false, 200, 0, true, 3, 2}, true, FiefStatus::Normal, true},
      {{false, 200, 0, true, 3, 2}, false, FiefStatus::Normal, false},
      {{false, 200, 0, false, 0, 0}, true, FiefStatus::Normal, false},  // no title: nothing to open with
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fiefStatusOf(c.s), c.status) << c.s.now << " " << c.s.fiefCount;
    EXPECT_EQ(mayOpenFief(c.s, c.conditions), c.opens) << c.s.now << " " << c.s.fiefCount;
  }
}

}  // namespace

namespace {

using namespace campaignmap;

TEST(FiefRules, BuildPercentAndTheClearPriceWithoutZeroDivisors) {
  EXPECT_EQ(buildPercent(50, 300), 16);
  EXPECT_EQ(buildPercent(300, 300), 100);
  EXPECT_EQ(buildPercent(0, 0), 100) << "a level that needs nothing";
  const std::tuple<double, double, std::optional<double>> prices[] = {
      {1, 60, 1}, {60, 60, 1}, {61, 60, 2}, {0, 60, 0}, {-5, 60, -0.0}, {100, 0, std::nullopt}};
  for (const auto& [remaining, rate, price] : prices) EXPECT_EQ(clearPrice(remaining, rate), price) << remaining;
}

}  // namespace
