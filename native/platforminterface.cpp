/*
 * Holds one SDK pointer for the whole process, which installSdk sets and IsPlatformExist and
 * SendPlatformMsg look up afresh on each call.
 */
#include "native/platforminterface.hpp"

#include <cstdlib>
#include <utility>

namespace native {

namespace {
std::shared_ptr<PlatformSdk>& sdkSlot() {
  static std::shared_ptr<PlatformSdk> sdk;
  return sdk;
}
}  // namespace

std::string IPlatformInterface::GetNetWorkStatus() {
  const char* kind = std::getenv("GAME_NETWORK_KIND");
  return kind && *kind ? std::string(kind) : std::string("WIFI");
}

bool IPlatformInterface::IsPlatformExist() { return sdkSlot() != nullptr; }

void IPlatformInterface::SendPlatformMsg(const core::Ref<QelNetMsg>& msg) {
  // The copy keeps the SDK alive through receive, even if that call installs another.
  std::shared_ptr<PlatformSdk> sdk = sdkSlot();
  if (sdk && msg) sdk->receive(msg);
}

void IPlatformInterface::installSdk(std::shared_ptr<PlatformSdk> sdk) { sdkSlot() = std::move(sdk); }

}  // namespace native
