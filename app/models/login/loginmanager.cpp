#include "app/models/login/loginmanager.hpp"

#include <cmath>
#include <limits>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace login {
namespace {

namespace tag = native::MSG_TAG;
using Msg = core::Ref<native::QelNetMsg>;
using playerdata::PlayerDataMgr;

constexpr const char* kLoginLock = "login";
constexpr const char* kDoorView = "base.trans.transdoor";
constexpr const char* kLoginSceneView = "MainScene";
constexpr std::size_t kMaxHostName = 253;

constexpr const char* kTextConnecting = "服务器连接中...";
constexpr const char* kTextLoggingIn = "角色用力登录中...";
constexpr const char* kTextLoginAccepted = "登录成功，等待服务器响应...";
constexpr const char* kTextLoading = "资源加载中...";
constexpr const char* kTextConnectionLost = "服务器断开连接，请检查您的网络设置，并尝试重新链接";
constexpr const char* kTextReconnect = "重 连";
constexpr const char* kTextCannotConnect = "无法连接服务器，请检查网络设置并重试";
constexpr const char* kTextTooOld = "客户端版本过低，需要版本{1}，请重启游戏进行更新";
constexpr const char* kTextNewVersion = "新版本{1}放出，请重启游戏进行更新";
constexpr const char* kServerErrorPrefix = "Server Return Error: ";

constexpr int kResultVersionTooLow = 0x20a;

// Texts from outside (addresses, accounts) as one printable log line.
std::string printable(std::string_view s, std::size_t limit = 300) {
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f)
      out += core::strprintf("\\x%02x", c);
    else
      out += static_cast<char>(c);
  }
  if (s.size() > limit) out += "...";
  return out;
}

bool isIpv4(std::string_view s) {
  int parts = 0;
  std::size_t i = 0;
  while (true) {
    std::size_t start = i;
    int value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 3) value = value * 10 + (s[i++] - '0');
    // Leading zeros read as octal in some resolvers.
    if (i == start || value > 255 || (i - start > 1 && s[start] == '0')) return false;
    ++parts;
    if (i == s.size()) return parts == 4;
    if (s[i] != '.' || parts == 4) return false;
    ++i;
  }
}

std::string hostNameProblem(std::string_view s) {
  if (s.empty()) return "the address is empty";
  if (s.size() > kMaxHostName) return "the address is longer than 253 bytes";
  bool numeric = true;
  std::size_t label = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (label == 0) return "the address has an empty part";
      label = 0;
      continue;
    }
    if (!letter && !digit && c != '-') return "the address may hold only letters, digits, dots and hyphens";
    if (c == '-' && label == 0) return "a part of the address begins with a hyphen";
    if (++label > 63) return "a part of the address is longer than 63 bytes";
    if (!digit) numeric = false;
  }
  if (label == 0) return "the address has an empty part";
  if (numeric) return "the address is not a valid IPv4 address";
  return {};
}

std::optional<int> wholeInt(double v) {
  if (!std::isfinite(v) || v != std::floor(v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

double now() { return engine::processSeconds(); }

// Switches the mirror's queries to the swap set for as long as it lives.
class SwapReads {
 public:
  explicit SwapReads(PlayerDataMgr& m) : m_(m) { m_._setUseSwap(true); }
  ~SwapReads() { m_._setUseSwap(false); }
  SwapReads(const SwapReads&) = delete;
  SwapReads& operator=(const SwapReads&) = delete;

 private:
  PlayerDataMgr& m_;
};

core::Ref<PlayerDataMgr> mirrorOf(app::MyApp& app) { return app.getManagerAs<PlayerDataMgr>(PlayerDataMgr::kKey); }

double numberField(const core::Ref<core::HostObject>& record, std::string_view name) {
  return record ? record->member(name).numberOr(0) : 0;
}

Msg messageArg(core::Args a, const char* method) {
  const core::Value& v = core::arg(a, 0);
  auto* m = v.isHost() ? dynamic_cast<native::QelNetMsg*>(&v.asHost()) : nullptr;
  if (!m) core::raise(std::string("LoginManager:") + method + " expects a message");
  return Msg(m);
}

std::optional<std::string> optText(const core::Value& v) {
  if (v.isNil()) return std::nullopt;
  if (!v.isText()) core::raise(std::string("LoginManager expects a text, got ") + v.kindName());
  return std::string(v.asText());
}

std::optional<int> optPort(const core::Value& v) {
  if (v.isNil()) return std::nullopt;
  if (!v.isNumber()) core::raise(std::string("LoginManager:Connect expects a port number, got ") + v.kindName());
  auto p = wholeInt(v.asNumber());
  // An impossible port goes on as 0, which Connect refuses with its own message.
  return p ? *p : 0;
}

core::Value optNumber(const std::optional<double>& v) { return v ? core::Value(*v) : core::Value(); }

}  // namespace

LoginManager::LoginManager(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}

LoginManager::~LoginManager() {
  *alive_ = false;
  if (scheduleId) engine::Director::instance().scheduler().unschedule(*scheduleId);
  if (replyTimer_) engine::Director::instance().scheduler().unschedule(*replyTimer_);
}

void LoginManager::init() {
  auto& net = native::NetWork::instance();
  auto route = [this](void (LoginManager::*handler)(const Msg&)) {
    return whileAlive([this, handler](const Msg& m) { (this->*handler)(m); });
  };
  net.RegService(tag::MsgTpSessionConnect, route(&LoginManager::OnConnect));
  net.RegService(tag::MsgTpSocketDisConnect, route(&LoginManager::OnDisConnect));
  net.RegService(tag::MsgTpChannelLogin, route(&LoginManager::OnLogin));
  net.RegService(tag::Error, route(&LoginManager::OnError));
  net.RegService(tag::MsgError, route(&LoginManager::OnMsgError));
  net.RegService(tag::Base_ClientVersion, route(&LoginManager::OnNewClientVersion));

  connectStatus = ConnectStatus::Sta_Disconnect;
  connectDirtyTime = 0;
  haveAccount = false;
  platformInfo = PlatformInfo{};
  platformInfo.loginSta = PlatSta::Sta_PlatBeforeInit;

  for (const char* root : {"worldmap.mapscene", "city.uicity", "campaignmap.mapscene"})
    app::SceneStack::RegisterRootScene(root, kDoorView);
  app::SceneStack::RegisterUpScene("combat.combatscene", kDoorView);
}

std::string LoginManager::ServerAddressProblem(const std::string& address, int port) {
  if (port < 1 || port > 65535) return "the port " + std::to_string(port) + " is outside 1..65535";
  if (isIpv4(address)) return {};
  return hostNameProblem(address);
}

void LoginManager::Connect(std::optional<std::string> address, std::optional<int> port) {
  if (address && port && *address == ipAddr && *port == this->port &&
      connectStatus != ConnectStatus::Sta_Disconnect && now() < connectDirtyTime)
    return;

  const std::string host = address ? *address : ipAddr;
  const int toPort = port ? *port : this->port;
  if (std::string why = ServerAddressProblem(host, toPort); !why.empty()) {
    // Nothing reaches the resolver; this ends as a connect that failed.
    core::printInfo("LoginManager: cannot connect to \"%s\" port %d: %s", printable(host).c_str(), toPort,
                    why.c_str());
    if (connectStatus != ConnectStatus::Sta_Disconnect) {
      connectStatus = ConnectStatus::Sta_Disconnect;
      native::NetWork::instance().Close();
    }
    connectStatus = ConnectStatus::Sta_Conneting;
    app::MessageDelegate::LockSendMsg(kLoginLock);
    connectionLost();
    return;
  }

  ipAddr = host;
  this->port = toPort;
  core::printInfo("LoginManager: Connect To %s:%d", ipAddr.c_str(), this->port);
  RaiseLoginDesc(kTextConnecting);
  connectStatus = ConnectStatus::Sta_Conneting;
  native::NetWork::instance().Connect(ipAddr, static_cast<std::uint16_t>(this->port));
  // Replies due on a connection just replaced will never come.
  app::MessageDelegate::ConnectionLost();
  connectTime = now();
  connectDirtyTime = connectTime + kConnectGuard;
  app::MessageDelegate::LockSendMsg(kLoginLock);
  if (platformInfo.loginSta == PlatSta::Sta_LsAllocate) platformInfo.loginSta = PlatSta::Sta_LsDoLogin;
  RaisePlatformInfo();
}

void LoginManager::Login(const std::string& account, const std::string& pass, std::optional<double> key) {
  accountid = account;
  password = pass;
  serviceKey = key.value_or(0);
  haveCredentials_ = true;
  if (connectStatus != ConnectStatus::Sta_ConnetSucc) return;

  connectStatus = ConnectStatus::Sta_WaitLogin;
  auto msg = native::QelNetMsg::create();
  msg->WriteType(tag::MsgTpChannelLogin);
  msg->WriteString(accountid);
  msg->WriteString(password);
  msg->WriteNumber(cltVersion);
  msg->WriteNumber(serviceKey);
  core::printInfo("LoginManager: login accountid:%s", printable(accountid).c_str());
  RaiseLoginDesc(kTextLoggingIn);
  native::NetWork::instance().SendMsg(msg);
  startReplyTimer();
  getApp().debugTime("loginManager login");
  // Every push from now on fills a fresh set; the visible one stays as is.
  mirrorOf(getApp())->_createSwap();
}

void LoginManager::DoDisConnect() {
  if (connectStatus == ConnectStatus::Sta_Disconnect) return;
  stopDataWait();
  stopReplyTimer();
  connectStatus = ConnectStatus::Sta_Disconnect;
  native::NetWork::instance().Close();
  app::MessageDelegate::ConnectionLost();
}

std::string LoginManager::GetFirstScene() const {
  auto pd = mirrorOf(getApp());
  auto inCity = [&] {
    auto map = pd->GetPlayerDataOne("map");
    return map && map->member("inCity") == core::Value(1);
  };
  if (pd->GetPlayerDataOne("heroselectskill")) return inCity() ? "city.uicity" : "worldmap.mapscene";

  auto filter = core::Table::make();
  filter->set("infoPlayerId", pd->m_nPlayerID);
  auto info = pd->GetPlayerDataOne("dsplayerinfo", filter.get());
  auto player = pd->GetPlayerDataOne("player");
  auto war = pd->GetPlayerDataOne("warplayer");
  if (info && player && war && numberField(info, "countryId") > 0 && numberField(info, "warResult") == 0 &&
      numberField(info, "warCount") <= numberField(player, "warCount") && war->member("watching") == core::Value(1))
    return "campaignmap.mapscene";
  return inCity() ? "city.uicity" : "worldmap.mapscene";
}

void LoginManager::Reset(bool doTrans, std::function<void()> done) {
  auto pd = mirrorOf(getApp());
  if (pd->m_nPlayerID.isNil() || lockReset) {
    if (done) done();
    return;
  }
  const std::string scene = GetFirstScene();
  // The doors run the callback only when they close over a shown root
  // scene; otherwise the scene shows directly and the callback goes first.
  if (doTrans && !app::SceneStack::rootScene().empty()) {
    app::TransitionUtil::doorCallBack = std::move(done);
    app::TransitionUtil::TransitionScene(kDoorView, scene);
    return;
  }
  if (done) done();
  app::sceneEntry().enterScene(scene);
}

void LoginManager::ReportBug(const std::string& text) {
  core::printInfo("%s", text.c_str());
  auto msg = native::QelNetMsg::create();
  msg->WriteType(tag::BugReport);
  msg->WriteString(text);
  native::NetWork::instance().SendMsg(msg);
}

int LoginManager::GetNetWorkStatus() const { return native::NetWork::instance().isConnected() ? 1 : 0; }

void LoginManager::DoReturnToLoginScene(bool isLogout) {
  auto& director = engine::Director::instance();
  engine::Node* running = director.getRunningScene();
  if (running && running->getChildByName(kLoginSceneView)) return;

  app::SceneStack::PopToRoot();
  running = director.getRunningScene();
  const std::string& root = app::SceneStack::rootScene();
  if (!running || root.empty() || !running->getChildByName(root)) {
    // The pop or a transition has not taken effect yet.
    app::ViewUtil::CallLater(whileAlive([this, isLogout] { DoReturnToLoginScene(isLogout); }));
    return;
  }

  core::Ref<engine::Node> keep(running);
  getApp().preEnterScene();
  running->removeAllChildren(true);
  if (IsUsePlatform()) {
    lastPlatInfo.status = platformInfo.status;
    lastPlatInfo.loginSta = platformInfo.loginSta;
    loginInitFunc = [this, isLogout] {
      const bool logout = isLogout;
      LoginManager* self = this;
      if (logout) self->DoPlatformOpt(PlatOpt::OptTp_Logout);
      self->loginInitFunc = nullptr;  // last: this ends the closure itself
    };
  }
  app::SceneStack::setRootScene("");
  // A wait left running would swap data in and enter the game over the login scene.
  stopDataWait();
  stopReplyTimer();
  connectStatus = ConnectStatus::Sta_Disconnect;
  native::NetWork::instance().Close();
  app::MessageDelegate::ConnectionLost();
  getApp().run();
}

void LoginManager::OnConnect(const Msg& msg) {
  core::printInfo("LoginManager: Connection established");
  const double id = msg->ReadNumber();
  if ((haveAccount || connectStatus == ConnectStatus::Sta_WaitLogin) && id == svrSessionId) return;
  svrSessionId = id;
  if (connectStatus != ConnectStatus::Sta_Conneting) return;
  connectStatus = ConnectStatus::Sta_ConnetSucc;
  connectedTime = now();
  if (haveCredentials_) Login(accountid, password, serviceKey);
}

void LoginManager::OnDisConnect(const Msg&) {
  core::printInfo("LoginManager: recv disconnect");
  if (connectStatus == ConnectStatus::Sta_Disconnect) return;
  connectionLost();
}

void LoginManager::connectionLost() {
  if (!onAlert) {
    if (haveAccount || connectStatus == ConnectStatus::Sta_WaitLogin) {
      onAlert = true;
      onAlert = showAlert(
          app::Localization::GetDescText(kTextConnectionLost),
          whileAlive([this] {
            onAlert = false;
            DoReturnToLoginScene();
          }),
          app::Localization::GetDescText(kTextReconnect));
    } else if (connectStatus == ConnectStatus::Sta_Conneting) {
      onAlert = true;
      onAlert = showAlert(app::Localization::GetDescText(kTextCannotConnect), whileAlive([this] { onAlert = false; }));
    }
  }
  connectStatus = ConnectStatus::Sta_Disconnect;
  platformInfo.loginSta = PlatSta::Sta_LsAllocate;
  connectDirtyTime = 0;
  // The login lock stays until a later login completes: requests until then
  // are dropped (with their drop notices), never left awaited. Replies due
  // on the lost connection will never come, so no wait may stay either.
  stopDataWait();
  stopReplyTimer();
  app::MessageDelegate::ConnectionLost();
  core::printInfo("LoginManager: state disconnect");
  RaisePlatformInfo();
}

void LoginManager::OnLogin(const Msg& msg) {
  const double code = msg->ReadNumber();
  const double minVersion = msg->ReadNumber();
  stopReplyTimer();
  if (code == 0) {
    const std::int64_t playerId = msg->ReadLLong();
    auto pd = mirrorOf(getApp());
    pd->m_nPlayerID = core::Value(static_cast<double>(playerId));
    pd->m_nServerID = core::Value(1);
    pd->m_sServerName.clear();
    if (connectStatus == ConnectStatus::Sta_WaitLogin) connectStatus = ConnectStatus::Sta_Normal;
    if (platformInfo.loginSta == PlatSta::Sta_LsDoLogin) platformInfo.loginSta = PlatSta::Sta_LsLogined;
    RaisePlatformInfo();
    RaiseLoginDesc(kTextLoginAccepted);
    getApp().debugTime("loginManager login succ");
    pd->PauseNotify();
    if (!scheduleId) {
      scheduleId = engine::Director::instance().scheduler().schedule(whileAlive([this](float) { dataWaitTick(); }),
                                                                     kDataWaitPeriod);
    }
    haveAccount = true;
    loginedTime = now();
    return;
  }

  core::printInfo("login failed error:%.1f", code);
  const bool tooOld = code == kResultVersionTooLow;
  const std::optional<int> whole = wholeInt(code);
  // 0x20a's version goes in after the lookup, so that its translation fills it too.
  const std::string text =
      tooOld  ? app::Localization::GetDescText(kTextTooOld, minVersion)
      : whole ? app::Localization::GetDescText(LoginFailText(*whole, minVersion))
              : app::Localization::GetDescText("loginfailed:" + core::formatNumber(code));
  std::weak_ptr<bool> alive = alive_;
  onAlert = true;
  onAlert = showAlert(text, [this, alive, tooOld] {
    auto a = alive.lock();
    if (a && *a) onAlert = false;
    if (tooOld) engine::Director::instance().end();
  });
  native::NetWork::instance().Close();
  if (platformInfo.loginSta == PlatSta::Sta_LsDoLogin) platformInfo.loginSta = PlatSta::Sta_LsAllocate;
  RaisePlatformInfo();
}

void LoginManager::OnError(const Msg& msg) {
  const std::string text = msg->ReadString();
  const std::string shown = app::Localization::GetDescText(text);
  if (shown != text) {
    showToast(shown, false);
    return;
  }
  if (testServer) {
    core::printError("%s%s", kServerErrorPrefix, text.c_str());
    return;
  }
  ReportBug(kServerErrorPrefix + text);
  app::MessageDelegate::Reset();
}

void LoginManager::OnMsgError(const Msg& msg) {
  const std::string text = msg->ReadString();
  const std::int64_t number = msg->ReadLLong();
  showToast(text, true);
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    core::printInfo("LoginManager: MsgError names no message number (%lld)", static_cast<long long>(number));
    return;
  }
  app::MessageDelegate::UnWaitMsg(static_cast<int>(number));
}

void LoginManager::OnNewClientVersion(const Msg& msg) {
  const double version = static_cast<double>(msg->ReadLLong());
  if (!(version > cltVersion)) return;
  showAlert(app::Localization::GetDescText(kTextNewVersion, version), [] { engine::Director::instance().end(); });
}

bool LoginManager::IsUsePlatform() {
  if (!usePlatform) usePlatform = false;
  return *usePlatform;
}

void LoginManager::DoPlatformOpt(int, const core::Ref<core::Table>&) {}

void LoginManager::gatherGameData(int) {
  // The reports go through the channel SDK; this build has none.
}

std::string LoginManager::LoginFailText(int code, double minVersion) {
  switch (code) {
    case 0x201: return "账号不存在";
    case 0x202: return "密码错误";
    case 0x203: return "账号封停";
    case 0x204: return "数据服务器断开";
    case 0x205: return "总控服务器断开";
    case 0x206: return "无法连接服务器，请稍后重试.";
    case 0x207: return "密码过期";
    case 0x208: return "无法连接服务器，请稍后重试!";
    case 0x209: return "账号创建失败";
    case kResultVersionTooLow: {
      std::string text = kTextTooOld;
      text.replace(text.find("{1}"), 3, core::formatNumber(minVersion));
      return text;
    }
    default: return "loginfailed:" + std::to_string(code);
  }
}

void LoginManager::RaisePlatformInfo() { app::ViewUtil::DispatchPlayerDataChange("platformInfo"); }

void LoginManager::RaiseLoginDesc(const std::string& text) {
  app::ViewUtil::DispatchPlayerDataChange("loginDesc", core::Value(text));
}

void LoginManager::dataWaitTick() {
  auto pd = mirrorOf(getApp());
  core::Ref<core::HostObject> player, info, war;
  {
    SwapReads swap(*pd);
    player = pd->GetPlayerDataOne("player");
    info = pd->GetPlayerDataOne("dsplayerinfo");
    war = pd->GetPlayerDataOne("warplayer");
  }
  if (!player || !info) return;
  if (numberField(info, "countryId") > 0 && !war) return;

  stopDataWait();
  getApp().debugTime("loginManager login recv data");
  Reset(true, whileAlive([this] { completeLogin(); }));
}

void LoginManager::completeLogin() {
  auto pd = mirrorOf(getApp());
  pd->_doSwap();
  if (!pd->lastPlayerID.isNil() && !(pd->lastPlayerID == pd->m_nPlayerID))
    app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  pd->lastPlayerID = pd->m_nPlayerID;
  app::MessageDelegate::UnLockSendMsg(kLoginLock);
  syncedTime = now();

  auto player = pd->GetPlayerDataOne("player");
  if (player && numberField(player, "loginNum") == 1 && numberField(player, "level") == 1 &&
      numberField(player, "exp") == 0)
    gatherGameData(SmTp::SmTp_CREATE_ROLE);
  gatherGameData(SmTp::SmTp_ENTER_GAME);

  RaiseLoginDesc(kTextLoading);
  getApp().debugTime("loginManager login complete");
  getApp().printDebugTime();
  completedTime = now();
  core::printInfo("LoginManager: connect %f connected %f logined %f synced %f completed %f", connectTime,
                  connectedTime, loginedTime, syncedTime, completedTime);

  if (platformInfo.loginSta == PlatSta::Sta_LsLogined) platformInfo.loginSta = PlatSta::Sta_LoginComplete;
  RaisePlatformInfo();
  for (const char* t : {"player", "map", "temppay"}) app::ViewUtil::DispatchPlayerDataChange(t);
}

void LoginManager::stopDataWait() {
  if (!scheduleId) return;
  engine::Director::instance().scheduler().unschedule(*scheduleId);
  scheduleId.reset();
  mirrorOf(getApp())->ResumeNotify();
}

void LoginManager::startReplyTimer() {
  stopReplyTimer();
  const double limit = app::settingNumber(kReplyTimeoutSetting, kReplyTimeoutDefault);
  if (!(limit > 0)) return;
  replyTimer_ = engine::Director::instance().scheduler().schedule(
      whileAlive([this, limit](float) {
        stopReplyTimer();
        if (connectStatus != ConnectStatus::Sta_WaitLogin) return;
        // A server that takes the login and never answers would leave the
        // player with no way on; closing makes it an ordinary lost connection.
        core::printInfo("LoginManager: no login reply within %g s, closing the connection", limit);
        native::NetWork::instance().Close();
      }),
      static_cast<float>(limit));
}

void LoginManager::stopReplyTimer() {
  if (!replyTimer_) return;
  engine::Director::instance().scheduler().unschedule(*replyTimer_);
  replyTimer_.reset();
}

bool LoginManager::showAlert(const std::string& text, std::function<void()> onOk, std::optional<std::string> okTitle) {
  if (!app::hasService<app::Alerts>()) {
    core::printInfo("LoginManager: no alert service, not shown: %s", text.c_str());
    return false;
  }
  return app::alerts().alert(text, std::move(onOk), std::move(okTitle));
}

void LoginManager::showToast(const std::string& text, bool good) {
  if (!app::hasService<app::Toasts>()) {
    core::printInfo("LoginManager: no toast service, not shown: %s", text.c_str());
    return;
  }
  app::toasts().show(text, good);
}

// ---- by name ----

namespace {

using LM = LoginManager;

core::Value platformInfoValue(const PlatformInfo& p) {
  auto t = core::Table::make();
  t->set("params", core::Value(p.params));
  t->set("status", optNumber(p.status));
  t->set("curOpt", core::Value(p.curOpt));
  t->set("lastOpt", optNumber(p.lastOpt));
  t->set("lastErr", core::Value(p.lastErr));
  t->set("loginSta", core::Value(p.loginSta));
  return core::Value(t);
}

core::Value lastPlatInfoValue(const LastPlatInfo& p) {
  auto t = core::Table::make();
  t->set("status", optNumber(p.status));
  t->set("loginSta", p.loginSta ? core::Value(*p.loginSta) : core::Value());
  return core::Value(t);
}

std::function<void()> callbackArg(const core::Value& v) {
  if (v.isNil()) return {};
  if (!v.isCallable()) core::raise(std::string("LoginManager:Reset expects a function, got ") + v.kindName());
  core::Ref<core::Callable> f = v.callableRef();
  return [f] { f->call({}); };
}

std::string textArg(core::Args a, std::size_t i, const char* method) {
  const core::Value& v = core::arg(a, i);
  if (!v.isText())
    core::raise(std::string("LoginManager:") + method + " expects a text as argument " + std::to_string(i + 1) +
                ", got " + v.kindName());
  return std::string(v.asText());
}

const core::MemberTable<LM>& members() {
  static const auto table = [] {
    core::MemberTable<LM> t;
    // The password is left out on purpose: data never reads it.
    t.field("connectStatus", [](LM& m) { return core::Value(m.connectStatus); })
        .field("ipAddr", [](LM& m) { return core::Value(m.ipAddr); })
        .field("port", [](LM& m) { return core::Value(m.port); })
        .field("connectDirtyTime", [](LM& m) { return core::Value(m.connectDirtyTime); })
        .field("connectTime", [](LM& m) { return core::Value(m.connectTime); })
        .field("connectedTime", [](LM& m) { return core::Value(m.connectedTime); })
        .field("loginedTime", [](LM& m) { return core::Value(m.loginedTime); })
        .field("syncedTime", [](LM& m) { return core::Value(m.syncedTime); })
        .field("completedTime", [](LM& m) { return core::Value(m.completedTime); })
        .field("accountid", [](LM& m) { return core::Value(m.accountid); })
        .field("serviceKey", [](LM& m) { return core::Value(m.serviceKey); })
        .field("cltVersion", [](LM& m) { return core::Value(m.cltVersion); })
        .field("svrSessionId", [](LM& m) { return core::Value(m.svrSessionId); })
        .field("haveAccount", [](LM& m) { return core::Value(m.haveAccount); })
        .field("onAlert", [](LM& m) { return core::Value(m.onAlert); })
        .field("lockReset", [](LM& m) { return core::Value(m.lockReset); })
        .field("testServer", [](LM& m) { return core::Value(m.testServer); })
        .field("listenEscape", [](LM& m) { return core::Value(m.listenEscape); })
        .field("scheduleId",
               [](LM& m) { return m.scheduleId ? core::Value(static_cast<double>(*m.scheduleId)) : core::Value(); })
        .field("platformInfo", [](LM& m) { return platformInfoValue(m.platformInfo); })
        .field("lastPlatInfo", [](LM& m) { return lastPlatInfoValue(m.lastPlatInfo); })
        .field("usePlatform", [](LM& m) { return m.usePlatform ? core::Value(*m.usePlatform) : core::Value(); })
        .method("Connect",
                [](LM& m, core::Args a) {
                  m.Connect(optText(core::arg(a, 0)), optPort(core::arg(a, 1)));
                  return core::Value();
                })
        .method("Login",
                [](LM& m, core::Args a) {
                  const core::Value& key = core::arg(a, 2);
                  m.Login(textArg(a, 0, "Login"), textArg(a, 1, "Login"),
                          key.isNumber() ? std::optional<double>(key.asNumber()) : std::nullopt);
                  return core::Value();
                })
        .method("DoDisConnect",
                [](LM& m, core::Args) {
                  m.DoDisConnect();
                  return core::Value();
                })
        .method("GetFirstScene", [](LM& m, core::Args) { return core::Value(m.GetFirstScene()); })
        .method("Reset",
                [](LM& m, core::Args a) {
                  m.Reset(core::arg(a, 0).truthy(), callbackArg(core::arg(a, 1)));
                  return core::Value();
                })
        .method("ReportBug",
                [](LM& m, core::Args a) {
                  const core::Value& v = core::arg(a, 0);
                  m.ReportBug(v.isText() ? std::string(v.asText()) : core::toDisplayText(v));
                  return core::Value();
                })
        .method("GetNetWorkStatus", [](LM& m, core::Args) { return core::Value(m.GetNetWorkStatus()); })
        .method("DoReturnToLoginScene",
                [](LM& m, core::Args a) {
                  m.DoReturnToLoginScene(core::arg(a, 0).truthy());
                  return core::Value();
                })
        .method("OnConnect",
                [](LM& m, core::Args a) {
                  m.OnConnect(messageArg(a, "OnConnect"));
                  return core::Value();
                })
        .method("OnDisConnect",
                [](LM& m, core::Args a) {
                  m.OnDisConnect(messageArg(a, "OnDisConnect"));
                  return core::Value();
                })
        .method("OnLogin",
                [](LM& m, core::Args a) {
                  m.OnLogin(messageArg(a, "OnLogin"));
                  return core::Value();
                })
        .method("OnError",
                [](LM& m, core::Args a) {
                  m.OnError(messageArg(a, "OnError"));
                  return core::Value();
                })
        .method("OnMsgError",
                [](LM& m, core::Args a) {
                  m.OnMsgError(messageArg(a, "OnMsgError"));
                  return core::Value();
                })
        .method("OnNewClientVersion",
                [](LM& m, core::Args a) {
                  m.OnNewClientVersion(messageArg(a, "OnNewClientVersion"));
                  return core::Value();
                })
        .method("IsUsePlatform", [](LM& m, core::Args) { return core::Value(m.IsUsePlatform()); })
        .method("DoPlatformOpt", [](LM& m, core::Args a) {
          const core::Value& opt = core::arg(a, 0);
          const core::Value& params = core::arg(a, 1);
          if (!opt.isNumber()) core::raise(std::string("LoginManager:DoPlatformOpt expects a number, got ") + opt.kindName());
          m.DoPlatformOpt(wholeInt(opt.asNumber()).value_or(0), params.isTable() ? params.tableRef() : nullptr);
          return core::Value();
        });
    return t;
  }();
  return table;
}

bool flagArg(const core::Value& v, std::string_view name) {
  if (!v.isBool())
    core::raise("LoginManager." + std::string(name) + " takes true or false, got " + std::string(v.kindName()));
  return v.asBool();
}

}  // namespace

core::Value LoginManager::member(std::string_view name) {
  core::Value out;
  if (members().get(*this, name, out)) return out;
  return ManagerBase::member(name);
}

void LoginManager::setMember(std::string_view name, const core::Value& v) {
  if (name == "cltVersion") {
    if (!v.isNumber() && !v.isNil())
      core::raise(std::string("LoginManager.cltVersion takes a number, got ") + v.kindName());
    cltVersion = v.numberOr(0);
  } else if (name == "lockReset") {
    lockReset = flagArg(v, name);
  } else if (name == "testServer") {
    testServer = flagArg(v, name);
  } else if (name == "listenEscape") {
    listenEscape = flagArg(v, name);
  } else if (name == "usePlatform") {
    usePlatform = v.isNil() ? std::nullopt : std::optional<bool>(flagArg(v, name));
  } else {
    ManagerBase::setMember(name, v);
  }
}

core::Value LoginManager::call(std::string_view method, core::Args args) {
  core::Value out;
  if (members().call(*this, method, args, out)) return out;
  return ManagerBase::call(method, args);
}

void registerLoginManager() { app::registerManager<LoginManager>(LoginManager::kKey); }

}  // namespace login
