// The connection and the login on it: connecting (with the address
// checks), the login message and its reply, the reply bound, a lost
// connection and the server's error and new-version messages.

#include <string>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/login/loginmanager_detail.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "native/network.hpp"

namespace login {

using namespace detail;

namespace {

constexpr std::size_t kMaxHostName = 253;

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

}  // namespace

std::string LoginManager::ServerAddressProblem(const std::string& address, int port) {
  if (port < 1 || port > 65535) return "the port " + std::to_string(port) + " is outside 1..65535";
  if (isIpv4(address)) return {};
  return hostNameProblem(address);
}

void LoginManager::Connect(std::optional<std::string> address, std::optional<int> port) {
  if (address && port && *address == ipAddr && *port == this->port && connectStatus != ConnectStatus::Sta_Disconnect &&
      now() < connectDirtyTime)
    return;

  const std::string host = address ? *address : ipAddr;
  const int toPort = port ? *port : this->port;
  if (std::string why = ServerAddressProblem(host, toPort); !why.empty()) {
    // Nothing reaches the resolver; this ends as a connect that failed.
    kLog.printInfo("LoginManager: cannot connect to \"%s\" port %d: %s", printable(host).c_str(), toPort, why.c_str());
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
  kLog.printInfo("LoginManager: Connect To %s:%d", ipAddr.c_str(), this->port);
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
  kLog.printInfo("LoginManager: login accountid:%s", printable(accountid).c_str());
  RaiseLoginDesc(kTextLoggingIn);
  native::NetWork::instance().SendMsg(msg);
  startReplyTimer();
  getApp().debugTime("loginManager login");
  // Every push from now on fills a fresh set; the visible one stays as is.
  getApp().manager<playerdata::PlayerDataMgr>()->_createSwap();
}

void LoginManager::DoDisConnect() {
  if (connectStatus == ConnectStatus::Sta_Disconnect) return;
  stopDataWait();
  stopReplyTimer();
  connectStatus = ConnectStatus::Sta_Disconnect;
  native::NetWork::instance().Close();
  app::MessageDelegate::ConnectionLost();
}

void LoginManager::OnConnect(const Msg& msg) {
  kLog.printInfo("LoginManager: Connection established");
  const double id = msg->ReadNumber();
  if ((haveAccount || connectStatus == ConnectStatus::Sta_WaitLogin) && id == svrSessionId) return;
  svrSessionId = id;
  if (connectStatus != ConnectStatus::Sta_Conneting) return;
  connectStatus = ConnectStatus::Sta_ConnetSucc;
  connectedTime = now();
  if (haveCredentials_) Login(accountid, password, serviceKey);
}

void LoginManager::OnDisConnect(const Msg&) {
  kLog.printInfo("LoginManager: recv disconnect");
  if (connectStatus == ConnectStatus::Sta_Disconnect) return;
  connectionLost();
}

void LoginManager::connectionLost() {
  if (!onAlert) {
    if (haveAccount || connectStatus == ConnectStatus::Sta_WaitLogin) {
      onAlert = true;
      onAlert = showAlert(app::Localization::GetDescText(kTextConnectionLost), whileAlive([this] {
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
  kLog.printInfo("LoginManager: state disconnect");
  RaisePlatformInfo();
}

void LoginManager::OnLogin(const Msg& msg) {
  const double code = msg->ReadNumber();
  const double minVersion = msg->ReadNumber();
  stopReplyTimer();
  if (code == 0) {
    const std::int64_t playerId = msg->ReadLLong();
    auto pd = getApp().manager<playerdata::PlayerDataMgr>();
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

  kLog.printInfo("login failed error:%.1f", code);
  const bool tooOld = code == kResultVersionTooLow;
  const std::optional<int> whole = core::wholeIn<int>(code);
  // 0x20a's version goes in after the lookup, so that its translation fills it too.
  const std::string text = tooOld  ? app::Localization::GetDescText(kTextTooOld, minVersion)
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
    kLog.printError("%s%s", kServerErrorPrefix, text.c_str());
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
    kLog.printInfo("LoginManager: MsgError names no message number (%lld)", static_cast<long long>(number));
    return;
  }
  app::MessageDelegate::UnWaitMsg(static_cast<int>(number));
}

void LoginManager::OnNewClientVersion(const Msg& msg) {
  const double version = static_cast<double>(msg->ReadLLong());
  if (!(version > cltVersion)) return;
  showAlert(app::Localization::GetDescText(kTextNewVersion, version), [] { engine::Director::instance().end(); });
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
        kLog.printInfo("LoginManager: no login reply within %g s, closing the connection", limit);
        native::NetWork::instance().Close();
      }),
      static_cast<float>(limit));
}

void LoginManager::stopReplyTimer() {
  if (!replyTimer_) return;
  engine::Director::instance().scheduler().unschedule(*replyTimer_);
  replyTimer_.reset();
}

}  // namespace login
