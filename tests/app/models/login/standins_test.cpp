// The login manager tested before its neighbours exist: alerts, toasts and
// scene entry are recording stand-ins found through the services hub.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/login/loginmanager.hpp"
#include "app/models/login/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using login::ConnectStatus;
using login::LoginManager;

class LoginStandInsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    native::NetWork::instance().reset();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    login::registerLoginModels();
    standIns_.service<app::Alerts>(alerts_).service<app::Toasts>(toasts_);
    app_ = app::MyApp::create();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    mgr_ = app_->manager<LoginManager>();
  }
  void TearDown() override {
    native::NetWork::instance().reset();
    // The references to the manager and the app are let go, and the global app pointers cleared,
    // before the singletons are reset.
    mgr_ = nullptr;
    app_ = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    testsupport::resetAppSingletons();
  }
  // The server drops the connection while the login reply is awaited.
  void loseTheConnectionDuringLogin() {
    // The status is set by hand, so no real login exchange is needed to reach the awaiting state.
    mgr_->connectStatus = ConnectStatus::Sta_WaitLogin;
    auto msg = native::QelNetMsg::create();
    msg->WriteType(native::MSG_TAG::MsgTpSocketDisConnect);
    native::NetWork::instance().injectReceived(msg);
    native::NetWork::instance().poll();
  }

  testsupport::RecordingAlerts alerts_;
  testsupport::RecordingToasts toasts_;
  // Declared after the two recorders, so it is destroyed before the objects it has registered.
  testsupport::StandIns standIns_;
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;
  core::Ref<LoginManager> mgr_;
};

TEST_F(LoginStandInsTest, ALostConnectionRaisesTheReconnectAlertThroughTheService) {
  loseTheConnectionDuringLogin();
  ASSERT_EQ(alerts_.shown.size(), 1u);
  EXPECT_EQ(alerts_.shown[0].text, "服务器断开连接，请检查您的网络设置，并尝试重新链接");
  EXPECT_EQ(alerts_.shown[0].title, "重 连");
  EXPECT_FALSE(alerts_.shown[0].confirm);
  EXPECT_TRUE(mgr_->onAlert);
  // The status has moved on from Sta_WaitLogin, so the loss is handled as well as announced.
  EXPECT_EQ(mgr_->connectStatus, ConnectStatus::Sta_Disconnect);
}

TEST_F(LoginStandInsTest, AnAlertThatCannotShowLeavesNothingShowing) {
  alerts_.canShow = [] { return false; };
  loseTheConnectionDuringLogin();
  EXPECT_TRUE(alerts_.shown.empty());
  EXPECT_FALSE(mgr_->onAlert) << "a later loss may still alert";
}

TEST_F(LoginStandInsTest, TheServersGeneralErrorIsAToast) {
  // MsgError: text and the number of the failed request.
  auto msg = native::QelNetMsg::create();
  // The fields are written in the order the handler reads them, text before number. The number
  // 9300 does not appear in the toast.
  msg->WriteType(native::MSG_TAG::MsgError);
  msg->WriteString("背包已满");
  msg->WriteLLong(9300);
  native::NetWork::instance().injectReceived(msg);
  native::NetWork::instance().poll();
  EXPECT_EQ(toasts_.shown, (std::vector<std::pair<std::string, bool>>{{"背包已满", true}}));
}

TEST_F(LoginStandInsTest, WithoutAnAlertServiceTheAlertIsLoggedAndNothingShows) {
  // Takes away what SetUp installed, so the manager looks for an alert service and finds none.
  app::uninstallService<app::Alerts>(alerts_);
  loseTheConnectionDuringLogin();
  EXPECT_TRUE(testsupport::loggedInfo(
      "LoginManager: no alert service, not shown: 服务器断开连接，请检查您的网络设置，并尝试重新链接"));
  EXPECT_FALSE(mgr_->onAlert);
}

}  // namespace
