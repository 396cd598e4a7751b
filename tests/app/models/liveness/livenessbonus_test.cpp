// The chests page's rules as tables: the seen value and pending thresholds,
// the keys at hand, shaking and the open checks in their order.

#include "app/models/liveness/livenessbonus.hpp"

#include <gtest/gtest.h>

namespace {

using namespace liveness;

const std::vector<Threshold> kTable{{60, 1}, {120, 1}, {180, 2}, {300, 2}};

std::vector<int> pendingOf(const SeenLiveness& s) {
  std::vector<int> out;
  for (const auto& [i, t] : s.pending) out.push_back(i);
  return out;
}

TEST(LivenessBonus, ARisePendsTheThresholdsPassedAndAFallEmptiesThem) {
  SeenLiveness seen;
  EXPECT_FALSE(livenessDot(seen, 130, kTable)) << "the first look only records";
  EXPECT_EQ(seen.last, 130);
  EXPECT_TRUE(livenessDot(seen, 200, kTable));
  EXPECT_FALSE(livenessDot(seen, 179, kTable));
  seeLiveness(seen, 350, kTable);
  EXPECT_EQ(pendingOf(seen), (std::vector<int>{3, 4}));
  EXPECT_FALSE(livenessDot(seen, 350, kTable));
  seeLiveness(seen, 350, kTable);
  EXPECT_EQ(pendingOf(seen), (std::vector<int>{3, 4})) << "no change keeps them";
  seeLiveness(seen, 10, kTable);
  EXPECT_TRUE(pendingOf(seen).empty());
  SeenLiveness fresh;
  seeLiveness(fresh, 500, kTable);
  EXPECT_TRUE(pendingOf(fresh).empty()) << "a first draw starts with all collected";
}

TEST(LivenessBonus, KeysAtHandLeaveOutPendingAndSpentKeys) {
  SeenLiveness seen;
  seen.pending[3] = kTable[2];
  struct Case {
    double value;
    std::size_t markers;
    std::vector<ChestCount> chests;
    double keys;
  } cases[] = {
      {350, 4, {}, 4},                        // 1 + 1 + 2, the third pending
      {350, 2, {}, 2},                        // thresholds without a marker add nothing
      {350, 4, {{1, 99, 2}, {2, 10, 1}}, 0},  // 4 - 2 - 2
      {50, 4, {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keysAtHand(c.value, kTable, c.markers, seen, c.chests), c.keys) << c.value;
}

TEST(LivenessBonus, AChestShakesAndOpensByItsChecksInOrder) {
  struct Case {
    double keys;
    ChestCount chest;
    bool shakes;
    OpenCheck check;
  } cases[] = {
      {2, {2, 10, 9}, true, OpenCheck::Open},  // price at hand, one left
      {1, {2, 10, 9}, false, OpenCheck::NoKeys},
      {5, {2, 10, 10}, false, OpenCheck::LimitReached},
      {5, {2, 0, 0}, false, OpenCheck::CannotOpen},
      {0, {2, 0, 0}, false, OpenCheck::CannotOpen},  // the level comes first
      {0, {2, 5, 5}, false, OpenCheck::NoKeys},      // keys before the limit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chestShakes(c.keys, c.chest), c.shakes) << c.keys;
    EXPECT_EQ(openCheck(c.keys, c.chest), c.check) << c.keys;
  }
}

}  // namespace
