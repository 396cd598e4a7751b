#pragma once
// The native bridge to a channel's SDK. The desktop build carries none: the
// platform exists only when a channel stand-in has been installed.

#include <string>

namespace native {

class IPlatformInterface {
 public:
  // The device's network kind as a text; "WIFI" means Wi-Fi. On the desktop
  // it is "WIFI" unless GAME_NETWORK_KIND names another.
  static std::string GetNetWorkStatus();
};

}  // namespace native
