/*
 * Covers the login manager's setup, teardown and small services, and the session object through
 * which lower layers reach it. Each AppSession call checks that the app exists, then forwards to
 * the manager. init ties network message types to handler methods and starts the login state over.
 * Alerts and toasts go to their services when installed and otherwise to the log.
 */
#include "app/models/login/loginmanager.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "native/network.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"

namespace login {

using namespace detail;

namespace detail {
const core::LogDomain kLog("login");
}  // namespace detail

namespace {

// The session the layers below the models reach: the running app's login
// manager, made on first use as any manager is. Nothing before the app.
class AppSession final : public app::Session {
 public:
  void reportBug(const std::string& text) override {
    if (app::AppStatic) login().ReportBug(text);
  }
  void returnToLoginScene() override {
    if (app::AppStatic) login().DoReturnToLoginScene();
  }
  void gatherGameData(int type, core::Args values) override {
    if (app::AppStatic) login().GatherGameData(type, values);
  }
  std::optional<bool> testServer() override {
    // Nothing means there is no app yet, which a caller can tell apart from a plain false.
    if (!app::AppStatic) return std::nullopt;
    return login().testServer;
  }

 private:
  // Dereferences AppStatic unchecked, so each caller must test it first.
  static LoginManager& login() { return *app::AppStatic->manager<LoginManager>(); }
};

AppSession appSession;

}  // namespace

LoginManager::LoginManager(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {
  // Registration installs this same object; doing it here too covers a manager constructed without
  // registerLoginManager.
  app::installService<app::Session>(appSession);
}

LoginManager::~LoginManager() {
  *alive_ = false;
  // Callbacks made by whileAlive do nothing from here on, and the three scheduler tasks are taken
  // off so that none is left behind.
  if (scheduleId) engine::Director::instance().scheduler().unschedule(*scheduleId);
  if (replyTimer_) engine::Director::instance().scheduler().unschedule(*replyTimer_);
  if (tempPayScheduleId) engine::Director::instance().scheduler().unschedule(*tempPayScheduleId);
}

void LoginManager::init() {
  auto& net = native::NetWork::instance();
  // Binds a member handler into a callback that holds only a weak reference to alive_, so a
  // message arriving after the manager is destroyed is dropped.
  auto route = [this](void (LoginManager::*handler)(const Msg&)) {
    return whileAlive([this, handler](const Msg& m) { (this->*handler)(m); });
  };
  net.RegService(tag::MsgTpSessionConnect, route(&LoginManager::OnConnect));
  net.RegService(tag::MsgTpSocketDisConnect, route(&LoginManager::OnDisConnect));
  net.RegService(tag::MsgTpChannelLogin, route(&LoginManager::OnLogin));
  net.RegService(tag::Error, route(&LoginManager::OnError));
  net.RegService(tag::MsgError, route(&LoginManager::OnMsgError));
  net.RegService(tag::Base_ClientVersion, route(&LoginManager::OnNewClientVersion));

  // A fresh PlatformInfo also drops channel parameters saved earlier.
  connectStatus = ConnectStatus::Sta_Disconnect;
  connectDirtyTime = 0;
  haveAccount = false;
  platformInfo = PlatformInfo{};
  platformInfo.loginSta = PlatSta::Sta_PlatBeforeInit;
  // Another player's orders are not ours to commit.
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"},
                                        whileAlive([this](const core::Value&, const core::Value&) {
                                          tempPayMap.clear();
                                          tempPayAry.clear();
                                        }));

  for (const char* root : {"worldmap.mapscene", "city.uicity", "campaignmap.mapscene"})
    app::SceneStack::RegisterRootScene(root, kDoorView);
  app::SceneStack::RegisterUpScene("combat.combatscene", kDoorView);
}

void LoginManager::ReportBug(const std::string& text) {
  // The text is passed as an argument, not as the format, so a percent sign in a report is printed
  // as it stands.
  core::printInfo("%s", text.c_str());
  auto msg = native::QelNetMsg::create();
  msg->WriteType(tag::BugReport);
  msg->WriteString(text);
  native::NetWork::instance().SendMsg(msg);
}

int LoginManager::GetNetWorkStatus() const { return native::NetWork::instance().isConnected() ? 1 : 0; }

// When no alert service is installed, onOk is dropped without running, so a caller that depends on
// it has to act on the false answer.
bool LoginManager::showAlert(const std::string& text, std::function<void()> onOk, std::optional<std::string> okTitle) {
  if (!app::hasService<app::Alerts>()) {
    kLog.printInfo("LoginManager: no alert service, not shown: %s", text.c_str());
    return false;
  }
  return app::alerts().alert(text, std::move(onOk), std::move(okTitle));
}

void LoginManager::showToast(const std::string& text, bool good) {
  if (!app::hasService<app::Toasts>()) {
    kLog.printInfo("LoginManager: no toast service, not shown: %s", text.c_str());
    return;
  }
  app::toasts().show(text, good);
}

void registerLoginManager() {
  app::registerManager<LoginManager>(LoginManager::kKey);
  // Makes the session reachable before any manager exists; the first call through it, once the app
  // is there, creates the manager.
  app::installService<app::Session>(appSession);
}

}  // namespace login
