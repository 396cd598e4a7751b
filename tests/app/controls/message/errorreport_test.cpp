/*
 * Checks the road an error takes once error reporting is installed: the earlier hook and the
 * session get the message, awaited requests are reset, and then either an alert appears or the
 * connection is dropped a second later. The fixture puts its own session into the service slot and
 * its own hooks around the reporter, so the outcomes land in lists and a counter that the tests
 * compare. Tests move time by stepping the engine's director. Slot, hooks and setting outlive a
 * single test, so teardown puts them back before the fixture is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/errorreport.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::MessageDelegate;
using Lines = std::vector<std::string>;

constexpr int kReq = 9300;

class RecordingSession final : public app::Session {
 public:
  Lines calls;
  // Runs inside reportBug after the text is recorded, so a case can log or raise errors while a
  // report is still under way.
  std::function<void()> duringReport;
  std::optional<bool> onTestServer;  // the session's own flag, when it has one

  void reportBug(const std::string& text) override {
    calls.push_back("ReportBug:" + text);
    if (duringReport) duringReport();
  }
  void returnToLoginScene() override { calls.push_back("DoReturnToLoginScene"); }
  void gatherGameData(int, core::Args) override {}
  std::optional<bool> testServer() override { return onTestServer; }
};

class ErrorRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    // The slot will point at a member of this fixture, so the old pointer is kept and put back in
    // TearDown before the session is destroyed.
    previousSession = app::services().slot<app::Session>();
    app::services().slot<app::Session>() = &session;
    app::installErrorReporting([this](const std::string& m) { earlier.push_back(m); });
    app::setDisconnectHook([this] { ++disconnects; });
    app::setImportantAlertHook([this](const std::string& text, std::function<void()> ok) {
      alerts.push_back(text);
      alertOk = std::move(ok);
    });
    useTestServer(false);
  }
  void TearDown() override {
    app::uninstallErrorReporting();
    core::setErrorHook(nullptr);
    app::setDisconnectHook(nullptr);
    app::setImportantAlertHook(nullptr);
    app::globalSettings().set(app::kTestServerSetting, core::Value());
    app::services().slot<app::Session>() = previousSession;
    engine::Director::instance().reset();
  }

  static void useTestServer(bool on) { app::globalSettings().set(app::kTestServerSetting, on); }
  // Leaves one request awaited with its callback kept, then empties the trace, so that what the
  // trace holds later comes from the error under test.
  void awaitRequest() {
    MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, wire.reader("reply"));
    wire.trace.clear();
  }
  // The wait and the callback are kept apart, so both are checked; an error that cleared just one
  // of them would not pass.
  bool stillAwaited() const { return MessageDelegate::isWaiting(kReq) && MessageDelegate::callbackCount(kReq) == 1; }
  void seconds(float s) { engine::Director::instance().step(s); }
  const Lines& loginCalls() const { return session.calls; }

  testsupport::Wire wire;
  RecordingSession session;
  app::Session* previousSession = nullptr;
  Lines earlier, alerts;
  std::function<void()> alertOk;
  int disconnects = 0;
};

TEST_F(ErrorRoad, ScriptErrorOnALiveServerReportsAtOnceAndDisconnectsOneSecondLater) {
  awaitRequest();
  core::guarded([] { core::raise("boom"); });

  EXPECT_EQ(earlier, Lines{"RGB:ff0000boom"});
  EXPECT_EQ(loginCalls(), Lines{"ReportBug:boom"});
  EXPECT_FALSE(MessageDelegate::isWaiting(kReq));
  EXPECT_EQ(MessageDelegate::callbackCount(kReq), 0);
  EXPECT_EQ(wire.trace, Lines{"StopWait"});
  // Two steps of 0.5 bracket the one-second delay: the count is 0 after the first and 1 after the
  // second. The further 5 seconds show that the disconnect does not repeat.
  seconds(0.5f);
  EXPECT_EQ(disconnects, 0);
  seconds(0.5f);
  EXPECT_EQ(disconnects, 1);
  seconds(5);
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ErrorRoad, ScriptErrorOnATestServerAlertsAndItsOkReturnsToTheLoginScene) {
  useTestServer(true);
  core::reportError("boom");
  EXPECT_EQ(alerts, Lines{"boom"});
  seconds(2);
  EXPECT_EQ(disconnects, 0);
  // Calling an empty std::function throws, so the test stops here if no alert handed over its OK
  // action.
  ASSERT_TRUE(alertOk);
  alertOk();
  EXPECT_EQ(loginCalls(), (Lines{"ReportBug:boom", "DoReturnToLoginScene"}));
}

TEST_F(ErrorRoad, TheSessionsFlagOverridesTheGlobalSetting) {
  // An empty manager means that the session has no flag and the global setting decides. Otherwise
  // the setting is ignored, so {false, true} disconnects although the setting is on.
  struct Case {
    std::optional<bool> manager;
    bool global;
    bool alert;
  };
  const Case cases[] = {
      {true, false, true},
      {false, true, false},
      {std::nullopt, true, true},
      {std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    session.onTestServer = c.manager;
    useTestServer(c.global);
    alerts.clear();
    disconnects = 0;
    core::reportError("boom");
    // The full second lets a pending disconnect fire inside its own case, so that it is not
    // counted in the next one.
    seconds(1);
    EXPECT_EQ(alerts.size(), c.alert ? 1u : 0u) << c.global;
    EXPECT_EQ(disconnects, c.alert ? 0 : 1) << c.global;
  }
}

TEST_F(ErrorRoad, ErrorLineTakesTheSameRoadAndClearsTheWaitAndItsCallback) {
  awaitRequest();
  core::printError("bad %d", 7);
  EXPECT_EQ(testsupport::takeErrors(), Lines{"bad 7"});
  EXPECT_EQ(loginCalls(), Lines{"ReportBug:bad 7"});
  EXPECT_FALSE(MessageDelegate::isWaiting(kReq));
  EXPECT_EQ(MessageDelegate::callbackCount(kReq), 0);
  seconds(1);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(ErrorRoad, PrintErrorWithoutThrowReportsOnceKeepsTheWaitAndStillDisconnects) {
  awaitRequest();
  // Unlike printError, this leaves the request awaited and its callback in place, so a reply can
  // still be served; report and disconnect stay the same.
  app::printErrorWithoutThrow("bad %d", 7);
  EXPECT_EQ(testsupport::takeErrors(), Lines{"bad 7"});
  EXPECT_EQ(loginCalls(), Lines{"ReportBug:bad 7"});
  EXPECT_TRUE(stillAwaited());
  EXPECT_TRUE(wire.trace.empty());
  seconds(1);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(ErrorRoad, PrintErrorWithoutThrowOnATestServerAlertsButItsOkStaysPut) {
  useTestServer(true);
  awaitRequest();
  app::printErrorWithoutThrow("bad");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"bad"});
  EXPECT_TRUE(stillAwaited());
  ASSERT_EQ(alerts, Lines{"bad"});
  // This OK action adds no DoReturnToLoginScene, unlike the one handed over after reportError.
  alertOk();
  EXPECT_EQ(loginCalls(), Lines{"ReportBug:bad"});
}

TEST_F(ErrorRoad, ErrorsWhileReportingAreLoggedButNeverReportedAgain) {
  // Three ways to cause an error from within a report. Each must end as a log line; reporting one
  // would enter reportBug again and run this function once more, without end.
  session.duringReport = [] {
    core::printError("inner line");
    core::reportError("inner error");
    app::printErrorWithoutThrow("inner print");
  };
  core::reportError("outer");
  EXPECT_EQ(loginCalls(), Lines{"ReportBug:outer"});
  EXPECT_EQ(testsupport::takeErrors(), (Lines{"inner line", "inner error", "inner print"}));
  EXPECT_EQ(earlier, Lines{"RGB:ff0000outer"});
  seconds(1);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(ErrorRoad, AFailingReportStillResetsAndDisconnects) {
  awaitRequest();
  // The raise leaves reportBug early. It must become a log line of its own and not cut off the
  // reset and the disconnect that follow.
  session.duringReport = [] { core::raise("login gone"); };
  core::reportError("outer");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"error report: ReportBug failed: login gone"});
  EXPECT_FALSE(MessageDelegate::isWaiting(kReq));
  seconds(1);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(ErrorRoad, EarlierHookThatLogsTheErrorDoesNotReportItTwice) {
  // This earlier hook writes the message it is handed back to the log as an error line, which
  // could itself start a report; the single ReportBug entry shows that it does not.
  app::installErrorReporting([](const std::string& m) { core::logLine(core::LogLevel::Error, m); });
  core::reportError("boom");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"RGB:ff0000boom"});
  EXPECT_EQ(loginCalls(), Lines{"ReportBug:boom"});
}

TEST_F(ErrorRoad, WithoutASessionNothingIsReportedButTheRestRuns) {
  app::services().slot<app::Session>() = nullptr;
  awaitRequest();
  core::printError("early");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"early"});
  EXPECT_TRUE(loginCalls().empty());
  EXPECT_FALSE(MessageDelegate::isWaiting(kReq));
  seconds(1);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(ErrorRoad, UninstalledRoadLeavesErrorLinesAlone) {
  // TearDown uninstalls once more after this, so a second uninstall has to be harmless.
  app::uninstallErrorReporting();
  core::printError("plain");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"plain"});
  EXPECT_TRUE(loginCalls().empty());
}

}  // namespace
