/*
 * Hands made-up facts about one building to ChooseBubble and compares the style picked, then
 * checks the percentage UpgradePercent writes through its last argument. More than 300 s left
 * gives the help or gold style, above 1 s up to 300 s the free one, and at 1 s or less the ore and
 * wall facts decide.
 */
#include "app/models/city/buildingbubble.hpp"

#include <gtest/gtest.h>

namespace {

using city::BubbleFacts;
using city::CollectStyle;

TEST(BuildingBubble, ThePressingActionByTimeLeftAndState) {
  struct Case {
    const char* what;
    BubbleFacts facts;
    CollectStyle style;
  } cases[] = {
      {"301 s left, help possible", {.remaining = 301, .canAskHelp = true}, CollectStyle::Style_UpgradeHelp},
      {"301 s left, no help", {.remaining = 301}, CollectStyle::Style_UpgradeGold},
      {"300 s left: free", {.remaining = 300, .canAskHelp = true}, CollectStyle::Style_UpgradeFree},
      {"1.5 s left: free", {.remaining = 1.5}, CollectStyle::Style_UpgradeFree},
      {"1 s left counts as done",
       {.remaining = 1, .isOre = true, .hasRecord = true, .productionReady = true},
       CollectStyle::Style_CollectCurrency},
      {"ore, nothing ready", {.isOre = true, .hasRecord = true}, CollectStyle::Style_None},
      {"ore without a record", {.isOre = true, .productionReady = true}, CollectStyle::Style_None},
      {"wall with a record", {.isWall = true, .hasRecord = true}, CollectStyle::Style_UseWallProtect},
      {"wall while upgrading shows the upgrade",
       {.remaining = 200, .isWall = true, .hasRecord = true},
       CollectStyle::Style_UpgradeFree},
      {"anything else", {.hasRecord = true}, CollectStyle::Style_None},
  };
  for (const Case& c : cases) EXPECT_EQ(city::ChooseBubble(c.facts), c.style) << c.what;
}

// The percentage is the part done, not the part left: 30 s remaining of 120 s is 90 / 120, or 75.
// A build time of 0 or less returns false and leaves p untouched, hence the -1 set beforehand.
TEST(BuildingBubble, UpgradePercentNeedsABuildTime) {
  double p = -1;
  EXPECT_TRUE(city::UpgradePercent(30, 120, p));
  EXPECT_DOUBLE_EQ(p, 75);
  for (double bad : {0.0, -5.0}) {
    p = -1;
    EXPECT_FALSE(city::UpgradePercent(30, bad, p)) << bad;
    EXPECT_EQ(p, -1);
  }
}

}  // namespace
