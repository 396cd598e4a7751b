// The pre-battle view's numbers: the wall's maximum with the bonus, a big
// city's garrison and wall recovering by the minute with their refresh
// time (capped, the first minute, nothing to divide by), and the scene
// that takes over.

#include "app/models/citybattle/prebattle.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace citybattle {
namespace {

TEST(PreBattle, TheWallsMaximumAndBar) {
  EXPECT_EQ(publicDurableMax(3000, 0), 3000);
  EXPECT_EQ(publicDurableMax(3000, 15), 3450);
  EXPECT_EQ(publicDurableMax(0, 15), 0);
  EXPECT_EQ(ceilPercent(1001, 3000), 34);
  EXPECT_EQ(ceilPercent(5, 0), 0) << "no maximum: 0, not a division by zero";
}

TEST(PreBattle, ABigCitysGarrisonRecoversByTheMinute) {
  struct Case {
    const char* name;
    double total, atStart, elapsed;
    Recovery r;
  };
  for (const Case& c : std::vector<Case>{
           {"at the start", 20, 4, 30, {4, 990}},
           {"three minutes on: +1 a minute", 20, 4, 185, {7, 835}},
           {"capped, no refresh", 20, 4, 2000, {20, 0}},
           {"full at the start: the first minute still refreshes", 20, 20, 10, {20, 50}},
           {"no garrison: 0 and no refresh", 0, 3, 100, {0, 0}},
       }) {
    const Recovery r = bigCityGarrison(c.total, c.atStart, c.elapsed);
    EXPECT_EQ(r.shown, c.r.shown) << c.name;
    EXPECT_EQ(r.refreshSeconds, c.r.refreshSeconds) << c.name;
  }
}

TEST(PreBattle, ABigCitysWallRecoversByTheMinute) {
  struct Case {
    const char* name;
    double full, atStart, share, elapsed;
    Recovery r;
  };
  for (const Case& c : std::vector<Case>{
           {"two minutes on", 3000, 2000, 0.01, 150, {2060, 1890}},
           {"capped", 3000, 2990, 0.01, 600, {3000, 0}},
           {"no wall", 0, 0, 0.01, 100, {0, 0}},
           {"no share", 3000, 10, 0, 100, {0, 0}},
       }) {
    const Recovery r = bigCityDurable(c.full, c.atStart, c.share, c.elapsed);
    EXPECT_EQ(r.shown, c.r.shown) << c.name;
    EXPECT_EQ(r.refreshSeconds, c.r.refreshSeconds) << c.name;
  }
}

TEST(PreBattle, TheInnerBattleTakesOverFirst) {
  EXPECT_EQ(handOverView(true, true), std::optional<std::string>(kInnerFieldView));
  EXPECT_EQ(handOverView(false, true), std::optional<std::string>(kGateSiegeView));
  EXPECT_EQ(handOverView(false, false), std::nullopt);
}

}  // namespace
}  // namespace citybattle
