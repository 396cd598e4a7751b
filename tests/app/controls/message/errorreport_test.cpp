#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/globalsettings.hpp"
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

class RecordingLogin final : public core::HostObject {
 public:
  Lines calls;
  std::function<void()> duringReport;
  std::optional<bool> testServer;  // the manager's own flag, when it has one

  std::string_view typeName() const override { return "LoginManager"; }
  core::Value member(std::string_view name) override {
    if (name == "testServer" && testServer) return core::Value(*testServer);
    return core::HostObject::member(name);
  }
  core::Value call(std::string_view method, core::Args args) override {
    calls.push_back(std::string(method) + (args.empty() ? "" : ":" + core::toDisplayText(args[0])));
    if (method == "ReportBug" && duringReport) duringReport();
    return {};
  }
};

class OneLoginHost final : public app::AppHost {
 public:
  core::Ref<RecordingLogin> login = core::make<RecordingLogin>();
  core::Ref<core::HostObject> getManager(std::string_view key) override {
    if (key != "login.loginmanager") core::raise("no manager " + std::string(key));
    return login;
  }
};

class ErrorRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    previousHost = app::appHost();
    app::setAppHost(&host);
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
    app::setAppHost(previousHost);
    engine::Director::instance().reset();
  }

  static void useTestServer(bool on) { app::globalSettings().set(app::kTestServerSetting, on); }
  void awaitRequest() {
    MessageDelegate::SendSimpleWaitingMsg(kReq, {}, true, wire.reader("reply"));
    wire.trace.clear();
  }
  bool stillAwaited() const { return MessageDelegate::isWaiting(kReq) && MessageDelegate::callbackCount(kReq) == 1; }
  void seconds(float s) { engine::Director::instance().step(s); }
  const Lines& loginCalls() const { return host.login->calls; }

  testsupport::Wire wire;
  OneLoginHost host;
  app::AppHost* previousHost = nullptr;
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
  ASSERT_TRUE(alertOk);
  alertOk();
  EXPECT_EQ(loginCalls(), (Lines{"ReportBug:boom", "DoReturnToLoginScene"}));
}

TEST_F(ErrorRoad, TheLoginManagersFlagOverridesTheGlobalSetting) {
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
    host.login->testServer = c.manager;
    useTestServer(c.global);
    alerts.clear();
    disconnects = 0;
    core::reportError("boom");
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
  alertOk();
  EXPECT_EQ(loginCalls(), Lines{"ReportBug:bad"});
}

TEST_F(ErrorRoad, ErrorsWhileReportingAreLoggedButNeverReportedAgain) {
  host.login->duringReport = [] {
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
  host.login->duringReport = [] { core::raise("login gone"); };
  core::reportError("outer");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"error report: ReportBug failed: login gone"});
  EXPECT_FALSE(MessageDelegate::isWaiting(kReq));
  seconds(1);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(ErrorRoad, EarlierHookThatLogsTheErrorDoesNotReportItTwice) {
  app::installErrorReporting([](const std::string& m) { core::logLine(core::LogLevel::Error, m); });
  core::reportError("boom");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"RGB:ff0000boom"});
  EXPECT_EQ(loginCalls(), Lines{"ReportBug:boom"});
}

TEST_F(ErrorRoad, BeforeTheAppObjectNothingIsReportedButTheRestRuns) {
  app::setAppHost(nullptr);
  awaitRequest();
  core::printError("early");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"early"});
  EXPECT_TRUE(loginCalls().empty());
  EXPECT_FALSE(MessageDelegate::isWaiting(kReq));
  seconds(1);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(ErrorRoad, UninstalledRoadLeavesErrorLinesAlone) {
  app::uninstallErrorReporting();
  core::printError("plain");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"plain"});
  EXPECT_TRUE(loginCalls().empty());
}

}  // namespace
