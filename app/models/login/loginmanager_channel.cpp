// The channel side: the SDK bridge (operations out, progress, errors and
// commands back), the status machine that walks the SDK from init to
// signed in, the review-build check and the login style of the channel
// that offers two login services.

#include <utility>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/channel/facebookmgr.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "app/models/login/platparam.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "native/gparam.hpp"
#include "native/network.hpp"
#include "native/platforminterface.hpp"
#include "native/typedvalue.hpp"

namespace login {

using namespace detail;
using core::Value;

namespace {

constexpr const char* kMorvant = "morvant";
constexpr const char* kChooserView = "uiplatmorvantlogin";
constexpr const char* kTextRetry = "重试";
constexpr const char* kTextGuestPurchase = "您当前使用的是游客账号，无法购买钻石\n是否立即去绑定账号？";
constexpr const char* kTextBind = "去绑定";
constexpr const char* kTextCancel = "取消";
constexpr const char* kPayWaitTag = "pay_waiting";

std::string textOf(const Value& v) { return v.isText() ? std::string(v.asText()) : std::string(); }

core::Ref<core::Table> copyOf(const core::Ref<core::Table>& t) {
  auto out = core::Table::make();
  if (t) t->forEach([&](const Value& k, const Value& v) { out->set(k, v); });
  return out;
}

}  // namespace

std::string LoginManager::platName() const { return textOf(platformInfo.params->get("platName")); }

bool LoginManager::IsUsePlatform() {
  if (usePlatform) return *usePlatform;
  const bool debugModel = native::G_PARAM().has(Value("DEBUG_MODEL"));
  usePlatform = !debugModel && native::IPlatformInterface::IsPlatformExist();
  if (*usePlatform) installPlatform();
  return *usePlatform;
}

void LoginManager::installPlatform() {
  auto& net = native::NetWork::instance();
  auto route = [this](void (LoginManager::*handler)(const Msg&)) {
    return whileAlive([this, handler](const Msg& m) { (this->*handler)(m); });
  };
  net.RegService(native::kPlatformProgressMsg, route(&LoginManager::OnPlatformStatus));
  net.RegService(native::kPlatformErrorMsg, route(&LoginManager::OnPlatformError));
  net.RegService(native::kPlatformCommandMsg, route(&LoginManager::OnPlatformCommand));
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"platformInfo"},
                                        whileAlive([this](const Value&, const Value&) { OnPlatformInfoChanged(); }));
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"temppay"},
                                        whileAlive([this](const Value&, const Value&) { takeInTempPay(); }));
}

void LoginManager::WriteObject(native::QelNetMsg& msg, const Value& obj) { native::WriteObject(msg, obj); }

Value LoginManager::ReadObject(native::QelNetMsg& msg) { return native::ReadObject(msg); }

void LoginManager::SavePlatParam(const core::Ref<core::Table>& params) {
  if (!params) return;
  params->forEach([&](const Value& k, const Value& v) {
    platformInfo.params->set(k, v);
    // Values stay out of the log: they hold tokens and the game password.
    kLog.printInfo("Platform get info param %s", core::toDisplayText(k).c_str());
  });
}

core::Ref<core::Table> LoginManager::GetPlatParam(const Value& paramsCfg,
                                                  std::initializer_list<core::Ref<core::Table>> sources) {
  return ResolvePlatParam(paramsCfg, sources);
}

void LoginManager::sendPlatformMsg(int optType, const Value& params) {
  auto msg = native::QelNetMsg::create();
  msg->WriteType(optType);
  native::WriteObject(*msg, params);
  native::IPlatformInterface::SendPlatformMsg(msg);
}

void LoginManager::DoPlatformOpt(int optType, const core::Ref<core::Table>& params) {
  if (!IsUsePlatform()) return;
  // The SDK is busy; the client never sets curOpt itself.
  if (platformInfo.curOpt != 0) return;
  checkExamine();
  core::Ref<core::Table> p = params;
  if (optType == PlatOpt::OptTp_Init && !addInitParams(p ? p : (p = core::Table::make()))) return;
  if (platName() == kMorvant) {
    if (optType == PlatOpt::OptTp_Login && !settleLoginStyle(p ? p : (p = core::Table::make()))) return;
    if (optType == PlatOpt::OptTp_Logout) morvantLoginStyle.reset();
  }
  sendPlatformMsg(optType, p ? Value(p) : Value());
}

bool LoginManager::OffersFacebook() {
  if (!IsUsePlatform()) return false;
  checkExamine();
  if (isExamine.value_or(false)) return false;
  return ChannelHasFacebook(platName());
}

void LoginManager::checkExamine() {
  if (isExamine) return;
  const Value name = platformInfo.params->get("platName"), version = platformInfo.params->get("version");
  if (name.isNil() || version.isNil()) return;
  isExamine = false;
  const std::string tag = core::toDisplayText(name) + "_" + core::toDisplayText(version);
  // A missing file names no review build; one that does not read is logged
  // by the kit with its place.
  const Value table = app::readTableFile(app::gameFileReader(), kExamineFile);
  if (!table.isTable()) {
    if (!table.isNil()) kLog.printError("review-build file \"%s\" is not a table", kExamineFile);
    return;
  }
  const Value entry = table.asTable().get(Value(tag));
  if (entry.isNil()) return;
  isExamine = true;
  int replaced = 0;
  if (entry.isTable() && entry.asTable().get("review") == Value(true))
    replaced = ApplyReviewEndpoints(core::toDisplayText(name));
  kLog.printInfo("review build %s: %d endpoints replaced", tag.c_str(), replaced);
}

bool LoginManager::addInitParams(const core::Ref<core::Table>& params) {
  const std::string channel = platName();
  auto url = app::channelEndpoint("PLATFORM_INITURL", channel);
  if (!url) return true;
  if (platInitParam) {
    platInitParam->forEach([&](const Value& k, const Value& v) { platformInfo.params->set(k, v); });
    return true;
  }
  auto fields = ResolvePlatParam(app::channelEntry("PLATFORM_INITPARAM", channel), {platformInfo.params});
  auto again = whileAlive([this, params] { DoPlatformOpt(PlatOpt::OptTp_Init, copyOf(params)); });
  DoHttpReq(*url, Value(fields), whileAlive([this, again](int status, const Msg& reader) {
    std::string why = std::to_string(status);
    if (status == 200) {
      std::string body;
      if (reader && reader->remaining()) core::guarded([&] { body = reader->ReadString(); });
      const Value reply = jsonObject(body);
      if (reply.isTable() && reply.asTable().get("result") == Value("success")) {
        platInitParam = copyOf(core::Ref<core::Table>(&reply.asTable()));
        again();
        return;
      }
      const Value result = reply.isTable() ? reply.asTable().get("result") : Value();
      if (!result.isNil()) why = core::toDisplayText(result);
    }
    showAlert("http request init param failed : " + why, again, std::string(kTextRetry));
  }));
  return false;
}

bool LoginManager::settleLoginStyle(const core::Ref<core::Table>& params) {
  if (!autoLogined && platformInfo.params->get("autoLogin") == Value("true")) {
    autoLogined = true;
    return true;
  }
  if (morvantLoginStyle) {
    params->set("loginStyle", Value(*morvantLoginStyle));
    morvantLoginStyle.reset();
    return true;
  }
  // A second login request while the chooser is up waits on the same chooser.
  if (app::ViewUtil::SearchUINode(kChooserView)) return false;
  auto chosen = core::function(whileAlive([this, params](core::Args a) {
    if (a.empty() || !a[0].isNumber()) return;
    morvantLoginStyle = core::wholeOr(a[0], 0);
    DoPlatformOpt(PlatOpt::OptTp_Login, copyOf(params));
  }));
  const Value chooserArg(chosen);
  if (!app::hasService<app::SceneViews>() ||
      !app::sceneViews().open(kChooserView, std::span<const Value>(&chooserArg, 1)))
    kLog.printError("login style chooser \"%s\" could not open", kChooserView);
  return false;
}

void LoginManager::OnPlatformStatus(const Msg& msg) {
  lastPlatInfo.status = platformInfo.status;
  lastPlatInfo.loginSta = platformInfo.loginSta;
  Value params;
  bool read = core::guarded([&] {
    const double status = msg->ReadNumber(), curOpt = msg->ReadNumber(), lastOpt = msg->ReadNumber();
    std::string lastErr = msg->ReadString();
    params = native::ReadObject(*msg);
    platformInfo.status = status;
    platformInfo.curOpt = curOpt;
    platformInfo.lastOpt = lastOpt;
    platformInfo.lastErr = std::move(lastErr);
  });
  if (!read) {
    kLog.printError("platform status message is malformed");
    return;
  }
  if (params.isTable()) SavePlatParam(core::Ref<core::Table>(&params.asTable()));
  kLog.printInfo("get platform status %d lastOpt %d err %s", core::clampWhole(*platformInfo.status, 0),
                 core::clampWhole(platformInfo.lastOpt.value_or(0), 0), platformInfo.lastErr.c_str());
  app::ViewUtil::DispatchPlayerDataChangeImmediately("platformInfo");
  if (lastPlatInfo.payInfo && platformInfo.lastOpt == static_cast<double>(PlatOpt::OptTp_Pay)) {
    auto pay = std::move(lastPlatInfo.payInfo);
    lastPlatInfo.payInfo = nullptr;
    onPayAnswer(pay);
  }
}

void LoginManager::OnPlatformError(const Msg& msg) {
  std::string text;
  if (!core::guarded([&] { text = msg->ReadString(); }) || text.empty()) return;
  showToast(app::Localization::GetDescText(text), false);
}

void LoginManager::OnPlatformCommand(const Msg& msg) {
  std::string cmd;
  if (!core::guarded([&] { cmd = msg->ReadString(); })) return;
  auto desc = [](const char* t) { return app::Localization::GetDescText(t); };
  if (cmd == "prepay_succ") {
    if (app::Payments* payments = app::payments()) payments->executePaymentBuy();
  } else if (cmd == "prepay_err_guest") {
    if (app::hasService<app::Alerts>())
      app::alerts().confirm(desc(kTextGuestPurchase), whileAlive([this] { DoPlatformOpt(PlatOpt::OptTp_Binding); }), {},
                            desc(kTextBind), desc(kTextCancel));
  } else if (cmd == "pay_start_waiting") {
    if (app::hasService<app::WaitSpinner>()) app::waitSpinner().start(kPayWaitTag);
  } else if (cmd == "pay_stop_waiting") {
    if (app::hasService<app::WaitSpinner>()) app::waitSpinner().stop(kPayWaitTag);
  } else if (cmd == "facebook_1" || cmd == "facebook_2") {
    if (auto fb = getApp().managerIfAny<channel::FacebookManager>())
      fb->GetReward(cmd == "facebook_1" ? channel::FacebookManager::TYPE::LIKE : channel::FacebookManager::TYPE::SHARE);
  } else if (cmd == "binding_success") {
    platformInfo.params->set("isguest", Value(0));
    // The listed id: the settings tab listens by it, never by its text.
    app::NotifyDispatch::DispatchNotification(app::NOTIFY_TAG::BINDING_SUCCESS);
  } else if (cmd == "logout_success" || cmd == kForceOutCommand) {
    app::ViewUtil::CallLater(whileAlive([this] { DoReturnToLoginScene(); }), 1);
  }
}

void LoginManager::showPlatformError(int optType) {
  // One alert at a time: every raise while the error stands would stack another.
  if (platformErrorShown_) return;
  platformErrorShown_ = showAlert(platformInfo.lastErr, whileAlive([this, optType] {
                                    platformErrorShown_ = false;
                                    DoPlatformOpt(optType, core::Table::make());
                                  }),
                                  std::string(kTextRetry));
}

void LoginManager::OnPlatformInfoChanged() {
  if (!platformInfo.status) return;
  // A status that is no whole number in int's range is no state of ours.
  const int cur = core::wholeOr(*platformInfo.status, -1);
  const bool failed = platformInfo.curOpt == 0 && !platformInfo.lastErr.empty();
  if (failed && cur == PlatSta::Sta_PlatBeforeInit) return showPlatformError(PlatOpt::OptTp_Init);
  if (failed && cur == PlatSta::Sta_PlatBeforeLogin) return showPlatformError(PlatOpt::OptTp_Login);
  if (curSta && *curSta == *platformInfo.status) return;
  curSta = *platformInfo.status;
  if (cur == PlatSta::Sta_PlatBeforeInit) {
    platformInfo.loginSta = PlatSta::Sta_PlatBeforeInit;
    DoPlatformOpt(PlatOpt::OptTp_Init, core::Table::make());
  } else if (cur == PlatSta::Sta_PlatBeforeLogin) {
    if (lastPlatInfo.status && *lastPlatInfo.status == static_cast<double>(PlatSta::Sta_PlatLogined)) {
      gatherGameData(SmTp::SmTp_EXIT_GAME);
      DoDisConnect();
    }
    platformInfo.loginSta = PlatSta::Sta_PlatBeforeLogin;
    DoPlatformOpt(PlatOpt::OptTp_Login, core::Table::make());
  } else if (cur == PlatSta::Sta_PlatLogined) {
    platformInfo.loginSta = PlatSta::Sta_PlatLogined;
    doHttpRequest();
  }
}

void LoginManager::RaisePlatformInfo() { app::ViewUtil::DispatchPlayerDataChange("platformInfo"); }

void LoginManager::RaiseLoginDesc(const std::string& text) {
  app::ViewUtil::DispatchPlayerDataChange("loginDesc", core::Value(text));
}

}  // namespace login
