/*
 * Runs the wait watchdog on a simulated clock and checks when it locks touches, shows its spinner
 * and reports a request that is still unanswered. A wait opens under a tag, either by StartWait or
 * by a request that MessageDelegate sends with waiting, and stepFor() then moves g_clock and the
 * Director together frame by frame. The session and the touch lock are recorders here, and the
 * tests read their entries back from g_reports and locks_. Much of this state is static or global,
 * so start() resets it before it creates the app and the scene.
 */
#include "app/controls/component/waitingutil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/services.hpp"
#include "core/callable.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/network.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::MessageDelegate;
using app::WaitingUtil;
using core::Value;

constexpr float kDt = 1.0f / 64;  // exact in binary: elapsed times add up exactly
constexpr int kReq = 9100;

// One reported text with the simulated time, in seconds since start(), at which it came.
struct Report {
  double at;
  std::string text;
};
std::vector<Report> g_reports;
// stepFor() advances this before it steps the Director, so a report carries the time at the end of
// the frame that caused it.
double g_clock = 0;

// Keeps the reports with their time; the other calls of the session do nothing or give no answer.
class RecordingSession final : public app::Session {
 public:
  void reportBug(const std::string& text) override { g_reports.push_back({g_clock, text}); }
  void returnToLoginScene() override {}
  void gatherGameData(int, core::Args) override {}
  std::optional<bool> testServer() override { return std::nullopt; }
};

class WaitingUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { start(true); }
  // Apart from SetUp so that a test can begin again without a session. It therefore has to clear
  // whatever an earlier start left behind.
  void start(bool withLogin) {
    testsupport::resetAppSingletons();
    native::NetWork::instance().reset();
    native::NetWork::instance().setSendHook([](const core::Ref<native::QelNetMsg>&) {});
    MessageDelegate::resetAll();
    WaitingUtil::Reset();
    g_reports.clear();
    g_clock = 0;
    locks_.clear();
    // The touch lock itself lives above this library; here it is recorded.
    WaitingUtil::setTouchLock([this](const std::string& tag, bool lock) {
      locks_.push_back((lock ? "+" : "-") + tag);
      // Switches the real dispatcher as well, so that tests can check the effect on touches and
      // not only the recorded calls.
      director().eventDispatcher().setEnabled(!lock);
    });
    engine::FileUtils::instance().setSearchPaths({testsupport::tempDir(), GAME_SOURCE_DIR});
    app::registerMessageServices();
    app::registerWaitingUtil();
    if (withLogin) app::installService<app::Session>(session_);
    // Creating the app loads the component registry, and with it comes the scheduled watchdog;
    // without the app no waiting time would be counted.
    app_ = app::MyApp::create();
    scene_ = engine::Node::create();
    director().runWithScene(scene_);
    testsupport::clearLog();
  }
  void TearDown() override {
    // The lock callback captures this fixture, so it is taken out first, before the resets below.
    WaitingUtil::setTouchLock({});
    MessageDelegate::resetAll();
    native::NetWork::instance().reset();
    director().reset();
    testsupport::resetAppSingletons();
  }
  static engine::Director& director() { return engine::Director::instance(); }
  void stepFor(double seconds) {
    // Rounds to whole frames of 1/64 s: 3 seconds are exactly 192 frames, while 2.9 seconds become
    // 186 frames, or 2.90625 s, still below the limit of 3.
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) {
      g_clock += kDt;
      director().step(kDt);
    }
  }
  // Sends the message through the network's receive side. poll() delivers it within this call, so
  // a test can check the effect on the next line without a step.
  void reply(int number) {
    auto msg = native::QelNetMsg::create();
    msg->WriteType(number);
    msg->Write(Value(""));
    native::NetWork::instance().injectReceived(msg);
    native::NetWork::instance().poll();
  }
  static void waitFor(int number) { MessageDelegate::SendSimpleWaitingMsg(number, {}, true); }

  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;
  std::vector<std::string> locks_;
  RecordingSession session_;
};

TEST_F(WaitingUtilTest, ALongWaitReportsAtAboutThreeThirteenAndTwentyThreeSeconds) {
  waitFor(kReq);
  stepFor(25);
  ASSERT_EQ(g_reports.size(), 3u);
  // The first report comes with the spinner and the next ones ten seconds apart; a fourth would be
  // due at 33, after the 25 seconds run here. The tolerance of 0.05 covers about three frames.
  const double expected[] = {3, 13, 23};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(g_reports[i].at, expected[i], 0.05) << "report " << i;
    EXPECT_EQ(g_reports[i].text, "still wait msg 9100");
  }
  EXPECT_TRUE(WaitingUtil::isWaiting());
  // One lock for the whole wait: the repeated reports must not lock again, or a single release
  // would no longer match.
  EXPECT_EQ(locks_, std::vector<std::string>{"+WaitingUtil"});
}

TEST_F(WaitingUtilTest, AWaitAnsweredWithinThreeSecondsShowsNothingAndReportsNothing) {
  waitFor(kReq);
  stepFor(2.9);
  EXPECT_EQ(WaitingUtil::spinner(), nullptr);
  reply(kReq);
  // Runs far beyond the three seconds, so a wait that was only hidden and not ended would show
  // itself here.
  stepFor(20);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_EQ(WaitingUtil::spinner(), nullptr);
  EXPECT_EQ(locks_, (std::vector<std::string>{"+WaitingUtil", "-WaitingUtil"}));
}

TEST_F(WaitingUtilTest, TheSpinnerShowsAfterThreeSecondsOverTheRunningScene) {
  // A wait opened directly by tag has no message number behind it. It gets the lock and the
  // spinner like any other, but no reports.
  WaitingUtil::StartWait("pay_waiting");
  stepFor(3);
  EXPECT_EQ(WaitingUtil::spinner(), nullptr) << "exactly 3 s is not more than 3";
  stepFor(kDt);
  engine::Node* spinner = WaitingUtil::spinner();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->getParent(), scene_.get());
  EXPECT_EQ(spinner->getLocalZOrder(), 999);
  EXPECT_EQ(spinner->getName(), "");
  const engine::Size visible = director().getVisibleSize();
  EXPECT_EQ(spinner->getPosition().x, visible.width / 2);
  EXPECT_EQ(spinner->getPosition().y, visible.height / 2);
  stepFor(30);
  EXPECT_TRUE(g_reports.empty()) << "no awaited message, nothing to report";
  EXPECT_EQ(WaitingUtil::spinner(), spinner) << "one spinner for the whole wait";
}

TEST_F(WaitingUtilTest, TouchesStayLockedUntilTheReply) {
  waitFor(kReq);
  EXPECT_FALSE(director().eventDispatcher().isEnabled());
  stepFor(10);
  EXPECT_FALSE(director().eventDispatcher().isEnabled());
  reply(kReq + 1);  // another number leaves the request awaited
  EXPECT_FALSE(director().eventDispatcher().isEnabled());
  EXPECT_TRUE(WaitingUtil::isWaiting());
  reply(kReq);
  EXPECT_TRUE(director().eventDispatcher().isEnabled());
  EXPECT_FALSE(WaitingUtil::isWaiting());
  EXPECT_EQ(WaitingUtil::spinner(), nullptr);
  EXPECT_EQ(scene_->getChildrenCount(), 0u) << "the spinner left the scene";
}

// One way in which a wait can end. The function pointer takes only lambdas without captures, so
// the cases work through static calls.
struct EndCase {
  const char* name;
  void (*end)();
};
// googletest prints a parameter with this operator, so a failure names the case in words.
std::ostream& operator<<(std::ostream& os, const EndCase& c) { return os << c.name; }

class WaitEnds : public WaitingUtilTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WaitEnds, TheLockAndTheSpinnerGo) {
  waitFor(kReq);
  // Five seconds are enough for the spinner and the first report, so each ending has something
  // visible to take away.
  stepFor(5);
  ASSERT_NE(WaitingUtil::spinner(), nullptr);
  GetParam().end();
  EXPECT_FALSE(WaitingUtil::isWaiting());
  EXPECT_EQ(WaitingUtil::spinner(), nullptr);
  EXPECT_TRUE(director().eventDispatcher().isEnabled());
  // The count is taken after the end and compared 30 seconds later; the report made during the
  // wait is allowed.
  const std::size_t reports = g_reports.size();
  stepFor(30);
  EXPECT_EQ(g_reports.size(), reports) << "no reports after the wait ended";
  // A new request waits again from the start.
  waitFor(kReq);
  EXPECT_TRUE(WaitingUtil::isWaiting());
  EXPECT_EQ(WaitingUtil::elapsedTime(), 0);
}

INSTANTIATE_TEST_SUITE_P(WaitingUtil, WaitEnds,
                         ::testing::Values(EndCase{"the server's general error names the request (UnWaitMsg)",
                                                   [] { MessageDelegate::UnWaitMsg(kReq); }},
                                           EndCase{"a disconnect or error resets the delegate",
                                                   [] { MessageDelegate::Reset(); }},
                                           EndCase{"the reply arrives", [] {
                                                     auto msg = native::QelNetMsg::create();
                                                     msg->WriteType(kReq);
                                                     // Hands the reply straight to the delegate, without
                                                     // the network queue that reply() uses.
                                                     MessageDelegate::OnReceiveMsg(msg);
                                                   }}));

TEST_F(WaitingUtilTest, ResetOfTheDelegateLeavesAPaymentWaitOn) {
  WaitingUtil::StartWait("pay_waiting");
  waitFor(kReq);
  // The reset ends the request's wait only. The payment's tag is still open, so both the waiting
  // state and the lock stay until that tag is stopped.
  MessageDelegate::Reset();
  EXPECT_TRUE(WaitingUtil::isWaiting());
  EXPECT_FALSE(director().eventDispatcher().isEnabled());
  WaitingUtil::StopWait("pay_waiting");
  EXPECT_FALSE(WaitingUtil::isWaiting());
}

TEST_F(WaitingUtilTest, TheLockGoesOffOnlyWithTheLastTag) {
  WaitingUtil::StartWait("a");
  stepFor(2);
  // The clock runs from the first tag: two seconds with a and two more with b make 4, past the
  // limit, although b alone has waited only 2.
  WaitingUtil::StartWait("b");
  EXPECT_EQ(WaitingUtil::elapsedTime(), 2) << "a second tag does not restart the clock";
  stepFor(2);
  ASSERT_NE(WaitingUtil::spinner(), nullptr);
  // Stopping a tag that is not open must not count as an end, or the lock would go while a and b
  // still wait.
  WaitingUtil::StopWait("never-started");
  WaitingUtil::StopWait("a");
  EXPECT_TRUE(WaitingUtil::isWaiting());
  EXPECT_NE(WaitingUtil::spinner(), nullptr);
  WaitingUtil::StopWait("b");
  EXPECT_FALSE(WaitingUtil::isWaiting());
  EXPECT_EQ(WaitingUtil::spinner(), nullptr);
  EXPECT_EQ(locks_, (std::vector<std::string>{"+WaitingUtil", "-WaitingUtil"}));
}

TEST_F(WaitingUtilTest, StopWaitWithNothingOpenReleasesNoTouchLock) {
  // Without an argument the tag is "default". The lock callback may run only when a last open tag
  // closes; a release here could undo a lock that someone else holds.
  WaitingUtil::StopWait();
  WaitingUtil::StopWait("pay_waiting");
  EXPECT_TRUE(locks_.empty());
  EXPECT_FALSE(WaitingUtil::isWaiting());
}

TEST_F(WaitingUtilTest, ANewRunningSceneGetsANewSpinnerAndAReportAtOnce) {
  waitFor(kReq);
  stepFor(3.5);
  ASSERT_EQ(g_reports.size(), 1u);
  // Holds a reference to the old spinner after its scene is gone. If it were freed, the new one
  // could get the same address and the comparison below would prove nothing.
  core::Ref<engine::Node> old(WaitingUtil::spinner());
  auto next = engine::Node::create();
  director().runWithScene(next);  // the old scene and its spinner are cleaned up
  EXPECT_EQ(WaitingUtil::spinner(), nullptr);
  stepFor(kDt);
  ASSERT_NE(WaitingUtil::spinner(), nullptr);
  EXPECT_EQ(WaitingUtil::spinner()->getParent(), next.get());
  EXPECT_NE(WaitingUtil::spinner(), old.get());
  // The second report comes one frame after the scene change, at about 3.5 s, and not at 13 s:
  // making a spinner for a request that is overdue also reports it.
  EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(WaitingUtilTest, WithoutASessionReportsAreSkipped) {
  // Sets everything up a second time, now without a session. Only the reports depend on it; the
  // lock, the clock and the spinner go on as usual.
  start(false);
  waitFor(kReq);
  stepFor(25);
  EXPECT_TRUE(g_reports.empty());
  EXPECT_NE(WaitingUtil::spinner(), nullptr);
  EXPECT_TRUE(WaitingUtil::isWaiting());
}

TEST_F(WaitingUtilTest, LoadingTheRegistryAgainKeepsOneWatchdog) {
  app_ = app::MyApp::create();  // the component registry loads once more
  WaitingUtil::StartWait();
  stepFor(1);
  // With two watchdogs scheduled, one second would be counted twice and read 2.
  EXPECT_EQ(WaitingUtil::elapsedTime(), 1);
  director().reset();  // empties the scheduler
  // The wait itself outlasts the emptied scheduler, but nothing counts its time until the registry
  // loads again. Then it goes on from 1 and reaches 1.5.
  app_ = app::MyApp::create();
  stepFor(0.5);
  EXPECT_EQ(WaitingUtil::elapsedTime(), 1.5);
}

TEST_F(WaitingUtilTest, DataReadsIsWaitingAndOpensAndClosesWaits) {
  // Reads the module the way data does, through the registry. isWaiting is asked for anew each
  // time and has to follow the current state, not the value it had at loading.
  Value module = app_->registry("component").get("waitingUtil");
  ASSERT_TRUE(module.isHost());
  EXPECT_FALSE(module.asHost().member("isWaiting").asBool());
  const Value tag[] = {"pay_waiting"};
  module.asHost().call("StartWait", tag);
  EXPECT_TRUE(module.asHost().member("isWaiting").asBool());
  module.asHost().call("StopWait", {});  // "default" was never opened
  EXPECT_TRUE(WaitingUtil::isWaiting());
  module.asHost().call("StopWait", tag);
  EXPECT_FALSE(module.asHost().member("isWaiting").asBool());
}

}  // namespace
