// The minimap's rules: which attackers a mask holds and which is shown
// first, and the camera clamp.

#include <gtest/gtest.h>

#include <limits>

#include "app/models/campaignmap/minimaprules.hpp"

namespace {

using campaignmap::AttackCycle;

TEST(MiniMapRules, AttackersOfAMaskAndTheFirstShown) {
  struct Case {
    double mask;
    std::vector<int> countries;
    int scanned;
    int first;  // the country shown first, 0 for none
  };
  const Case cases[] = {
      {5, {1, 3}, 3, 3},  // entry (3 mod 2) + 1 = 2
      {1, {1}, 1, 1},     // alone, renewed each switch
      {6, {2, 3}, 3, 3},
      {0x8001, {1, 16}, 16, 1},
      {0, {}, 0, 0},        // no sign, no scan
      {0x10000, {}, 0, 0},  // only the low 16 bits count
      {0x30001, {1}, 1, 1},
      {-1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 16, 1},
      {1.5, {}, 0, 0},  // no whole number
      {std::numeric_limits<double>::quiet_NaN(), {}, 0, 0},
  };
  for (const Case& c : cases) {
    const AttackCycle cycle = campaignmap::attackCycle(c.mask);
    EXPECT_EQ(cycle.countries, c.countries) << c.mask;
    EXPECT_EQ(cycle.scanned, c.scanned) << c.mask;
    const int index = campaignmap::nextAttacker(cycle, cycle.scanned);
    EXPECT_EQ(index == 0 ? 0 : cycle.countries[static_cast<std::size_t>(index - 1)], c.first) << c.mask;
  }
  // The turns of mask 5: 3, 1, 3.
  const AttackCycle five = campaignmap::attackCycle(5);
  int i = five.scanned;
  std::vector<int> shown;
  for (int k = 0; k < 3; ++k)
    shown.push_back(five.countries[static_cast<std::size_t>((i = campaignmap::nextAttacker(five, i)) - 1)]);
  EXPECT_EQ(shown, (std::vector<int>{3, 1, 3}));
}

TEST(MiniMapRules, TheCameraStaysOnTheMapAndTheUpperBoundDecidesOnANarrowMap) {
  struct Case {
    double x, y, viewW, viewH, mapW, mapH, wantX, wantY;
  };
  const Case cases[] = {
      {2048, 2048, 1136, 640, 4096, 4096, 2048, 2048},  // inside: unchanged
      {-50, 100, 1136, 640, 4096, 4096, 568, 320},
      {5000, 4000, 1136, 640, 4096, 4096, 3528, 3776},
      {10, 10, 1136, 640, 800, 400, 232, 80},  // narrower than the view
  };
  for (const Case& c : cases) {
    const campaignmap::MapPoint p = campaignmap::clampCamera({c.x, c.y}, c.viewW, c.viewH, c.mapW, c.mapH);
    EXPECT_DOUBLE_EQ(p.x, c.wantX) << c.x;
    EXPECT_DOUBLE_EQ(p.y, c.wantY) << c.y;
  }
}

}  // namespace
