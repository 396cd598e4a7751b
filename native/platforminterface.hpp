#pragma once
// The native bridge to a channel's SDK. The desktop build carries none: the
// platform exists only when an SDK has been installed (a scripted stand-in
// in developer runs and tests).

#include <memory>
#include <string>

#include "native/qelnetmsg.hpp"

namespace native {

// The SDK's answers, delivered through NetWork like server messages.
inline constexpr int kPlatformProgressMsg = 201;  // status, curOpt, lastOpt, lastErr, parameters
inline constexpr int kPlatformErrorMsg = 202;     // a text for the player
inline constexpr int kPlatformCommandMsg = 203;   // a command for the client

// What an SDK offers the bridge. receive runs on the main thread; the SDK
// answers later, never from inside receive.
class PlatformSdk {
 public:
  virtual ~PlatformSdk() = default;
  // msg's number is the operation code, its body one typed value.
  virtual void receive(const core::Ref<QelNetMsg>& msg) = 0;
};

class IPlatformInterface {
 public:
  // The device's network kind as a text; "WIFI" means Wi-Fi. On the desktop
  // it is "WIFI" unless GAME_NETWORK_KIND names another.
  static std::string GetNetWorkStatus();

  // Whether this build carries a channel SDK.
  static bool IsPlatformExist();
  // Hands an operation message to the SDK; dropped without one.
  static void SendPlatformMsg(const core::Ref<QelNetMsg>& msg);
  // Puts an SDK behind the bridge; nullptr takes it away.
  static void installSdk(std::shared_ptr<PlatformSdk> sdk);
};

}  // namespace native
