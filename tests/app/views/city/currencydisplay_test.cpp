/*
 * Drives the logic behind the currency bar's numbers without a view: the test supplies the time,
 * the stored balances and a callback that records each drawn value. Amounts reach a slot in two
 * ways: fed in with Add, they run in over four frames; otherwise the slot catches up with the
 * stored balance after a short delay. Tagged locks hold back that catch-up until they are released
 * or run out, and so does a waiting request. The short text forms of amounts are tested on their
 * own.
 */
#include "app/views/city/currencydisplay.hpp"

#include <gtest/gtest.h>

#include <map>

#include "app/models/currency/currencymanager.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using city::CurrencyDisplay;

constexpr int kCoin = 2;
constexpr int kWood = 3;
constexpr float kFrame = 1.0f / 60;

class CurrencyDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.addSlot(kCoin, 100);
    d.addSlot(kWood, 50);
    stored = {{kCoin, 100}, {kWood, 50}};
  }
  // One frame after the catch-up delay has passed.
  void frame(bool waiting = false) {
    // Balances are read through the first callback and drawn values recorded through the second,
    // so a test can change the store between frames and compare the exact sequence drawn.
    d.step(
        kFrame, waiting, now, 1, [this](int t) { return stored[t]; },
        [this](const CurrencyDisplay::Slot& s) { drawn[s.type].push_back(s.value); });
  }
  void settle(bool waiting = false) {
    // Ten frames are enough for the four steps of a fed amount as well as for the catch-up.
    for (int i = 0; i < 10; ++i) frame(waiting);
  }
  double shown(int type) { return d.slot(type)->value; }

  CurrencyDisplay d;
  std::map<int, double> stored;
  std::map<int, std::vector<double>> drawn;
  double now = 1000.4;
};

TEST(CurrencyShortForm, TruncatesToTheShortForms) {
  // The forms cut off and do not round: 19999 is 19.9K, not 20.0K, and 999999 stays at 999.9K
  // instead of turning into 1.00M.
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0"},           {9999, "9999"},     {10000, "10.0K"},   {19999, "19.9K"},
               {999999, "999.9K"}, {1000000, "1.00M"}, {1999999, "1.99M"}, {10000000, "10.0M"}};
  for (const Case& c : cases) EXPECT_EQ(currency::CurrencyManager::GetCurrencyString(c.value), c.text) << c.value;
}

TEST_F(CurrencyDisplayTest, AFedAmountRunsThroughItsQuartersOneAFrame) {
  // The first three steps add a quarter without its fraction and the last one lands on the sum.
  // For 10 that is 2, 2, 2 and then 4; for 3 the quarter is 0, so everything comes in the last
  // step.
  struct Case {
    double value;
    std::vector<double> steps;
  } cases[] = {{10, {102, 104, 106, 110}}, {3, {100, 100, 100, 103}}, {-8, {98, 96, 94, 92}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    d = CurrencyDisplay();
    d.addSlot(kCoin, 100);
    drawn.clear();
    // The stored balance stays at 100, so without the lock the catch-up would pull the fed amount
    // back and add further values to the record.
    d.Lock(kCoin, "fly", 3, now);
    d.Add(kCoin, c.value);
    settle();
    EXPECT_EQ(drawn[kCoin], c.steps);
  }
}

TEST_F(CurrencyDisplayTest, NothingMovesBeforeTheDelayOrWhileARequestWaits) {
  stored[kCoin] = 500;
  d.markDirty();
  d.step(
      0.04f, false, now, 1, [this](int t) { return stored[t]; }, [](const CurrencyDisplay::Slot&) {});
  EXPECT_EQ(shown(kCoin), 100) << "0.04 s is inside the delay";
  frame(true);
  frame(true);
  EXPECT_EQ(shown(kCoin), 100) << "a waiting request holds the catch-up";
  frame();
  EXPECT_EQ(shown(kCoin), 500);
  // The mark is cleared once the slot has caught up.
  EXPECT_FALSE(d.dirty());
}

TEST_F(CurrencyDisplayTest, ALockHoldsThroughItsLastSecondAndIsDroppedAfter) {
  now = 1000;  // second T
  d.Lock(kCoin, "AnimationUtil", 3, now);
  stored[kCoin] = 900;
  // Locked at second 1000 for 3, the slot still holds at 1003.9 and gives way at 1004: the expiry
  // goes by whole seconds, and the last one counts in full.
  for (double t : {1000.0, 1001.5, 1003.0, 1003.9}) {
    now = t;
    settle();
    EXPECT_EQ(shown(kCoin), 100) << "held at " << t;
    EXPECT_EQ(shown(kWood), 50);
  }
  now = 1004;
  settle();
  EXPECT_EQ(shown(kCoin), 900);
  EXPECT_TRUE(testsupport::loggedInfo("currency 2 tag AnimationUtil lock long time, reset"));
}

TEST_F(CurrencyDisplayTest, TagsHoldTogetherAndKeepTheirLaterExpiry) {
  d.Lock(kCoin, "UICityMainBuilding", 0xffffff, now);
  d.Lock(kCoin, "UICityResPoint", 0xffffff, now);
  // Taken alone this lock would end at about 1002, before the time checked below; it must not
  // shorten the longer one already held under the same tag.
  d.Lock(kCoin, "UICityResPoint", 2, now);
  stored[kCoin] = 300;
  now += 10;
  settle();
  EXPECT_EQ(shown(kCoin), 100) << "the shorter relock kept the later expiry";
  d.Unlock(kCoin, "UICityMainBuilding");
  settle();
  EXPECT_EQ(shown(kCoin), 100) << "one tag still holds";
  // Releasing a tag that holds nothing must not touch the lock that is left.
  d.Unlock(kCoin, "nobody");
  d.Unlock(kCoin, "UICityResPoint");
  settle();
  EXPECT_EQ(shown(kCoin), 300);
  // Neither call may create a slot for a currency that was not added.
  d.Add(99, 5);
  d.Lock(99, "x", 1, now);
  EXPECT_FALSE(d.has(99)) << "a currency without a slot is ignored";
}

}  // namespace
