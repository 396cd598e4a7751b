#pragma once
// What the login manager's files share: the send lock's name, the scenes
// it names, its texts (Chinese source texts, shown through the text lookup)
// and a few small helpers. Only the files of app/models/login include it.

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/json.hpp"
#include "core/log.hpp"
#include "engine/clock.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/myapp.hpp"

namespace login::detail {

namespace tag = native::MSG_TAG;
using Msg = core::Ref<native::QelNetMsg>;

inline constexpr const char* kLoginLock = "login";
inline constexpr const char* kDoorView = "base.trans.transdoor";
inline constexpr const char* kLoginSceneView = "MainScene";

inline constexpr const char* kTextConnecting = "服务器连接中...";
inline constexpr const char* kTextLoggingIn = "角色用力登录中...";
inline constexpr const char* kTextLoginAccepted = "登录成功，等待服务器响应...";
inline constexpr const char* kTextLoading = "资源加载中...";
inline constexpr const char* kTextConnectionLost = "服务器断开连接，请检查您的网络设置，并尝试重新链接";
inline constexpr const char* kTextReconnect = "重 连";
inline constexpr const char* kTextCannotConnect = "无法连接服务器，请检查网络设置并重试";
inline constexpr const char* kTextTooOld = "客户端版本过低，需要版本{1}，请重启游戏进行更新";
inline constexpr const char* kTextNewVersion = "新版本{1}放出，请重启游戏进行更新";
inline constexpr const char* kServerErrorPrefix = "Server Return Error: ";

// The login feature logs under "login" (LOG_LEVELS), its lines as written.
extern const core::LogDomain kLog;

inline constexpr int kResultVersionTooLow = 0x20a;

inline double now() { return engine::processSeconds(); }

// A backend's JSON reply as a table, nil when it is not a JSON object: a
// bad reply is the backend's fault, not a script error.
inline core::Value jsonObject(std::string_view text) {
  auto doc = core::readJson(text, "reply");
  if (!doc || !doc.value().root.isTable()) return {};
  return doc.value().root;
}

}  // namespace login::detail
