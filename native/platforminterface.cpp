#include "native/platforminterface.hpp"

#include <cstdlib>

namespace native {

std::string IPlatformInterface::GetNetWorkStatus() {
  const char* kind = std::getenv("GAME_NETWORK_KIND");
  return kind && *kind ? std::string(kind) : std::string("WIFI");
}

}  // namespace native
