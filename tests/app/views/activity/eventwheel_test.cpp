// The prize wheel page and its chest popup: the tab and dot windows, the
// day-adjusted counters, the ring by posId, the chests along the bar, the
// single spin's chase on stepped frames to the slot the server named and
// every way it ends (the prize shown, a tap, a refusal, an empty or
// unplaced reply, the time limit), ten spins, chest claims, the day
// change, and pictures of the wheel mid-chase and of the chest popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/views/activity/uiactivitybigwheel.hpp"
#include "app/views/activity/uichest.hpp"
#include "core/format.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/activity/eventpages_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/undated_lines.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using activity::UIActivityBigWheel;
using activity::UIChest;
using core::Value;
namespace tag = native::MSG_TAG;

// Ten in the morning would not do here: noon of 10 March leaves a full day on each side inside the
// default window (9 March 12:00 to 11 March 12:00) and exactly 12:00:00 to midnight for the free
// spin's count-down.
constexpr double kNoon = activityviewtest::kNoon;

// One server record of the wheel. The defaults describe a quiet page: the window is open, the
// record was refreshed today, the free spin is gone and no chest is reached, so the dot is off and
// each test names only the fields it changes.
struct Wheel {
  double group = 1;
  double begin = kNoon - 86400, end = kNoon + 86400;
  // An hour before noon is still the same day. A value a whole day back, such as kNoon - 86400,
  // makes the page treat the counters as yesterday's.
  double refresh = kNoon - 3600;
  // todaytimes is 1 while the free spin is waiting and 0 when a spin must be paid for; times is
  // the number of spins left today. Chest i is claimed when bit i - 1 of bits is set, so chest 3
  // is 1 << 2.
  double todaytimes = 0, times = 50, sum = 0, bits = 0;
};

// Drives the page through a settable clock, a fixed start slot and replies written by hand.
// spinReply is public because the case tables call it from lambdas through an EventWheelTest
// reference, where a protected member of the base could not be reached from a test's derived
// class.
class EventWheelTest : public activityviewtest::EventPageFixture {
 public:
  // A spin reply: count, then (posId, type, param, amount) each.
  void spinReply(std::vector<double> numbers) {
    // The type goes first, then the numbers in the order given. Nothing checks that the count fits
    // the drops, so {0} is a valid reply without a drop, and {1, 7, 1, 1, 45} is one drop at slot
    // 7 of type 1, param 1, amount 45.
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::Activity_BigWheel_ReqWheel);
    for (double n : numbers) m->WriteNumber(n);
    wire->serverSends(m);
  }

 protected:
  void SetUp() override {
    EventPageFixture::SetUp();
    now = kNoon;
    // The clock reads the member at each call, so a test moves time by assigning now. Stepping
    // frames does not advance it.
    engine::setDeviceClock([this] { return static_cast<std::int64_t>(now); });
    // A fixed start makes the chase repeatable: the first lit slot is 3, which the frame-by-frame
    // test relies on.
    UIActivityBigWheel::startSlot() = [] { return 3; };
  }
  void TearDown() override {
    UIActivityBigWheel::startSlot() = nullptr;
    EventPageFixture::TearDown();
  }
  void wheel(const Wheel& w) {
    // Each call writes record 1 again with all its fields. A second push therefore has to repeat
    // whatever should stay: wheel({.sum = 301}) alone would also put bits back to 0 and unclaim
    // every chest.
    testsupport::syncRecord(mirror(), "bigwheel", 1,
                            {{"activityId", Value(1)},
                             {"wheelgroupId", Value(w.group)},
                             {"beginTime", Value(w.begin)},
                             {"endTime", Value(w.end)},
                             {"refreshTime", Value(w.refresh)},
                             {"todaytimes", Value(w.todaytimes)},
                             {"times", Value(w.times)},
                             {"sumWheelTimes", Value(w.sum)},
                             {"bitreward", Value(w.bits)}});
  }
  static bool greyed(engine::Node& v, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(v, name);
    // A node that is not found counts as not greyed, so an expectation of false does not prove
    // that the node exists. The tests pair it with touchable, which is false for a missing node.
    return n && app::ColorUtil::isGray(*n);
  }
  static engine::ui::Color4B colour(engine::Node& v, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(v, name));
    // A missing text gives a fully transparent colour, which equals none of the colours expected
    // here, so a wrong name fails the comparison.
    return t ? t->getTextColor() : engine::ui::Color4B{0, 0, 0, 0};
  }
  static bool touchable(engine::Node& v, const char* name) {
    auto* w = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(v, name));
    return w && w->isTouchEnabled();
  }
  // The touch layers on the running scene.
  int layers() {
    int n = 0;
    // Adds one for each child of the scene at the touch layer's depth. The layer sits on the scene
    // and not in the page, so a chase that ended without removing it would show up here as 1.
    for (const auto& c : scene_->getChildren()) n += c->getLocalZOrder() == UIActivityBigWheel::kTouchLayerZ;
    return n;
  }
  // The drops of the reward popups opened, one list per popup.
  std::vector<std::vector<std::array<double, 3>>> rewardPopups() {
    std::vector<std::vector<std::array<double, 3>>> out;
    for (const auto& o : views.opened) {
      // Other views are recorded in the same list (chest popups, the lack-of-money alert) and are
      // passed over. Clearing views.opened also empties this result.
      if (o.name != "bag.uibagget") continue;
      std::vector<std::array<double, 3>> drops;
      for (const Value& d : app::listRows(o.args.at(0)))
        drops.push_back({app::numberField(d, "type"), app::numberField(d, "param"), app::numberField(d, "amount")});
      out.push_back(drops);
    }
    return out;
  }
  // Frames until the chase ends (at most limit), with the frames on which
  // the lit slot changed.
  std::vector<std::pair<int, int>> runChase(UIActivityBigWheel& p, int limit, int replyAt, double prize,
                                            int* frames = nullptr) {
    // Pairs of (frame index, slot), one for each change of the lit slot. The gaps between the
    // frame indices are the chase's step lengths.
    std::vector<std::pair<int, int>> lit;
    std::optional<int> last;
    int f = 0;
    for (; f < limit && p.wheeling(); ++f) {
      // The reply is delivered before the frame of the same index, so that frame already runs with
      // the prize known. The loop stops by itself when the chase ends, and limit keeps a chase
      // that never ends from hanging the test.
      if (f == replyAt) spinReply({1, prize, 1, 1, 45});
      frame();
      // last is updated on dark frames too, so a slot that goes out and lights again is recorded a
      // second time.
      if (p.litSlot() && p.litSlot() != last) lit.emplace_back(f, *p.litSlot());
      last = p.litSlot();
    }
    // This is one more than the index of the frame that ended the chase, since f is raised before
    // wheeling() is asked again.
    if (frames) *frames = f;
    return lit;
  }

  double now = kNoon;
};

// Both answers come from the record and the clock alone: no page is opened. Before the first
// record arrives both must be false.
TEST_F(EventWheelTest, TabAndDotFollowTheWindowInclusiveAndTheFreeSpinOrAReachedChest) {
  EXPECT_FALSE(UIActivityBigWheel::IsShowing()) << "no record";
  EXPECT_FALSE(UIActivityBigWheel::IsHaveDot());
  struct Case {
    const char* what;
    Wheel w;
    bool showing, dot;
  } cases[] = {
      {"starts now", {.begin = kNoon, .refresh = kNoon - 60}, true, false},
      {"ends now", {.end = kNoon, .refresh = kNoon - 60}, true, false},
      {"ended a second ago", {.end = kNoon - 1}, false, false},
      {"free spin today", {.todaytimes = 1}, true, true},
      {"a new day brings the free spin", {.refresh = kNoon - 86400}, true, true},
      {"chest 1 reached", {.sum = 50}, true, true},
      {"chest 1 reached and claimed", {.sum = 50, .bits = 1}, true, false},
      {"no chest file", {.group = 9, .sum = 400}, true, false},
  };
  // The rows share one fixture, as each push replaces the whole record. Group 9 has no chest file,
  // so its 400 spins reach no chest and light no dot.
  for (const Case& c : cases) {
    wheel(c.w);
    EXPECT_EQ(UIActivityBigWheel::IsShowing(), c.showing) << c.what;
    EXPECT_EQ(UIActivityBigWheel::IsHaveDot(), c.dot) << c.what;
  }
  const app::Tab::PageClass* cls = app::Tab::pageClass(UIActivityBigWheel::kViewName);
  ASSERT_TRUE(cls && cls->IsShowing && cls->IsHaveDot) << "the window and the city bar ask the class by name";
}

// The record says 0 spins left and no free spin, yet its refresh lies on the day before. The page
// must work out the new day's values by itself: a free spin and the full allowance of 100. The
// running total of 7 is not a daily counter and stays.
TEST_F(EventWheelTest, AnEarlierRefreshShowsTheNewDaysFreeSpinAndAllowance) {
  wheel({.refresh = kNoon - 86400, .todaytimes = 0, .times = 0, .sum = 7});
  auto& p = page<UIActivityBigWheel>();
  EXPECT_TRUE(shown(p, "lbCostFree"));
  for (const char* hidden : {"lbCost", "lbFreeTime", "lbFreeTimeDesc", "lbFreeDesc"}) EXPECT_FALSE(shown(p, hidden));
  EXPECT_EQ(label(p, "lbTodayTimes"), "今日次数：0/100");
  EXPECT_EQ(colour(p, "lbTodayTimes"), (engine::ui::Color4B{40, 238, 40, 255}));
  EXPECT_EQ(label(p, "sumTimes"), "累计夺宝：7次");
  for (const char* bt : {"btChou", "btTenChou"}) {
    EXPECT_TRUE(touchable(p, bt)) << bt;
    EXPECT_FALSE(greyed(p, bt)) << bt;
  }
}

// A start or end the calendar cannot date: the window label shows its
// layout text again (not the earlier draw's window), one information line
// says so, and the rest of the page is still drawn.
TEST_F(EventWheelTest, AWindowTimeWithoutADateKeepsTheLayoutText) {
  const double nan = std::nan("");
  const std::string later = core::formatNumber(kNoon + 86400), earlier = core::formatNumber(kNoon - 86400);
  struct Case {
    const char* what;
    double begin, end;
    std::string line;
  } cases[] = {
      {"no start", nan, kNoon + 86400, "[activity] the wheel's window nan to " + later + " has no date"},
      {"an end past the calendar", kNoon - 86400, 1e300,
       "[activity] the wheel's window " + earlier + " to 1e+300 has no date"},
      {"a start before the calendar", -1e300, kNoon + 86400,
       "[activity] the wheel's window -1e+300 to " + later + " has no date"},
  };
  for (const Case& c : cases) {
    // The framework calls SetUp once per test, so each row rebuilds the fixture by hand to start
    // with a new app, scene and wire. Ending on SetUp leaves a live fixture for the framework's
    // own TearDown.
    TearDown();
    SetUp();
    wheel({.sum = 7});
    auto& p = page<UIActivityBigWheel>();
    // A good window is drawn first. Without it the layout text could simply be a label that was
    // never written, and the test would not show that the earlier window is taken back.
    ASSERT_EQ(label(p, "lbActivityTime"), "活动时间：3月9日12:00:00—3月11日12:00:00") << c.what;
    wheel({.begin = c.begin, .end = c.end, .sum = 9});
    step(0.1f);
    EXPECT_EQ(label(p, "lbActivityTime"), "活动时间：{1}") << c.what << ": the layout's own text";
    EXPECT_EQ(label(p, "sumTimes"), "累计夺宝：9次") << c.what;
    EXPECT_TRUE(testsupport::loggedInfo(c.line)) << c.what;
    // Exactly one line is expected for the bad record, so a redraw that logged the same window
    // again would fail here.
    EXPECT_EQ(testsupport::takeUndatedLines(), 1u) << c.what;
    // Opened on such a record: drawn the same, the free spin's count-down
    // (drawn after the window) included.
    TearDown();
    SetUp();
    wheel({.begin = c.begin, .end = c.end});
    auto& fresh = page<UIActivityBigWheel>();
    EXPECT_EQ(label(fresh, "lbActivityTime"), "活动时间：{1}") << c.what;
    EXPECT_EQ(label(fresh, "lbFreeTime"), "12:00:00") << c.what;
    EXPECT_TRUE(testsupport::loggedInfo(c.line)) << c.what;
    EXPECT_EQ(testsupport::takeUndatedLines(), 1u) << c.what;
  }
}

// The rows sit on the limits: no spin left closes both buttons, 9 allow one spin but not ten, and
// 10 allow both. The prices do not depend on the spins left; with 100 to spend, 30 is white and
// 300 is red in each row.
TEST_F(EventWheelTest, SpinsLeftGateBothButtonsAndPricesRedWhenUnaffordable) {
  struct Case {
    double left;
    bool one, ten;
  } cases[] = {{0, false, false}, {9, true, false}, {10, true, true}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    player(0, 100);
    wheel({.times = c.left});
    auto& p = page<UIActivityBigWheel>();
    EXPECT_EQ(touchable(p, "btChou"), c.one) << c.left;
    EXPECT_EQ(greyed(p, "btChou"), !c.one) << c.left;
    EXPECT_EQ(touchable(p, "btTenChou"), c.ten) << c.left;
    EXPECT_EQ(greyed(p, "btTenChou"), !c.ten) << c.left;
    EXPECT_EQ(label(p, "lbCost"), "30");
    EXPECT_EQ(label(p, "lbTenCost"), "300");
    EXPECT_EQ(colour(p, "lbCost"), (engine::ui::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(colour(p, "lbTenCost"), (engine::ui::Color4B{255, 0, 0, 255}));
    const engine::ui::Color4B today =
        c.left <= 0 ? engine::ui::Color4B{255, 0, 0, 255} : engine::ui::Color4B{40, 238, 40, 255};
    EXPECT_EQ(colour(p, "lbTodayTimes"), today);
  }
}

TEST_F(EventWheelTest, TheRingIsKeyedByPosIdNotByFileOrder) {
  // The file is replaced before the page opens and lists position 2 first. Filling the slots in
  // file order would put 222 into slot 1.
  files["config/activity/bigwheel/bigwheelupreward/1"] =
      "{[2] = {posId = 2, type = 1, param = 2, amount = 222}, [1] = {posId = 1, type = 1, param = 2, amount = 111}}";
  wheel({});
  auto& p = page<UIActivityBigWheel>();
  EXPECT_EQ(label(*app::ViewUtil::BoundNode(p, "slot", 1), "lbAmt"), "111");
  EXPECT_EQ(label(*app::ViewUtil::BoundNode(p, "slot", 2), "lbAmt"), "222");
}

TEST_F(EventWheelTest, ChestsAlongTheBarByReachedAndClaimed) {
  // The chests stand at 50, 120, 200 and 300 spins, so 120 spins fill 120 / 300 = 40% of the bar.
  // Chest 3 is marked as claimed although its 200 are not reached.
  wheel({.sum = 120, .bits = 1 << 2});
  auto& p = page<UIActivityBigWheel>();
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(app::ViewUtil::BoundNode(p, "pgLiveness"));
  ASSERT_TRUE(bar);
  EXPECT_FLOAT_EQ(bar->getPercent(), 40);
  const double times[] = {50, 120, 200, 300};
  for (int i = 1; i <= 4; ++i) {
    engine::Node* holder = app::ViewUtil::BoundNode(p, "boxView", i);
    // A chest's place is its share of the last chest's count: chest 1 lies 50 / 300, a sixth of
    // the width, from the bar's start, and chest 4 lies the full width away.
    EXPECT_FLOAT_EQ(holder->getPosition().x,
                    bar->getPosition().x + bar->getContentSize().width * static_cast<float>(times[i - 1] / 300))
        << i;
    EXPECT_EQ(label(*p.box(i), "lbLivValue"), core::formatNumber(times[i - 1])) << i;
  }
  struct Expect {
    int box;
    bool taken, grey, shakes;
  } expects[] = {{1, false, false, true},  // reached
                 {2, false, false, true},  // reached exactly
                 {3, true, true, false},   // claimed (bit 2), whatever the count
                 {4, false, true, false}};
  step(0.2f);
  for (const Expect& e : expects) {
    // The claimed state wins over the count. An unreached chest is grey but still takes touches,
    // because tapping it opens its popup; only a claimed one stops taking them. Shaking is left to
    // chests that are reached and not yet claimed.
    app::ViewBase& b = *p.box(e.box);
    EXPECT_EQ(shown(b, "lbTaken"), e.taken) << e.box;
    EXPECT_EQ(app::ViewUtil::BoundNode(b, "box")->getOpacity(), e.taken ? 0 : 255) << e.box;
    EXPECT_EQ(app::ViewUtil::BoundNode(b, "boxTaken")->getOpacity(), e.taken ? 255 : 0) << e.box;
    EXPECT_EQ(touchable(b, "box"), !e.taken) << e.box;
    EXPECT_EQ(greyed(b, "ndGray"), e.grey) << e.box;
    engine::layout::Timeline* t = b.getResourceTimeline();
    EXPECT_EQ(t && t->isPlaying(), e.shakes) << e.box;
  }
  wheel({.sum = 301, .bits = 1 << 2});
  step(0.1f);
  EXPECT_FLOAT_EQ(bar->getPercent(), 100) << "past the last chest the bar stays full";
  wheel({.sum = 301, .bits = 0b1111});
  step(0.1f);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(p.box(i)->getResourceTimeline()->isPlaying()) << i;
  for (int i = 1; i <= 2; ++i) {
    // Chests 1 and 2 were shaking when the claim arrived. Stopping the timeline where it stood
    // would leave them tilted in the middle of a shake, so it has to be moved to its last frame.
    engine::layout::Timeline* t = p.box(i)->getResourceTimeline();
    EXPECT_EQ(t->getCurrentFrame(), t->getEndFrame()) << "a claimed chest rests on its last frame " << i;
  }
}

TEST_F(EventWheelTest, AnEmptyChestFileShowsNoChestAndAnEmptyBar) {
  // With no rows there is no last chest to measure the bar against, so it must stay at 0 even
  // though 80 spins are recorded.
  files["config/activity/bigwheel/bigwheeldownreward/1"] = "{}";
  wheel({.sum = 80});
  auto& p = page<UIActivityBigWheel>();
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(shown(p, "boxView", i)) << i;
  EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::LoadingBar*>(app::ViewUtil::BoundNode(p, "pgLiveness"))->getPercent(), 0);
}

TEST_F(EventWheelTest, OneSpinChasesFromAFixedStartAndRestsOnTheNamedSlotWithOnePopup) {
  wheel({.todaytimes = 1});
  auto& p = page<UIActivityBigWheel>();
  // The free spin is available, so the tap sends its request without a cost check. The argument 0
  // in the request asks for one spin; ten spins send 1.
  tap(*app::ViewUtil::BoundNode(p, "btChou"));
  EXPECT_EQ(wire->sent(tag::Activity_BigWheel_ReqWheel), (std::vector<std::string>{"1212[0]"}));
  EXPECT_TRUE(p.wheeling());
  EXPECT_EQ(layers(), 1);
  // The reply comes at step 5 (frame 17): slot 10.
  int frames = 0;
  const auto lit = runChase(p, 400, 17, 10, &frames);
  // Guards the indices below, which use the first 26 entries and the last four. It must stop the
  // test, as a shorter list would be read out of range.
  ASSERT_GE(lit.size(), 30u);
  EXPECT_EQ(lit.front(), std::make_pair(0, 3)) << "the first frame lights the start slot";
  // The early reply must not hurry the chase: 25 gaps of 4 frames put entry 25 at frame 100, long
  // after the reply at frame 17.
  for (std::size_t i = 1; i < 26; ++i) EXPECT_EQ(lit[i].first - lit[i - 1].first, 4) << "step " << i;
  const std::size_t n = lit.size();
  EXPECT_EQ(lit[n - 1].second, 10);
  // The last three steps slow down by 6, 9 and 14 frames, and the last of them lights the named
  // slot.
  EXPECT_EQ(lit[n - 3].first - lit[n - 4].first, 6);
  EXPECT_EQ(lit[n - 2].first - lit[n - 3].first, 9);
  EXPECT_EQ(lit[n - 1].first - lit[n - 2].first, 14);
  // A rest of 0.2 s is 12 frames, so the chase ends in the frame 12 after the last step; frames
  // counts that frame as well, which makes 13.
  EXPECT_EQ(frames - lit[n - 1].first, 13) << "0.2 s of rest at 60 frames a second, then the end";
  // runChase sends the drop (1, 1, 45), while the popup holds (1, 10, 15). A chase that runs to
  // its end thus shows the ring's row for the slot and not the numbers in the reply.
  EXPECT_EQ(rewardPopups(), (std::vector<std::vector<std::array<double, 3>>>{{{1, 10, 15}}}))
      << "the prize is slot 10's row of the ring";
  EXPECT_FALSE(p.wheeling());
  EXPECT_EQ(layers(), 0);
  step(1);
  EXPECT_EQ(rewardPopups().size(), 1u);
}

TEST_F(EventWheelTest, ATapOnTheLayerDoesNothingBeforeTheReplyAndEndsTheChaseAfterIt) {
  wheel({.todaytimes = 1});
  auto& p = page<UIActivityBigWheel>();
  p.spinOne();
  // The chase is already moving, but without a reply there is no prize to show, so a tap has to
  // leave both the chase and its layer in place.
  for (int f = 0; f < 10; ++f) frame();
  tap(*p.touchLayer());
  EXPECT_TRUE(p.wheeling()) << "no prize known yet";
  spinReply({1, 7, 1, 1, 45});
  for (int f = 0; f < 10; ++f) frame();
  tap(*p.touchLayer());
  EXPECT_FALSE(p.wheeling());
  EXPECT_EQ(layers(), 0);
  EXPECT_EQ(rewardPopups(), (std::vector<std::vector<std::array<double, 3>>>{{{1, 1, 45}}}));
  // Runs on past the time at which the chase would have ended by itself, to catch a second popup
  // from a delayed call that the tap left behind.
  step(2);
  EXPECT_EQ(rewardPopups().size(), 1u);
}

TEST_F(EventWheelTest, ATapDuringTheRestShowsThePrizeOnceAndDropsTheDelayedPopup) {
  wheel({.todaytimes = 1});
  auto& p = page<UIActivityBigWheel>();
  p.spinOne();
  // The reply comes before the first frame, so the loops below wait on the chase's own state and
  // not on a frame number.
  spinReply({1, 5, 1, 9, 8});
  while (p.wheeling() && !p.chase().approach) frame();
  // On from the approach to the rest.
  int guard = 0;
  while (p.wheeling() && p.litSlot() != 5 && guard++ < 200) frame();
  // One more frame after slot 5 lights takes the chase into its rest of 0.2 s, during which the
  // end is already scheduled but has not run.
  frame();
  ASSERT_TRUE(p.wheeling()) << "resting";
  tap(*p.touchLayer());
  step(1);
  EXPECT_EQ(rewardPopups().size(), 1u);
  EXPECT_EQ(layers(), 0);
}

TEST_F(EventWheelTest, EveryWayAChaseEndsLeavesNoLayerAndAUsablePage) {
  // Each row ends the chase its own way and names the popups it should leave. Only the reply with
  // a drop opens one: slot 15 cannot be chased, so the drop sent, (1, 9, 8), is shown at once.
  struct Case {
    const char* what;
    std::function<void(EventWheelTest&, UIActivityBigWheel&)> end;
    std::vector<std::vector<std::array<double, 3>>> popups;
  } cases[] = {
      {"refused (MsgError)",
       [](EventWheelTest&, UIActivityBigWheel&) { app::MessageDelegate::UnWaitMsg(tag::Activity_BigWheel_ReqWheel); },
       {}},
      {"connection lost", [](EventWheelTest&, UIActivityBigWheel&) { app::MessageDelegate::ConnectionLost(); }, {}},
      {"no drop", [](EventWheelTest& t, UIActivityBigWheel&) { t.spinReply({0}); }, {}},
      {"a slot outside the ring",
       [](EventWheelTest& t, UIActivityBigWheel&) {
         t.spinReply({1, 15, 1, 9, 8});
       },
       {{{1, 9, 8}}}},
      {"no reply within the time limit",
       [](EventWheelTest&, UIActivityBigWheel&) {
         for (int f = 0; f < UIActivityBigWheel::kReplyLimitFrames; ++f) frame();
       },
       {}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    wheel({.todaytimes = 1});
    auto& p = page<UIActivityBigWheel>();
    p.spinOne();
    frame();
    ASSERT_EQ(layers(), 1) << c.what;
    c.end(*this, p);
    // One frame lets an ending that is carried out on the next update finish before the state is
    // read.
    frame();
    EXPECT_FALSE(p.wheeling()) << c.what;
    EXPECT_EQ(layers(), 0) << c.what;
    EXPECT_FALSE(p.litSlot()) << c.what;
    EXPECT_EQ(rewardPopups(), c.popups) << c.what;
  }
}

TEST_F(EventWheelTest, ASpinReplyThatDoesNotReadIsLoggedEndsTheChaseAndShowsNoDrop) {
  using Fields = std::vector<native::QelNetMsg::Field>;
  struct Case {
    const char* what;
    Fields fields;
    const char* error;
  };
  // Fields are numbered from 1: the count, then four per drop. In a reply with one drop, field 2
  // is the slot and field 5 the amount. A count of 2 therefore needs 2 * 4 = 8 fields after it,
  // while only 4 follow.
  const Case cases[] = {
      {"no field", {}, "read of field 1 as a number past the end (0 fields)"},
      {"a text count", {std::string("1"), 7.0, 1.0, 1.0, 45.0}, "field 1 is a string, read as a number"},
      {"a huge count", {1e9, 7.0, 1.0, 1.0, 45.0}, "field 1: count 1000000000 is not a whole number from 0 to 1000"},
      {"a count past its drops", {2.0, 7.0, 1.0, 1.0, 45.0}, "field 1: count 2 needs 8 fields, 4 are left"},
      {"a text amount", {1.0, 7.0, 1.0, 1.0, std::string("45")}, "field 5 is a string, read as a number"},
      {"a 64-bit slot", {1.0, std::int64_t{7}, 1.0, 1.0, 45.0}, "field 2 is a 64-bit number, read as a number"},
  };
  struct Spin {
    const char* what;
    std::function<void(UIActivityBigWheel&)> send;
  };
  const Spin spins[] = {
      {"one spin", [](UIActivityBigWheel& p) { p.spinOne(); }},
      {"ten spins", [](UIActivityBigWheel& p) { p.spinTen(); }},
  };
  // Both kinds of spin are tried with each reply, because one runs a chase that has to be taken
  // down and the other does not. The player's 1000 cover the 300 for ten spins; the single spin is
  // free.
  for (const Spin& s : spins) {
    for (const Case& c : cases) {
      const std::string what = std::string(s.what) + ": " + c.what;
      TearDown();
      SetUp();
      player(0, 1000);
      wheel({.todaytimes = 1});
      auto& p = page<UIActivityBigWheel>();
      s.send(p);
      frame();
      ASSERT_EQ(wire->sent(tag::Activity_BigWheel_ReqWheel).size(), 1u) << what;
      wire->serverSends(testsupport::replyMessage(tag::Activity_BigWheel_ReqWheel, c.fields));
      frame();
      EXPECT_EQ(testsupport::takeErrors(),
                std::vector<std::string>{"[activity] the spin reply is refused: message " +
                                         std::to_string(tag::Activity_BigWheel_ReqWheel) + ": " + c.error})
          << what;
      EXPECT_FALSE(p.wheeling()) << what;
      EXPECT_EQ(layers(), 0) << what;
      // The slot must not be kept from a reply that fails later on. With the text amount, the slot
      // in field 2 reads well and only field 5 is refused.
      EXPECT_FALSE(p.finalReward()) << what;
      step(1);
      EXPECT_TRUE(rewardPopups().empty()) << what;
    }
  }
}

TEST_F(EventWheelTest, ALateReplyAfterTheTimeLimitShowsItsDrops) {
  wheel({.todaytimes = 1});
  auto& p = page<UIActivityBigWheel>();
  p.spinOne();
  // Runs one frame more than the limit, so the chase is certainly over. The request may still be
  // answered after that, and those drops must reach the player even though no chase is left to
  // show them.
  for (int f = 0; f <= UIActivityBigWheel::kReplyLimitFrames; ++f) frame();
  ASSERT_FALSE(p.wheeling());
  spinReply({1, 4, 1, 6, 1000});
  EXPECT_EQ(rewardPopups(), (std::vector<std::vector<std::array<double, 3>>>{{{1, 6, 1000}}}));
}

TEST_F(EventWheelTest, SpinCostsWhileAChaseRunsAndTenSpins) {
  // 10 is less than either price, 30 or 300, and no free spin is left. Each call must open its own
  // alert and send nothing.
  player(0, 10);
  wheel({.todaytimes = 0, .times = 20});
  auto& p = page<UIActivityBigWheel>();
  p.spinOne();
  p.spinTen();
  EXPECT_TRUE(wire->sent(tag::Activity_BigWheel_ReqWheel).empty()) << "too little for one or for ten";
  const std::vector<std::string> popups = opened();
  EXPECT_EQ(std::count(popups.begin(), popups.end(), "base.view.uialertlackofmoney"), 2);

  player(0, 1000);
  step(0.1f);
  p.spinOne();
  ASSERT_TRUE(p.wheeling());
  p.spinOne();
  EXPECT_EQ(wire->sent(tag::Activity_BigWheel_ReqWheel).size(), 1u) << "nothing while a chase runs";
  // With the prize known, a tap ends the chase at once, which clears the way for the ten spins.
  spinReply({1, 2, 1, 6, 2000});
  tap(*p.touchLayer());
  ASSERT_FALSE(p.wheeling());

  views.opened.clear();
  p.spinTen();
  // The trace still holds the single spin's request, so only the last entry belongs to this call.
  EXPECT_EQ(wire->sent(tag::Activity_BigWheel_ReqWheel).back(), "1212[1]");
  EXPECT_FALSE(p.wheeling()) << "ten spins run no chase";
  EXPECT_EQ(layers(), 0);
  // The count in the reply decides how many drops are read, not the ten that were asked for. All
  // three go into one popup in the order sent, and finalReward keeps the slot of the last, 14.
  spinReply({3, 1, 1, 1, 100, 9, 1, 7, 30, 14, 1, 9, 4});
  EXPECT_EQ(rewardPopups(), (std::vector<std::vector<std::array<double, 3>>>{{{1, 1, 100}, {1, 7, 30}, {1, 9, 4}}}));
  EXPECT_EQ(p.finalReward(), 14);
}

TEST_F(EventWheelTest, AFreeSpinChecksNoCost) {
  // With nothing to spend, a cost check would open the alert and hold back the request.
  player(0, 0);
  wheel({.todaytimes = 1});
  auto& p = page<UIActivityBigWheel>();
  p.spinOne();
  EXPECT_EQ(wire->sent(tag::Activity_BigWheel_ReqWheel), (std::vector<std::string>{"1212[0]"}));
  EXPECT_TRUE(opened().empty());
}

TEST_F(EventWheelTest, ChestClaimsAskTheServerOnlyWhenReached) {
  wheel({.sum = 60});
  auto& p = page<UIActivityBigWheel>();
  // Chest 2 is tapped first, so entry 0 is the chest that is not reached (60 of 120) and entry 1
  // is chest 1, reached at 50. The recorded arguments leave out the scene: 0 is the chest's row, 1
  // whether it is reached, 2 the action of the open button.
  tap(*app::ViewUtil::BoundNode(*p.box(2), "box"));
  tap(*app::ViewUtil::BoundNode(*p.box(1), "box"));
  ASSERT_EQ(opened(), (std::vector<std::string>{"activity.uichest", "activity.uichest"}));
  EXPECT_FALSE(views.opened[0].args.at(1).truthy()) << "chest 2 is not reached";
  EXPECT_TRUE(views.opened[1].args.at(1).truthy());

  // The popup is only recorded, not built, so the test runs its action directly in place of a tap
  // on the open button.
  views.opened[0].args.at(2).asCallable().call({});
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"开启条件不足，请继续夺宝"}));
  EXPECT_TRUE(wire->sent(tag::Activity_BigWheel_GetTimesReward).empty());

  views.opened[1].args.at(2).asCallable().call({});
  EXPECT_EQ(wire->sent(tag::Activity_BigWheel_GetTimesReward), (std::vector<std::string>{"1213[1]"}));
  wire->serverSends(tag::Activity_BigWheel_GetTimesReward, "");
  EXPECT_EQ(rewardPopups(), (std::vector<std::vector<std::array<double, 3>>>{{{1, 11, 10000}}}));

  tap(*app::ViewUtil::BoundNode(*p.box(1), "box"));
  views.opened.back().args.at(2).asCallable().call({});
  // A reply that carries a message is shown as a toast and gives no prize, so the count of reward
  // popups stays at the one from the first claim.
  wire->serverSends(tag::Activity_BigWheel_GetTimesReward, "宝箱已领取");
  EXPECT_EQ(toastTexts().back(), "宝箱已领取");
  EXPECT_EQ(rewardPopups().size(), 1u);
}

TEST_F(EventWheelTest, AChestClaimReplyThatDoesNotReadIsLoggedAndOpensNothing) {
  const auto& cases = testsupport::unreadableErrorTexts();
  wheel({.sum = 60});
  auto& p = page<UIActivityBigWheel>();
  // One page serves all rows, unlike the spin test. This also shows that a refused reply leaves
  // the chest ready to be tapped and claimed again. The recorded views, toasts and requests must
  // be cleared for each row, as the checks count from zero.
  for (const testsupport::UnreadableReply& c : cases) {
    views.opened.clear();
    toasts.shown.clear();
    tap(*app::ViewUtil::BoundNode(*p.box(1), "box"));
    ASSERT_EQ(opened(), (std::vector<std::string>{"activity.uichest"})) << c.what;
    views.opened[0].args.at(2).asCallable().call({});
    ASSERT_EQ(wire->sent(tag::Activity_BigWheel_GetTimesReward).size(), 1u) << c.what;
    wire->serverSends(testsupport::replyMessage(tag::Activity_BigWheel_GetTimesReward, c.fields));
    frame();
    wire->trace.clear();
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[activity] the chest claim reply is refused: message " +
                                       std::to_string(tag::Activity_BigWheel_GetTimesReward) + ": " + c.error})
        << c.what;
    EXPECT_TRUE(rewardPopups().empty()) << c.what;
    EXPECT_TRUE(toastTexts().empty()) << c.what;
  }
}

TEST_F(EventWheelTest, TheDayChangeRefreshesSixtyOneFramesAfterMidnight) {
  const double midnight = activityviewtest::kTodayStart + 86400;
  now = midnight - 1;
  // The window ends a day after midnight and the record was refreshed an hour before it, so only
  // the change of day can alter the page.
  wheel({.end = midnight + 86400, .refresh = midnight - 3600, .todaytimes = 0});
  auto& p = page<UIActivityBigWheel>();
  EXPECT_FALSE(shown(p, "lbCostFree"));
  // Time jumps by the one second left. No record is pushed after this, so the free spin that
  // appears comes from the page's own refresh.
  now = midnight;
  int f = 0;
  for (; f < 120 && label(p, "lbFreeTime") != "00:00:00"; ++f) frame();
  ASSERT_LT(f, 120) << "the count-down sees midnight";
  int after = 0;
  // Counts the frames from the one that showed 00:00:00 until the free spin appears. The limit of
  // 100 ends the loop if the refresh never comes.
  for (; after < 100 && !shown(p, "lbCostFree"); ++after) frame();
  EXPECT_EQ(after, 61) << "the new day's free spin, before any push, 61 frames after the count-down ended";
}

TEST_F(EventWheelTest, ChestPopupRowStarsAndButtons) {
  const Value scene(core::Ref<core::HostObject>(scene_.get()));
  auto chestRow = [](std::vector<std::array<double, 3>> drops) {
    auto list = core::Table::make();
    for (const auto& d : drops)
      list->push(Value(core::Table::map(
          {{Value("type"), Value(d[0])}, {Value("param"), Value(d[1])}, {Value("amount"), Value(d[2])}})));
    return Value(core::Table::map({{Value("id"), Value(2)}, {Value("dropList"), Value(list)}}));
  };
  int ran = 0;
  auto action = core::function([&ran](core::Args) { ++ran; });
  auto open = [&](Value row, bool reached, bool withAction = true) -> UIChest& {
    // A built popup takes the scene first, so the row, the reached flag and the action stand one
    // place later than in the recorded arguments. Without an action an empty value is passed.
    const Value args[] = {scene, row, Value(reached), withAction ? Value(action) : Value()};
    auto v = app_->createView(UIChest::kViewName, core::Args(args, 4));
    step(0.5f);
    // The local handle ends here, and the popup then lives only as long as the scene tree holds
    // it. A test that reads a popup after closing it must take its own Ref before the tap.
    return dynamic_cast<UIChest&>(*v);
  };

  UIChest& one = open(chestRow({{1, 11, 10000}}), true);
  ASSERT_EQ(one.entries().size(), 1u);
  EXPECT_FLOAT_EQ(one.entries()[0]->getPosition().x, 0);
  for (const char* hidden : {"lbFree", "openCostType", "openCostValue"}) EXPECT_FALSE(shown(one, hidden)) << hidden;
  EXPECT_FALSE(greyed(one, "btOpen"));
  tap(*app::ViewUtil::BoundNode(one, "btClose"));
  step(0.5f);
  EXPECT_EQ(ran, 0) << "closing runs nothing";

  // Equipment 3053001: star 1 of 2; 4053001: no stars; item 179 and a
  // currency: no star row.
  UIChest& two = open(chestRow({{4, 3053001, 1}, {4, 4053001, 1}, {4, 179, 1}, {1, 1, 5}}), false);
  ASSERT_EQ(two.entries().size(), 4u);
  const float spacing = app::ViewUtil::BoundNode(two, "ndItemSpace")->getPosition().x -
                        app::ViewUtil::BoundNode(two, "ndItem")->getPosition().x;
  // The row is centred on 0 with entry i at (i - (n - 1) / 2) * spacing. Four entries run from
  // -1.5 to 1.5 spacings, and a single one stands at 0.
  EXPECT_FLOAT_EQ(two.entries()[0]->getPosition().x, -1.5f * spacing);
  EXPECT_FLOAT_EQ(two.entries()[3]->getPosition().x, 1.5f * spacing);
  engine::Node& equip = *two.entries()[0];
  // One star of two means star 1 is lit and star 2 is grey. Position 3 lies past the maximum, so
  // neither of its pictures may show.
  EXPECT_TRUE(shown(equip, "lyStar"));
  EXPECT_TRUE(shown(equip, "star", 1));
  EXPECT_FALSE(shown(equip, "starGray", 1));
  EXPECT_FALSE(shown(equip, "star", 2));
  EXPECT_TRUE(shown(equip, "starGray", 2));
  EXPECT_FALSE(shown(equip, "star", 3));
  EXPECT_FALSE(shown(equip, "starGray", 3));
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(shown(*two.entries()[i], "lyStar")) << i;
  EXPECT_TRUE(greyed(two, "btOpen"));
  core::Ref<UIChest> keepTwo(&two);  // read after it closes
  tap(*app::ViewUtil::BoundNode(two, "btOpen"));
  step(0.5f);
  EXPECT_EQ(ran, 1) << "a greyed open button still runs the action";
  EXPECT_EQ(two.getParent(), nullptr) << "and closes";

  UIChest& bare = open(chestRow({{1, 1, 5}}), true, false);
  core::Ref<UIChest> keepBare(&bare);
  tap(*app::ViewUtil::BoundNode(bare, "btOpen"));
  step(0.5f);
  EXPECT_EQ(bare.getParent(), nullptr) << "without an action the button only closes";
}

TEST_F(EventWheelTest, PicturesMidChaseAndOfTheChestPopup) {
  if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
  player(0, 1000);
  // 130 spins with chest 1 claimed put three chest states in one picture: claimed, reached (120)
  // and not reached (200 and 300).
  wheel({.todaytimes = 0, .times = 37, .sum = 130, .bits = 1});
  auto& p = page<UIActivityBigWheel>();
  p.setPosition({148, 50});
  testsupport::settleLoads();
  step(0.2f);
  p.spinOne();
  // No reply is sent, so the chase is still running when the picture is taken and a slot is lit.
  for (int f = 0; f < 30; ++f) frame();
  shoot("activity_wheel.png");
  ASSERT_TRUE(p.litSlot());
  engine::Node* lit = app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(p, "slot", *p.litSlot()), "highlight");
  EXPECT_GT(count(*lit, {250, 210, 90}), 200) << "the lit slot glows";
  const engine::Rect box = testsupport::worldBox(p);
  EXPECT_LE(box.maxX(), visible().width);
  EXPECT_LE(box.maxY(), visible().height);

  // The second picture needs a new scene without the wheel, and startPicture has to run again
  // because the fixture was rebuilt.
  TearDown();
  SetUp();
  if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
  const std::vector<core::Value> chests = app::listRows(
      app_->manager<activity::ActivityManager>()->readTable(std::string(UIActivityBigWheel::kChestFolder) + "1"));
  // The fourth chest is passed as not reached and without an action, which is enough here since
  // the open button is never tapped.
  const Value args[] = {Value(core::Ref<core::HostObject>(scene_.get())), chests.at(3), Value(false)};
  auto popup = app_->createView(UIChest::kViewName, core::Args(args, 3));
  testsupport::settleLoads();
  step(0.5f);
  shoot("activity_chest.png");
  engine::Node* bg = popup->findChild("bg");
  ASSERT_TRUE(bg);
  EXPECT_GT(count(*bg, {24, 28, 40}), 10000) << "the popup's panel is drawn";
}

}  // namespace
