// The prize wheel's rules (day-adjusted counters, chest bits and places,
// a spin's prize, the chase frame by frame), the gift-card exchange's date
// texts and running row, the gift-code checks, and the shipped wheel, gift
// and exchange tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/activity/bigwheelrules.hpp"
#include "app/models/activity/giftcardrules.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/app/models/activity/activity_fixture.hpp"

namespace {

using activity::WheelChase;

// Seconds, as clockAt takes the offset. kNoon2018 is 04:00 UTC, so the date tests hold only with
// this zone set.
constexpr std::int64_t kZone8 = 8 * 3600;
// 2018-03-28 12:00:00 in a zone of +8 h.
constexpr double kNoon2018 = 1522209600;

class WheelCardTest : public activitytest::ActivityFixture {};

TEST_F(WheelCardTest, CountersResetOnAnotherServerDayOnly) {
  clockAt(activitytest::kMidnight, kZone8);
  const double now = activitytest::kMidnight + 12 * 3600;
  struct Case {
    const char* what;
    double refresh;
    double free, left;
  } cases[] = {
      {"refreshed this morning", now - 3600, 0, 37},
      {"refreshed yesterday", now - 86400, 1, 100},
      {"never refreshed", 0, 1, 100},
  };
  for (const Case& c : cases) {
    // Stored are no free spin and 37 left; the fourth argument is the full count of a new day. On
    // the same server day the stored pair comes back. A refresh 24 hours ago falls on the day
    // before, and 0 counts as another day too, so both give one free spin and 100.
    const activity::WheelCounters n = activity::wheelCounters(0, 37, c.refresh, 100, now);
    EXPECT_EQ(n.free, c.free) << c.what;
    EXPECT_EQ(n.left, c.left) << c.what;
  }
}

// Chest n is claimed when bit n - 1 of the mask is set, so 0b101 means chests 1 and 3. Places
// scale with the spin count against the total: 80 + 600 * 150 / 300 = 380.
TEST(WheelChest, BitsPlacesAndBar) {
  EXPECT_TRUE(activity::chestClaimed(1 << 15, 16)) << "chest 16 uses bit 15";
  EXPECT_FALSE(activity::chestClaimed(1 << 15, 15));
  EXPECT_TRUE(activity::chestClaimed(0b101, 3));
  EXPECT_FALSE(activity::chestClaimed(0b101, 2));
  // All bits of -1 are set, so only the id can make these false: ids below 1, fractions and 60
  // name no chest.
  for (double odd : {0.0, -1.0, 1.5, 60.0}) EXPECT_FALSE(activity::chestClaimed(-1, odd)) << odd;
  EXPECT_FLOAT_EQ(activity::chestPlace(80, 600, 150, 300), 380);
  EXPECT_FLOAT_EQ(activity::chestPlace(80, 600, 300, 300), 680);
  EXPECT_FLOAT_EQ(activity::chestPlace(80, 600, 50, 0), 80) << "an empty chest file divides by nothing";
  EXPECT_DOUBLE_EQ(activity::barPercent(150, 300), 50);
  EXPECT_DOUBLE_EQ(activity::barPercent(301, 300), 100);
  EXPECT_DOUBLE_EQ(activity::barPercent(10, 0), 0);
}

// Only the last drop is looked at: {3, 12} gives 12, while {5, 15} gives none, as there is no
// going back to 5 when 15 is off the ring. Only whole numbers from 1 to 14 count.
TEST(WheelPrize, IsTheLastDropsSlotWhenItIsOnTheRing) {
  struct Case {
    const char* what;
    std::vector<double> posIds;
    std::optional<int> prize;
  } cases[] = {
      {"one drop", {7}, 7},
      {"two drops, the last names the prize", {3, 12}, 12},
      {"no drop", {}, std::nullopt},
      {"the first and last slots", {1, 14}, 14},
      {"a slot outside the ring", {15}, std::nullopt},
      {"slot 0", {0}, std::nullopt},
      {"a slot that is no whole number", {2.5}, std::nullopt},
      {"an earlier drop on the ring does not count", {5, 15}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<activity::SpinDrop> drops;
    for (double id : c.posIds) drops.push_back({.posId = id, .type = 1, .param = 1, .amount = 1});
    EXPECT_EQ(activity::spinPrize(drops), c.prize) << c.what;
  }
}

// The frames of a chase from start, the prize known from frame known on:
// the slot lit on each frame that steps, and the frame it rests on.
struct ChaseRun {
  std::vector<std::pair<int, int>> steps;  // frame, slot
  int restFrame = -1;
};
// The prize is set before the frame's call, so known = 0 gives it to the very first frame.
// restFrame stays -1 when the chase has not rested within 1000 frames, which ends the loop instead
// of hanging the test.
ChaseRun chase(int start, int prize, int known) {
  WheelChase c;
  c.index = start;
  ChaseRun run;
  for (int frame = 0; frame < 1000 && run.restFrame < 0; ++frame) {
    if (frame == known) c.prize = prize;
    const WheelChase::Frame f = c.frame();
    if (f.lit) run.steps.emplace_back(frame, *f.lit);
    if (f.rest) run.restFrame = frame;
  }
  return run;
}

TEST(WheelChaseRun, StepsEveryFourthFrameThenSlowsDownOntoThePrize) {
  // The reply at step 5 (frame 20): the free run of 25 steps, then the
  // approach three slots before the prize.
  const ChaseRun run = chase(3, 10, 20);
  ASSERT_GE(run.steps.size(), 4u);
  for (std::size_t i = 1; i < 26; ++i) {
    EXPECT_EQ(run.steps[i].first - run.steps[i - 1].first, 4) << "step " << i;
    // Slots wrap from 14 to 1: 13 % 14 + 1 = 14, then 14 % 14 + 1 = 1.
    EXPECT_EQ(run.steps[i].second, run.steps[i - 1].second % 14 + 1) << "step " << i;
  }
  const std::size_t n = run.steps.size();
  EXPECT_EQ(run.steps[n - 1].second, 10) << "rests on the prize";
  EXPECT_EQ(run.steps[n - 1].first, run.restFrame);
  // Counted from the end, since the number of steps depends on how far the prize is. The last four
  // slots are 7, 8, 9 and 10, with growing waits of 6, 9 and 14 frames between them.
  EXPECT_EQ(run.steps[n - 4].second, 7);
  EXPECT_EQ(run.steps[n - 3].first - run.steps[n - 4].first, 6) << "three before the prize";
  EXPECT_EQ(run.steps[n - 2].first - run.steps[n - 3].first, 9) << "two before";
  EXPECT_EQ(run.steps[n - 1].first - run.steps[n - 2].first, 14) << "one before";
  // The 14 lengths from 29 to 42 leave room for one lap: after the free run the light goes on
  // until it is three slots before the prize.
  EXPECT_GE(n, 29u);
  EXPECT_LE(n, 42u);
}

// Tries all 196 pairs with the prize known from frame 0, so an early reply must not cut the free
// run short. Low prizes cover the approach across the ring's end: for prize 2 the slots before it
// are 13, 14 and 1.
TEST(WheelChaseRun, EveryStartAndPrizeRestsOnThePrizeWithinTheStepBound) {
  for (int start = 1; start <= 14; ++start)
    for (int prize = 1; prize <= 14; ++prize) {
      const ChaseRun run = chase(start, prize, 0);
      ASSERT_GE(run.restFrame, 0) << start << " -> " << prize;
      EXPECT_EQ(run.steps.back().second, prize) << start << " -> " << prize;
      EXPECT_GE(run.steps.size(), 29u) << start << " -> " << prize;
      EXPECT_LE(run.steps.size(), 42u) << start << " -> " << prize;
    }
}

// At 4 frames a step the light makes about 100 steps before the reply, so the bound of 42 steps
// holds for early replies only.
TEST(WheelChaseRun, ALateReplyKeepsTheFreeRunGoing) {
  const ChaseRun run = chase(1, 4, 400);
  ASSERT_GE(run.restFrame, 400);
  // Ends at frame 400, as the waits may grow once the prize is known.
  for (std::size_t i = 1; i < run.steps.size() && run.steps[i].first <= 400; ++i)
    EXPECT_EQ(run.steps[i].first - run.steps[i - 1].first, 4) << "step " << i;
  EXPECT_EQ(run.steps.back().second, 4);
}

// Month, day and time may have one digit or two, but the slashes and the time part are required. A
// text stands for another moment in another zone, so the clock is set first.
TEST_F(WheelCardTest, DateTextsReadWithoutLeadingZerosInTheServerZone) {
  clockAt(activitytest::kMidnight, kZone8);
  struct Case {
    const char* text;
    std::optional<double> time;
  } cases[] = {
      {"2018/3/28 12:0:0", kNoon2018},
      {"2018/03/28 12:00:00", kNoon2018},
      {"2018/3/28 12:0:1", kNoon2018 + 1},
      {"2018-3-28 12:0:0", std::nullopt},
      {"2018/3/28", std::nullopt},
      {"2018/3/x 12:0:0", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(activity::TransTime(c.text), c.time) << '"' << c.text << '"';
  // 27 days before 28 March is 1 March, and the next value is one day earlier, so the pair crosses
  // the end of February.
  EXPECT_EQ(activity::TransDate(kNoon2018 - 27 * 86400), "18.03.01 12:00:00");
  EXPECT_EQ(activity::TransDate(1519790400), "18.02.28 12:00:00");
}

// Lets a test write the table as text: the reader hands back the same text whatever name it is
// asked for.
core::Value exchangeTable(const std::string& text) {
  return app::readRecord([&](std::string_view) { return std::optional<std::string>(text); }, "jingdongcard");
}

// A row runs from startDate to exchangeDate, both included; endDate does not end it, as row 3
// still runs at 300 with an endDate of 180. At 160 rows 3 and 7 both run and the lower id wins.
// Row 2 has a start that is no date, so it does not run even at 301, before its exchangeDate.
TEST_F(WheelCardTest, TheRunningExchangeIsTheLowestIdWhosePeriodHoldsNowInclusive) {
  clockAt(activitytest::kMidnight, kZone8);
  const core::Value table = exchangeTable(
      "{[7] = {startDate = 100, endDate = 150, exchangeDate = 200},"
      " [3] = {startDate = 150, endDate = 180, exchangeDate = 300},"
      " [1] = {startDate = \"2018/3/28 12:0:0\", endDate = 0, exchangeDate = \"2018/3/28 13:0:0\"},"
      " [2] = {startDate = \"soon\", endDate = 0, exchangeDate = 400}}");
  struct Case {
    double now;
    std::optional<double> id;
  } cases[] = {
      {99, std::nullopt},
      {100, 7},
      {160, 3},
      {200, 3},
      {300, 3},
      {301, std::nullopt},
      {kNoon2018, 1},
      {kNoon2018 + 3600, 1},
      {kNoon2018 + 3601, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<activity::ExchangeRow> row = activity::runningExchange(table, c.now);
    EXPECT_EQ(row ? std::optional<double>(row->id) : std::nullopt, c.id) << "at " << c.now;
  }
}

// A code needs 1 to kMaxCodeBytes bytes and no newline or zero byte. The limit counts bytes, not
// characters: in UTF-8 the three Chinese characters take nine.
TEST(GiftCode, TypedCodesAndGrantedIds) {
  EXPECT_TRUE(activity::sendableCode("Fb7kQ2mXa"));
  EXPECT_TRUE(activity::sendableCode("   ")) << "blanks only are sent as typed";
  EXPECT_TRUE(activity::sendableCode("兑换码"));
  EXPECT_FALSE(activity::sendableCode(""));
  EXPECT_FALSE(activity::sendableCode("ab\ncd"));
  // The length of 5 keeps the zero byte; without it the string would be just "ab", an ordinary
  // code.
  EXPECT_FALSE(activity::sendableCode(std::string("ab\0cd", 5)));
  EXPECT_FALSE(activity::sendableCode(std::string(activity::kMaxCodeBytes + 1, 'a')));
  EXPECT_TRUE(activity::sendableCode(std::string(activity::kMaxCodeBytes, 'a')));
  EXPECT_EQ(activity::giftFileId(1004), 1004);
  // An id must be a positive whole number; 1e300 is whole but far beyond what an integer holds.
  for (double bad : {0.0, -3.0, 2.5, 1e300}) EXPECT_FALSE(activity::giftFileId(bad)) << bad;
}

core::Value shipped(const std::string& name) { return app::readRecord(app::gameFileReader(), name); }

// Every item reward of a drop list names an item or an equipment record.
void expectItemsExist(const core::Value& drops, const std::string& where) {
  for (const core::Value& d : app::listRows(drops)) {
    if (app::numberField(d, "type") != 4) continue;
    const std::string id = core::formatNumber(app::numberField(d, "param"));
    EXPECT_TRUE(shipped("config/item/" + id).isTable() || shipped("config/equips/" + id).isTable())
        << where << ": item " << id;
  }
}

TEST(ShippedWheelTables, RingChestsBandsAndGifts) {
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
  const core::Value act = shipped("config/activity/bigwheel/bigwheelactivity").asTable().get(1.0);
  EXPECT_EQ(app::numberField(act, "wheelTimes"), 100);
  EXPECT_EQ(app::numberField(act, "wheelCost"), 30);
  for (int set = 1; set <= 4; ++set) {
    const std::string n = std::to_string(set);
    const core::Value ring = shipped("config/activity/bigwheel/bigwheelupreward/" + n);
    double weights = 0;
    for (double pos = 1; pos <= 14; ++pos) {
      const core::Value slot = ring.asTable().get(pos);
      EXPECT_EQ(app::numberField(slot, "posId"), pos) << "set " << set;
      EXPECT_EQ(app::numberField(slot, "gid"), set);
      EXPECT_EQ(app::numberField(slot, "type"), 1);
      weights += app::numberField(slot, "weight");
    }
    EXPECT_EQ(weights, 60) << "set " << set;
    const std::vector<core::Value> chests = app::listRows(shipped("config/activity/bigwheel/bigwheeldownreward/" + n));
    ASSERT_EQ(chests.size(), 4u);
    const double times[] = {50, 120, 200, 300};
    for (std::size_t i = 0; i < 4; ++i) {
      // Ids go on from set to set: set 1 has 1 to 4 and set 4 has 13 to 16, so each chest has its
      // own bit in the claimed mask, up to bit 15.
      EXPECT_EQ(app::numberField(chests[i], "id"), 4 * set - 3 + static_cast<double>(i));
      EXPECT_EQ(app::numberField(chests[i], "times"), times[i]);
      expectItemsExist(app::recordField(chests[i], "dropList"), "chest set " + n);
    }
    EXPECT_EQ(app::listRows(shipped("config/activity/bigwheel/bigwheelup/" + n)).size(), 2u);
  }
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 1004, 1005, 1006}) {
    const core::Value gift = shipped("config/activity/giftcode/" + std::to_string(id));
    EXPECT_EQ(app::numberField(gift, "id"), id);
    EXPECT_FALSE(app::listRows(app::recordField(gift, "dropList")).empty()) << id;
    // Gifts 1 to 8 must have no code and 1004 to 1006 must have one; the one comparison checks
    // both.
    EXPECT_EQ(app::textField(gift, "code").empty(), id < 1000) << id;
    expectItemsExist(app::recordField(gift, "dropList"), "gift " + std::to_string(id));
  }
  for (int day = 1; day <= 7; ++day)
    for (int k = 1; k <= 4; ++k) {
      // Four quests for each of seven days: day 1 has 1101 to 1104, day 7 has 1701 to 1704.
      const std::string id = std::to_string(1000 + 100 * day + k);
      const core::Value quest = shipped("config/tasks/" + id);
      EXPECT_TRUE(quest.isTable()) << "aim quest " << id;
      expectItemsExist(app::recordField(quest, "reward"), "aim quest " + id);
    }
}

}  // namespace
