#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/errorreport.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tools/localserver/localserver.hpp"

namespace tag = native::MSG_TAG;

namespace {

// The session's bug report as the client's own: the text goes straight to
// the server as a BugReport message.
class ReportingSession final : public app::Session {
 public:
  void reportBug(const std::string& text) override {
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::BugReport);
    m->WriteString(text);
    native::NetWork::instance().SendMsg(m);
  }
  void returnToLoginScene() override {}
  void gatherGameData(int, core::Args) override {}
  std::optional<bool> testServer() override { return std::nullopt; }
};

}  // namespace

// A handler that raises while the game runs: the error reaches the hook and
// the server receives it as a bug report, and the connection stays usable.
TEST(ErrorRoadOverLoopback, ErrorInAMessageHandlerReachesTheServerAsABugReport) {
  auto& net = native::NetWork::instance();
  net.reset();
  localserver::LocalServer server(loopback::scenarioOptions());

  ReportingSession session;
  app::Session* previous = app::services().slot<app::Session>();
  app::services().slot<app::Session>() = &session;
  app::globalSettings().set(app::kTestServerSetting, true);  // an alert, not a disconnect
  std::vector<std::string> hooked;
  app::installErrorReporting([&](const std::string& m) { hooked.push_back(m); });

  bool sessionUp = false;
  net.RegService(tag::MsgTpSessionConnect, [&](const core::Ref<native::QelNetMsg>&) { sessionUp = true; });
  net.RegService(tag::Base_TimeSync, [](const core::Ref<native::QelNetMsg>&) { core::raise("clock handler broke"); });
  net.Connect("127.0.0.1", server.port());
  ASSERT_TRUE(loopback::pumpUntil([&] { return sessionUp; }));

  net.SendMsg(loopback::message(tag::Base_TimeSync));
  ASSERT_TRUE(loopback::pumpUntil([&] { return !server.bugReports().empty(); }));
  EXPECT_EQ(server.bugReports(), std::vector<std::string>{"clock handler broke"});
  ASSERT_EQ(hooked.size(), 1u);
  EXPECT_NE(hooked[0].find("clock handler broke"), std::string::npos);
  EXPECT_TRUE(net.isConnected());

  app::uninstallErrorReporting();
  app::globalSettings().set(app::kTestServerSetting, core::Value());
  app::services().slot<app::Session>() = previous;
  net.reset();
  testsupport::takeErrors();
}
