// A channel build end to end over the loopback: the scripted SDK signs in,
// localserver's channel backend verifies the sign-in, the game login runs,
// the signed role-event report is taken, and a purchase goes from the pay
// operation through the temporary order to its commit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "native/httprequest.hpp"
#include "native/msgtag.hpp"
#include "native/platforminterface.hpp"
#include "tests/integration/login_loopback.hpp"
#include "tools/fakesdk/fakesdk.hpp"
#include "tools/localserver/http_channel.hpp"
#include "tools/localserver/httpside.hpp"

namespace {

using login::PlatOpt;
using login::PlatSta;
namespace tag = native::MSG_TAG;

constexpr const char* kReportKey = "k3y_for_this_test1";

class ChannelOverLoopback : public loopback::LoginLoopbackFixture {
 protected:
  void SetUp() override {
    LoginLoopbackFixture::SetUp();
    mgr().platformInfo.loginSta = PlatSta::Sta_PlatBeforeInit;
    native::HttpRequest::instance().reset();
    server = std::make_unique<localserver::LocalServer>(loopback::scenarioOptions());
    std::ifstream file(localserver::defaultScenarioPath());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto routes = localserver::readHttpSection(text, server->port());
    // The first backend's channel answers as the third's does.
    routes["/kwLogin.do"] = routes.at("/mvLogin.do");
    localserver::mountChannelRoutes(http.server(), std::move(routes), [this](const std::string& line) {
      std::lock_guard lock(hitsMutex);
      hits.push_back(line);
    });
    ::setenv("MORVANT_REPORT_KEY", kReportKey, 1);
    http.start(0);
    app::resetGlobalSettings();
    app::loadGlobalSettings(std::string(GAME_SOURCE_DIR) + "/res/config.json");
    app::setSetting("CHANNEL_BACKEND_1", core::Value("127.0.0.1"));
    app::setSetting("CHANNEL_BACKEND_3", core::Value("127.0.0.1"));
    app::setSetting("MORVANT_REPORT_HOST", core::Value("127.0.0.1"));
    app::setSetting("CHANNEL_BACKEND_PORT", core::Value(http.port()));
    app::globalSettings().set(login::LoginManager::kReplyTimeoutSetting, 0);
    sdk = fakesdk::installFakeSdk("morvant");
    sdk->script().params->set("autoLogin", core::Value("true"));
  }
  void TearDown() override {
    native::HttpRequest::instance().reset();
    native::IPlatformInterface::installSdk(nullptr);
    ::unsetenv("MORVANT_REPORT_KEY");
    app::resetGlobalSettings();
    LoginLoopbackFixture::TearDown();
  }
  template <class F>
  bool play(F done) {
    return run([&] {
      native::HttpRequest::instance().poll();
      return done();
    });
  }
  int received(int type) const {
    int n = 0;
    for (const auto& m : server->received()) n += m->type() == type;
    return n;
  }
  void signIn() {
    ASSERT_TRUE(mgr().IsUsePlatform());
    mgr().DoPlatformOpt(PlatOpt::OptTp_PreInit);
    ASSERT_TRUE(play([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LoginComplete; }));
  }

  // Requests the backend answered on path with 200.
  std::size_t backendHits(const std::string& path) {
    std::lock_guard lock(hitsMutex);
    return static_cast<std::size_t>(std::count(hits.begin(), hits.end(), "http " + path + ": 200"));
  }

  std::mutex hitsMutex;
  std::vector<std::string> hits;
  localserver::HttpSide http;
  std::shared_ptr<fakesdk::FakeSdk> sdk;
};

TEST_F(ChannelOverLoopback, TheSdkSignsInAndTheChannelLoginReachesTheFirstData) {
  signIn();
  EXPECT_EQ(sdk->codes(), (std::vector<int>{PlatOpt::OptTp_PreInit, PlatOpt::OptTp_Init, PlatOpt::OptTp_Login}));
  EXPECT_EQ(mgr().accountid, "mv-account");
  EXPECT_EQ(mgr().platformInfo.params->get("loginPort"), core::Value(server->port()));
  EXPECT_EQ(received(tag::MsgTpChannelLogin), 1);
  // The entering report was signed as the backend checks it.
  ASSERT_TRUE(play([&] { return backendHits("/game/log/test") == 1; }));
  play([&] { return native::HttpRequest::instance().pending() == 0; });
  EXPECT_TRUE(toasts.empty());
  EXPECT_TRUE(alerts.empty());
  for (const auto& line : testsupport::loggedLines())
    for (const char* secret : {"mv-password", "fake-access-token", "fake-pay-token", kReportKey})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(ChannelOverLoopback, ANewRoleIsReportedAsCreatedThenEntered) {
  sdk = fakesdk::installFakeSdk("kw");
  signIn();
  std::vector<std::string> reports;
  for (const auto& op : sdk->operations())
    if (op.code == PlatOpt::OptTp_UserInfo) reports.emplace_back(op.params.asTable().get("type").textOr("?"));
  EXPECT_EQ(reports, (std::vector<std::string>{"create", "enter"}));
}

TEST_F(ChannelOverLoopback, APurchaseIsPaidKeptAsATemporaryOrderAndCommitted) {
  signIn();
  auto pay = core::Table::make();
  pay->set("productId", core::Value("3"));
  pay->set("price", core::Value(6));
  mgr().Payment(pay);
  ASSERT_TRUE(play([&] { return received(tag::Activity_TempPay) == 1; }));
  EXPECT_EQ(sdk->codes().back(), PlatOpt::OptTp_Pay);
  // The order arrives as a pending record, is committed and then completed.
  ASSERT_TRUE(play([&] { return received(tag::Activity_TempPayComplete) == 1; }));
  ASSERT_TRUE(play([&] {
    auto row = data().GetPlayerData("temppay", 1);
    return row && row->member("complete") == core::Value(1) && mgr().tempPayAry.empty();
  }));
  EXPECT_EQ(data().GetPlayerData("temppay", 1)->member("money"), core::Value(600));
  EXPECT_FALSE(mgr().tempPayScheduleId) << "the per-frame check stops with the list empty";
  EXPECT_TRUE(toasts.empty());
}

TEST_F(ChannelOverLoopback, SigningOutInTheSdkReportsTheExitThenTheChooserLeadsToANewLogin) {
  testsupport::RecordingSceneViews views;
  testsupport::StandIns stand;
  stand.service<app::SceneViews>(views);
  signIn();
  const std::size_t reportsBefore = backendHits("/game/log/test");
  sdk->signOut();
  // The automatic sign-in was used up: the chooser asks this time.
  ASSERT_TRUE(play([&] { return !views.opened.empty(); }));
  EXPECT_EQ(mgr().connectStatus, login::ConnectStatus::Sta_Disconnect);
  ASSERT_TRUE(play([&] { return backendHits("/game/log/test") > reportsBefore; })) << "the exit report";
  const core::Value style(1);
  views.opened[0].args.at(0).asCallable().call(std::span<const core::Value>(&style, 1));
  ASSERT_TRUE(play([&] { return mgr().platformInfo.loginSta == PlatSta::Sta_LoginComplete; }));
  EXPECT_EQ(sdk->operations().back().params.asTable().get("loginStyle"), core::Value(1));
  EXPECT_EQ(received(tag::MsgTpChannelLogin), 2);
}

}  // namespace
