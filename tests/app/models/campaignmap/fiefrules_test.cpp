// The fief rules: the upgrade sign, the income's readiness, a full
// storage, the hourly yield floored once and the cut before a line's
// next-level part.

#include "app/models/campaignmap/fiefrules.hpp"

#include <gtest/gtest.h>

namespace {

using namespace campaignmap;

TEST(FiefRules, UpgradeSignNeedsAFiefANextLevelRoomUnderTheTitleAndSilver) {
  struct Case {
    FiefUpgrade f;
    bool sign;
  };
  const Case cases[] = {
      {{true, true, 1, 3, true}, true},   {{false, true, 1, 3, true}, false}, {{true, false, 3, 9, true}, false},
      {{true, true, 2, 2, true}, false},  {{true, true, 1, 3, false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(showsUpgradeSign(c.f), c.sign) << c.f.level << " " << c.f.titleLimit;
}

TEST(FiefRules, IncomeReadyAfterAWholePeriodAndNeverWithoutOne) {
  struct Case {
    bool held;
    double now, fresh, period;
    bool ready;
  };
  const Case cases[] = {{true, 1600, 1000, 600, true}, {true, 1599, 1000, 600, false}, {false, 9999, 0, 600, false},
                        {true, 9999, 0, 0, false},     {true, 9999, 0, -5, false}};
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
  };
  for (const Case& c : cases) EXPECT_EQ(hourlyYield(c.amount, c.period, c.bonus), c.yield) << c.amount << "/" << c.period;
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
