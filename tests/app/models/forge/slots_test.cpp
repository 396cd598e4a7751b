// The forge page's rules: slot states from the records, the speed-up
// price and the price of the next slot.

#include <gtest/gtest.h>

#include "app/models/forge/slots.hpp"
#include "tests/app/models/forge/forge_fixture.hpp"

namespace {

using forge::SlotState;
using forgetest::at;

class SlotsTest : public forgetest::ForgeFixture {
 protected:
  std::array<SlotState, 3> states() {
    const auto slots = forge::slotStates(data(), now_);
    return {slots[0].state, slots[1].state, slots[2].state};
  }
};

TEST_F(SlotsTest, EachSlotTakesItsStateFromTheRecords) {
  clock(at(0, 10));
  player(0);
  EXPECT_EQ(states(), (std::array{SlotState::Locked, SlotState::Locked, SlotState::Locked}));
  player(2);
  piece(1, 501, 0, at(0, 11), 1);
  piece(2, 502, 0, 0, 2);  // collected long ago: no longer in a slot
  EXPECT_EQ(states(), (std::array{SlotState::Forging, SlotState::Idle, SlotState::Locked}));
  piece(3, 502, 0, at(0, 10), 2);
  player(3);
  EXPECT_EQ(states(), (std::array{SlotState::Forging, SlotState::Completed, SlotState::Idle}))
      << "a piece whose end is now has finished";
  clock(at(0, 11));
  EXPECT_EQ(states()[0], SlotState::Completed) << "time alone completes a forge";
  EXPECT_EQ(forge::slotStates(data(), now_)[0].endTime, at(0, 11));
}

TEST_F(SlotsTest, TheSpeedUpIsFreeUpToTheFreeTimeThenCostsWholeUnits) {
  struct Case {
    double free, minutesAUnit, left;
    bool isFree;
    std::optional<double> gold;
  } cases[] = {
      {300, 10, 300, true, std::nullopt},  // exactly the free time
      {300, 10, 301, false, 1},            // one second more: one unit
      {300, 10, 3601, false, 6},           // 3301 s over: 5.5 units, rounded up
      {300, 10, 900, false, 1},
      {300, 10, 901, false, 2},
      {0, 1, 60, false, 1},
      {300, 0, 3601, false, std::nullopt},  // no minutes a unit: no price
  };
  for (const Case& c : cases) {
    forge::Tunables t;
    t.freeTime = c.free;
    t.speedForgeEquip = c.minutesAUnit;
    const auto p = forge::speedUpPrice(c.left, t);
    EXPECT_EQ(p.free, c.isFree) << c.left;
    EXPECT_EQ(p.gold, c.gold) << c.left;
  }
}

TEST_F(SlotsTest, EveryLockedSlotShowsThePriceOfTheNextOne) {
  forge::Tunables t;
  t.slotOpen = {{1, 100}, {2, 200}};
  EXPECT_EQ(forge::slotOpenPrice(t, 0), 100) << "three locked: slot 1's price";
  EXPECT_EQ(forge::slotOpenPrice(t, 1), 200);
  EXPECT_EQ(forge::slotOpenPrice(t, 2), std::nullopt) << "no entry for slot 3: no price";
}

}  // namespace
