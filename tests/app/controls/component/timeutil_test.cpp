/*
 * Exercises TimeUtil: count-downs written into labels, time texts, and dates in the server's time
 * zone. The count-down tests step the director; in the frame where the clock shows a new second
 * the label gets its text and the callbacks run. The clock is the fixtures' own: a device clock
 * read from now, then the server clock once a time message has arrived. Clocks, director and
 * singletons are shared by the process, so the fixtures reset them around a test. The time texts
 * take their seconds as an argument and need no fixture.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/counting_new.hpp"
#include "tests/support/errors.hpp"

namespace {

using app::TimeUtil;
using engine::Node;

// Count-downs on the device clock (the server clock before its first
// message), stepped frame by frame with the clock moving along.
class CountDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    app::ViewUtil::ResetCalls();
    app::SyncTimer::resetState();
    // The clock reads now through this, so changing now moves the time; TearDown must remove it
    // before the fixture is gone.
    engine::setDeviceClock([this] { return now; });
    scene_ = Node::create();
    engine::Director::instance().runWithScene(scene_);
    label = engine::ui::Text::create("{1}");
    scene_->addChild(label);
  }
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    engine::Director::instance().reset();
    engine::setDeviceClock(nullptr);
    app::SyncTimer::resetState();
  }
  // Frames of dt; the clock follows whole seconds of them.
  void frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) {
      elapsed_ += dt;
      // The clock moves before the step, so the frame that completes a second already sees it.
      // 0.25 has an exact binary value, so four default frames make one second; a rest stays in
      // elapsed_ for the next call.
      while (elapsed_ >= 1) {
        elapsed_ -= 1;
        ++now;
      }
      engine::Director::instance().step(dt);
    }
  }
  std::string shown() const { return label->getString(); }

  std::int64_t now = 1000;
  core::Ref<engine::ui::Text> label;
  core::Ref<Node> scene_;

 private:
  double elapsed_ = 0;
};

TEST_F(CountDownTest, AnEndAlreadyPastWritesZeroAndEndsBeforeReturning) {
  int ended = 0;
  // The clock is at 1000 and the end at 990, so -10 s left shows as zero, and the end callback
  // runs inside this call.
  TimeUtil::SetTimeCountDown(*label, {}, 990.0, [&] { ++ended; });
  EXPECT_EQ(shown(), "00:00:00");
  EXPECT_EQ(ended, 1);
  frames(20);
  EXPECT_EQ(ended, 1) << "the end callback runs once";
  EXPECT_EQ(shown(), "00:00:00");
}

TEST_F(CountDownTest, RefreshesInTheFrameTheClockReachesANewSecond) {
  std::vector<std::int64_t> seen;
  TimeUtil::SetTimeCountDown(*label, std::string("%ss"), 1010.0, {}, [&](std::int64_t r) { seen.push_back(r); });
  EXPECT_EQ(seen, std::vector<std::int64_t>{10}) << "the first refresh comes at once";
  frames(3);
  EXPECT_EQ(seen.size(), 1u) << "the same second: nothing to redraw";
  frames(1);  // the clock's next second
  EXPECT_EQ(seen, (std::vector<std::int64_t>{10, 9}));
  EXPECT_EQ(shown(), "9");
  frames(3);
  EXPECT_EQ(seen.size(), 2u);
  frames(1);
  EXPECT_EQ(seen.size(), 3u);
  // Jumps from 1002 to 1007, so 1010 - 1007 = 3 is next; a refresh follows the clock's second, not
  // the frame time added up.
  now += 5;  // the clock set forward: the next frame shows it
  frames(1, 0.01f);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{10, 9, 8, 3}));
}

TEST_F(CountDownTest, SettingARunningCountDownShowsAtTheNextRefresh) {
  TimeUtil::SetTimeCountDown(*label, {}, 1100.0);
  EXPECT_EQ(shown(), "00:01:40");
  // The end changes at once, the text does not: five frames later the clock is at 1001 and 199 s
  // give 00:03:19.
  TimeUtil::SetTimeCountDown(*label, {}, 1200.0);
  EXPECT_EQ(shown(), "00:01:40") << "the old text until the next refresh";
  frames(5);
  EXPECT_EQ(shown(), "00:03:19");

  TimeUtil::StopTimeCountDown(*label);
  EXPECT_FALSE(TimeUtil::IsCountingDown(*label));
  frames(10);
  EXPECT_EQ(shown(), "00:03:19") << "a stopped label keeps its text";
  // The clock ran on during the stop, 15 frames in all to 1003: 1300 - 1003 = 297 s, or 00:04:57.
  TimeUtil::SetTimeCountDown(*label, {}, 1300.0);
  EXPECT_EQ(shown(), "00:04:57") << "after a stop it redraws at once";
}

// A second that shows the values the label has makes no text (nothing is
// allocated); a label written over meanwhile gets the count-down's text
// at the next refresh.
TEST_F(CountDownTest, ASecondShowingTheSameValuesMakesNoText) {
  struct Case {
    const char* what;
    TimeUtil::Format format;
    double endsIn;
    std::string want;
  };
  const Case cases[] = {
      {"a finished count-down's zeros", {}, -10, "00:00:00"},
      {"minutes without seconds", std::string("%.2mm min"), 630, "10 min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = engine::ui::Text::create("{1}");
    scene_->addChild(n);
    // Relative to now, which an earlier case has moved on. From 630 s the four seconds below end
    // at 626, so the minutes stay at 10.
    TimeUtil::SetTimeCountDown(*n, c.format, static_cast<double>(now) + c.endsIn);
    frames(4);
    const long long before = testsupport::allocations();
    frames(8);
    EXPECT_EQ(testsupport::allocations() - before, 0) << "two seconds showing the same";
    EXPECT_EQ(n->getString(), c.want);
    // Comparing the values alone would leave this text standing; the refresh has to look at what
    // the label holds too.
    n->setString("--");
    frames(4);
    EXPECT_EQ(n->getString(), c.want);
    n->removeFromParent();
  }
}

TEST_F(CountDownTest, UpdateCallbackAfterZeroDependsOnTheEndCallback) {
  struct Case {
    const char* what;
    bool withEnd;
    std::vector<std::int64_t> want;
  };
  const Case cases[] = {
      {"with an end callback: not on the zero refresh nor later", true, {2, 1}},
      {"without: 0 on every refresh from then on", false, {2, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = engine::ui::Text::create("{1}");
    scene_->addChild(n);
    std::vector<std::int64_t> seen;
    int ended = 0;
    TimeUtil::EndFunc end;
    if (c.withEnd) end = [&] { ++ended; };
    TimeUtil::SetTimeCountDown(*n, {}, static_cast<double>(now + 2), end, [&](std::int64_t r) { seen.push_back(r); });
    // 20 frames are five seconds: after the 2 at once come 1, 0, 0, 0, 0 without an end callback.
    frames(20);
    EXPECT_EQ(seen, c.want);
    EXPECT_EQ(ended, c.withEnd ? 1 : 0);
    EXPECT_EQ(n->getString(), "00:00:00");
    n->removeFromParent();
  }
}

TEST_F(CountDownTest, EndCallbackThatSetsANewCountDownGetsItsUpdateAtOnce) {
  std::vector<std::int64_t> second;
  TimeUtil::SetTimeCountDown(*label, {}, 1001.0, [&] {
    // At 1001 this end is already reached, so the new count-down starts at 0. It has no end
    // callback, so the 0 goes to its update callback, once, as five frames hold a single new
    // second.
    TimeUtil::SetTimeCountDown(*label, {}, 1001.0, {}, [&](std::int64_t r) { second.push_back(r); });
  });
  EXPECT_TRUE(second.empty());
  frames(5);
  EXPECT_EQ(second, std::vector<std::int64_t>{0}) << "called with 0 on the same refresh";
}

TEST_F(CountDownTest, OnlyTextLabelsGetText) {
  auto bar = Node::create();
  scene_->addChild(bar);
  std::vector<std::int64_t> seen;
  // A node that is no text label still gets its callbacks: 3 at once, and 2 after the one second
  // in five frames.
  TimeUtil::SetTimeCountDown(*bar, {}, 1003.0, {}, [&](std::int64_t r) { seen.push_back(r); });
  frames(5);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{3, 2}));

  auto fixed = engine::ui::Text::create("ready");
  scene_->addChild(fixed);
  TimeUtil::SetTimeCountDown(*fixed, {}, 1010.0);
  EXPECT_EQ(fixed->getString(), "ready") << "a first text without {1} never shows the time";
}

TEST_F(CountDownTest, FormatFunctionAndParking) {
  TimeUtil::SetTimeCountDown(
      *label, [](std::int64_t r) { return "left " + std::to_string(r); }, 1005.0);
  EXPECT_EQ(shown(), "left 5");
  // Without the stop the next call would only show at the next refresh.
  TimeUtil::StopTimeCountDown(*label);
  TimeUtil::SetTimeCountDown(*label, std::string(), 1005.0);
  EXPECT_EQ(shown(), "") << "an empty format is no default";
  TimeUtil::StopTimeCountDown(*label);
  TimeUtil::SetTimeCountDown(
      *label, [](std::int64_t r) { return "left " + std::to_string(r); }, 1005.0);
  int calls = 0;
  // No end time parks the count-down: it still counts as running, but neither redraws nor calls
  // back. The ten seconds of frames below pass the old end 1005 as well.
  TimeUtil::SetTimeCountDown(
      *label, {}, std::nullopt, [&] { ++calls; }, [&](std::int64_t) { ++calls; });
  frames(40);
  EXPECT_EQ(shown(), "left 5") << "a parked label keeps its text";
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(TimeUtil::IsCountingDown(*label));
}

TEST_F(CountDownTest, LeavingTheSceneSuspendsAndComingBackRestartsNextFrame) {
  int ended = 0;
  std::vector<std::int64_t> seen;
  TimeUtil::SetTimeCountDown(
      *label, {}, 1004.0, [&] { ++ended; }, [&](std::int64_t r) { seen.push_back(r); });
  // Without cleanup, so the count-down is suspended and keeps its end time and callbacks.
  label->removeFromParent(false);
  EXPECT_FALSE(TimeUtil::IsCountingDown(*label));
  frames(40);  // ten seconds away: the end passed meanwhile
  EXPECT_EQ(seen, std::vector<std::int64_t>{4});
  EXPECT_EQ(ended, 0);

  scene_->addChild(label);
  EXPECT_EQ(ended, 0) << "not within the enter itself";
  // The clock is at 1010 and the end at 1004; the restart waits for a frame, so the end callback
  // does not run while addChild is still at work.
  frames(1);
  EXPECT_EQ(ended, 1) << "the end fires right after the return";
  EXPECT_EQ(shown(), "00:00:00");

  // After a stop, leaving and coming back starts nothing.
  TimeUtil::SetTimeCountDown(*label, {}, static_cast<double>(now + 100));
  TimeUtil::StopTimeCountDown(*label);
  label->removeFromParent(false);
  scene_->addChild(label);
  frames(2);
  EXPECT_FALSE(TimeUtil::IsCountingDown(*label));
}

TEST_F(CountDownTest, ACleanedUpLabelIsNotRestarted) {
  TimeUtil::SetTimeCountDown(*label, {}, 1100.0);
  label->removeFromParent(false);
  // Coming back asks for a restart in the next frame; the cleanup below must cancel it, though the
  // label member keeps the node alive.
  scene_->addChild(label);
  label->removeFromParent(true);  // cleaned up before the next frame
  frames(2);
  EXPECT_FALSE(TimeUtil::IsCountingDown(*label));
}

// The label is held by view and its callbacks hold view, a ring that would keep both alive; the
// cleanup breaks it by dropping the callbacks.
TEST_F(CountDownTest, ACleanedUpLabelLetsGoOfCallbacksHoldingItsView) {
  auto view = Node::create();
  scene_->addChild(view);
  auto own = engine::ui::Text::create("{1}");
  view->addChild(own);
  const auto before = view->referenceCount();
  TimeUtil::SetTimeCountDown(
      *own, {}, 1100.0, [view] {}, [view](std::int64_t) {});
  EXPECT_EQ(view->referenceCount(), before + 2);
  view->removeFromParent();
  EXPECT_EQ(view->referenceCount(), before - 1) << "only the scene's reference went besides the callbacks'";
}

// Count-downs on the server clock, which the frames themselves advance, at
// 60 frames a second; the device clock follows the frames.
class ServerClockCountDown : public CountDownTest {
 protected:
  static constexpr std::int64_t kServerNow = 1798329600;
  static constexpr float kFrame = 1.0f / 60;
  void TearDown() override {
    CountDownTest::TearDown();
    app::setServerTimeSource(nullptr);
  }
  void step() {
    ++frame_;
    // Whole seconds from the frame count, with no rounding to add up: frame 59 is still 1000,
    // frame 60 is 1001.
    now = 1000 + frame_ / 60;
    engine::Director::instance().step(kFrame);
  }
  static std::int64_t serverSecond() { return app::SyncTimer::GetServerTime().first; }

  testsupport::Wire wire;

 private:
  // Not reset by SetUp, so the device clock runs on when the test below sets up again.
  std::int64_t frame_ = 0;
};

TEST_F(ServerClockCountDown, ShowsEachSecondInTheFrameTheClockReachesIt) {
  // The fatigue hint's reading: the seconds to the next point of R seconds.
  constexpr std::int64_t R = 30;
  // Rounds left up to whole points and returns what is left of the nearest one: 60 gives 2 points
  // and 60 - 30 = 30, 59 gives 2 and 29, 30 gives 1 and 30.
  const auto toNextPoint = [](std::int64_t left) {
    const std::int64_t points = (left + R - 1) / R;
    return std::to_string(points > 0 ? left - (points - 1) * R : 0);
  };
  for (const bool beforeFirstMessage : {false, true}) {
    SCOPED_TRACE(beforeFirstMessage ? "set before the clock's first message" : "set on the server clock");
    const double end = static_cast<double>(kServerNow + 2 * R);
    // Here the time left is counted on the device clock near 1000 and is far too long until the
    // message switches clocks.
    if (beforeFirstMessage) TimeUtil::SetTimeCountDown(*label, toNextPoint, end);
    wire.serverClockAt(kServerNow);
    if (!beforeFirstMessage) {
      TimeUtil::SetTimeCountDown(*label, toNextPoint, end);
    } else {
      // A running label changes at a refresh, so this order needs one frame, which frames counts
      // in below.
      step();
    }
    EXPECT_EQ(shown(), std::to_string(R)) << "with exactly 2R left a whole point is still to go";
    const std::int64_t start = serverSecond();
    int frames = beforeFirstMessage ? 1 : 0;
    while (serverSecond() == start && frames < 120) {
      step();
      ++frames;
      if (serverSecond() == start) {
        ASSERT_EQ(shown(), std::to_string(R)) << "frame " << frames;
      }
    }
    EXPECT_EQ(frames, 60) << "one second of frames";
    EXPECT_EQ(shown(), std::to_string(R - 1)) << "in the frame the clock reached the next second";

    // Ten minutes on: after every frame the label holds the second the
    // clock shows, so no second stays late and none is skipped.
    std::vector<std::int64_t> seen;
    // 700 s is longer than the 600 s stepped, so zero is not reached.
    const std::int64_t end2 = serverSecond() + 700;
    TimeUtil::SetTimeCountDown(*label, {}, static_cast<double>(end2), {}, [&](std::int64_t r) { seen.push_back(r); });
    for (int i = 0; i < 600 * 60; ++i) {
      step();
      // Empty until the first refresh, because the count-down was already running when it was set.
      if (!seen.empty()) {
        ASSERT_EQ(seen.back(), end2 - serverSecond()) << "frame " << i;
      }
    }
    ASSERT_EQ(seen.size(), 600u) << "one refresh a second";
    for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_EQ(seen[i], seen[i - 1] - 1) << i;
    // The next case starts from a clock that has had no message.
    TearDown();
    // Also gives the final TearDown of this test a matching SetUp. The label and scene are new
    // from here.
    SetUp();
  }
}

// ---- time texts ----

TEST(TimeTexts, FormatTime) {
  struct Case {
    const char* format;
    double seconds;
    const char* want;
  };
  // Without hh the minutes take in the hours: 3723 / 60 = 62, rest 3. Negative times count as 0
  // and fractions are cut off, so 59.9 shows 59. A field that gets no value stays in the text.
  const Case cases[] = {
      {"%.2hh:%.2mm:%.2ss", 3723, "01:02:03"},
      {"%.2hh:%.2mm:%.2ss", 90061, "25:01:01"},  // the day folded into the hours
      {"%.2mm : %.2ss", 3723, "62 : 03"},
      {"%ss", 3723, "3"},        // seconds alone: modulo 60
      {"%ss-%hh", 3723, "1-3"},  // values go hours, minutes, seconds
      {"%.2hh:%.2mm:%.2ss", -5, "00:00:00"},
      {"%.2hh:%.2mm:%.2ss", 59.9, "00:00:59"},
      {"%5.3hh|%-3ss|%+mm", 3723, "  001|2  |+3"},  // in the order hh, mm, ss
      {"%s %hh", 7200, "%s 2"},                     // no value for %s: as written
      {"%n%hh", 3600, "%n1"},
      {"100%% %hh", 3600, "100% 1"},
      {"%d %hh", 3600, "1 %d"},     // a field without value stays
      {"%ld %hh", 3600, "%ld 1"},   // length modifiers are no field
      {"%9999hh", 3600, "%9999d"},  // too wide: as written
      {"%", 10, "%"},
      {"no fields", 10, "no fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(TimeUtil::FormatTime(c.format, c.seconds), c.want);
  }
  // The hours stand for 9e15 s, the limit; converting 1e300 to a 64-bit integer unclamped would be
  // undefined.
  EXPECT_EQ(TimeUtil::FormatTime(TimeUtil::kDefaultFormat, 1e300), "2500000000000:00:00") << "clamped, not overflowed";
}

TEST(TimeTexts, DescTime) {
  const std::string h = "\xE6\x97\xB6", m = "\xE5\x88\x86", s = "\xE7\xA7\x92", d = "\xE5\xA4\xA9";
  struct Case {
    const char* format;
    double seconds;
    bool trim;
    std::optional<int> maxUnits;
    TimeUtil::UnitTexts units;
    std::string want;
  };
  // Leading zero units are skipped, and the last unit of the format remains when the whole is 0.
  // trim also drops zeros in between, and maxUnits counts what is left after that: 3605 s with 2
  // units gives hour and minute untrimmed, hour and second trimmed.
  const Case cases[] = {
      {"hhmmss", 3605, false, {}, {}, "1" + h + "0" + m + "5" + s},
      {"hhmmss", 3605, true, {}, {}, "1" + h + "5" + s},
      {"hhmmss", 3605, false, 2, {}, "1" + h + "0" + m},
      {"hhmmss", 3605, true, 2, {}, "1" + h + "5" + s},
      {"hhmmss", 59, false, {}, {}, "59" + s},
      {"hhmmss", 0, true, 2, {}, "0" + s},
      {"ddhhmm", 30, false, {}, {}, "0" + m},
      {"ddhhmm", 90061, false, {}, {}, "1" + d + "1" + h + "1" + m},
      {"hhmmss", 125, false, 1, {{"hh", "h"}, {"mm", "m"}, {"ss", "s"}}, "2m"},
      {"ss", 125, false, {}, {}, "5" + s},
      {"no tags", 125, false, {}, {}, ""},
      {"hh : mm", 3660, false, {}, {{"hh", "h"}, {"mm", "m"}}, "1h : 1m"},
      {"mm", 125, false, {}, {{"mm", "ss"}}, "2ss"},  // a unit word is not read as a tag
      {"hhmmss", -3, false, {}, {}, "0" + s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.seconds));
    EXPECT_EQ(TimeUtil::DescTime(c.format, c.seconds, c.trim, c.maxUnits, c.units), c.want);
  }
}

// DescTimeShown tells the texts DescTime makes apart: over the first hour
// and the hour past a day, two neighbours' texts differ exactly when their
// shown units do.
TEST(TimeTexts, DescTimeShownChangesWithTheText) {
  struct Case {
    const char* format;
    bool trim;
    std::optional<int> maxUnits;
  };
  const Case cases[] = {
      {"ddhhmmss", true, 2}, {"ddhhmmss", false, 2}, {"hhmmss", true, {}}, {"mm:ss", false, 1}, {"ddhh", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    int changes = 0;
    // The second range starts 60 s before a full day, so it crosses both 86400 and 90000, where
    // day and hour change.
    for (double from : {0.0, 86400.0 - 60})
      for (double s = from; s < from + 3700; ++s) {
        const bool texts = TimeUtil::DescTime(c.format, s, c.trim, c.maxUnits) !=
                           TimeUtil::DescTime(c.format, s + 1, c.trim, c.maxUnits);
        const bool shown = !(TimeUtil::DescTimeShown(c.format, s, c.trim, c.maxUnits) ==
                             TimeUtil::DescTimeShown(c.format, s + 1, c.trim, c.maxUnits));
        ASSERT_EQ(shown, texts) << s << " seconds";
        changes += texts;
      }
    EXPECT_GT(changes, 0);
  }
  // 86459 s are 1 day, 0 hours, 0 minutes, 59 s; trimmed zeros give -1, which marks a unit not
  // shown.
  EXPECT_EQ(TimeUtil::DescTimeShown("ddhhmmss", 86400 + 59, true, 2).values,
            (std::array<std::int64_t, 4>{1, -1, -1, 59}));
}

// Dates in the server's zone, set by the server's first time message.
class ServerDates : public ::testing::Test {
 protected:
  // Install and Init come after the reset, so that SyncTimer takes the time message zone() sends.
  void SetUp() override {
    testsupport::resetAppSingletons();
    app::SyncTimer::resetState();
    app::SyncTimer::Install();
    app::SyncTimer::Init();
  }
  void TearDown() override {
    app::SyncTimer::resetState();
    engine::Director::instance().reset();
    app::setServerTimeSource(nullptr);
  }
  // offset is in seconds east of UTC, 28800 for UTC+8. The message carries the server time first
  // and then the offset, and may be sent again to change the zone within a test.
  void zone(std::int64_t offset) {
    auto msg = native::QelNetMsg::create();
    msg->WriteType(native::MSG_TAG::Base_TimeSync);
    msg->WriteLLong(1798329600);
    msg->WriteLLong(offset);
    wire_.serverSends(msg);
  }
  testsupport::Wire wire_;
};

TEST_F(ServerDates, DaysAroundMidnightInTwoZones) {
  // 2026-12-27 00:00:00 UTC.
  constexpr double kUtcMidnight = 1798329600;
  struct Case {
    std::int64_t zone;
    double time;
    std::int64_t year, month, day;
    double sinceMidnight, nextDay;
  };
  // The day is found by rounding down in local time, also below zero: -0.5 - 18000 = -18000.5 lies
  // in the day from -86400, 68399.5 s after its start, and the next local midnight is 18000 UTC.
  const Case cases[] = {
      {0, kUtcMidnight - 1, 2026, 12, 26, 86399, kUtcMidnight},
      {0, kUtcMidnight, 2026, 12, 27, 0, kUtcMidnight + 86400},
      {0, kUtcMidnight + 0.5, 2026, 12, 27, 0.5, kUtcMidnight + 86400},
      // UTC+8: local midnight is 16:00 UTC of the day before.
      {28800, kUtcMidnight - 28800 - 1, 2026, 12, 26, 86399, kUtcMidnight - 28800},
      {28800, kUtcMidnight - 28800, 2026, 12, 27, 0, kUtcMidnight - 28800 + 86400},
      {28800, kUtcMidnight, 2026, 12, 27, 28800, kUtcMidnight - 28800 + 86400},
      // The last day of the year, over midnight into the next.
      {28800, kUtcMidnight + 4 * 86400 + 57600 - 1, 2026, 12, 31, 86399, kUtcMidnight + 4 * 86400 + 57600},
      {28800, kUtcMidnight + 4 * 86400 + 57600, 2027, 1, 1, 0, kUtcMidnight + 5 * 86400 + 57600},
      // UTC-5, half a second before 1970: the day before, its midnight 19:00 UTC.
      {-18000, -0.5, 1969, 12, 31, 68399.5, 18000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.zone) + " " + std::to_string(c.time));
    zone(c.zone);
    const TimeUtil::YMDT ymdt = TimeUtil::GetYMDT(c.time);
    EXPECT_EQ(ymdt.year, c.year);
    EXPECT_EQ(ymdt.month, c.month);
    EXPECT_EQ(ymdt.day, c.day);
    EXPECT_EQ(ymdt.secondsSinceMidnight, c.sinceMidnight);
    EXPECT_EQ(TimeUtil::GetNextDayTime(c.time), c.nextDay);
  }
}

TEST_F(ServerDates, ModuleOperationsByName) {
  app::registerTimeUtil();
  const auto* loader = app::ServiceCatalog::instance().find("component", "timeUtil");
  ASSERT_NE(loader, nullptr);
  core::Value m = (*loader)();
  ASSERT_TRUE(m.isHost());
  const core::Value fmt[] = {core::Value("%.2mm:%.2ss"), core::Value(125.0)};
  EXPECT_EQ(core::toDisplayText(m.asHost().call("FormatTime", core::Args(fmt, 2))), "02:05");
  zone(0);
  const core::Value t[] = {core::Value(1798329600.0 + 61)};
  const core::Value ymdt = m.asHost().call("GetYMDT", core::Args(t, 1));
  ASSERT_TRUE(ymdt.isTable());
  // The table is a list of year, month, day and seconds since midnight, so key 3 is the day and
  // key 4 the 61 s added above.
  EXPECT_EQ(ymdt.asTable().get(3.0).numberOr(0), 27);
  EXPECT_EQ(ymdt.asTable().get(4.0).numberOr(0), 61);

  // Bad arguments from data are named.
  auto label = engine::ui::Text::create("{1}");
  // The empty second value stands for the default format, so the error names the third argument.
  const core::Value soon[] = {core::Value(core::Ref<Node>(label)), core::Value(), core::Value("soon")};
  EXPECT_EQ(testsupport::errorOf([&] { m.asHost().call("SetTimeCountDown", core::Args(soon, 3)); }),
            "bad argument #3 to 'SetTimeCountDown' (number expected, got string)");
  const core::Value table[] = {core::Value(core::Ref<Node>(label)), core::Value(core::Table::make())};
  EXPECT_EQ(testsupport::errorOf([&] { m.asHost().call("SetTimeCountDown", core::Args(table, 2)); }),
            "bad argument #2 to 'SetTimeCountDown' (string or function expected, got table)");
  // A string holding digits is not turned into a number.
  const core::Value text[] = {core::Value("%ss"), core::Value("5")};
  EXPECT_EQ(testsupport::errorOf([&] { m.asHost().call("FormatTime", core::Args(text, 2)); }),
            "bad argument #2 to 'FormatTime' (number expected, got string)");
}

}  // namespace
