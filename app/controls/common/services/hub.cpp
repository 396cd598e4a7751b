/*
 * Holds the process's single set of service pointers, created on first use, and raises the error
 * for an empty slot.
 */
#include "app/controls/common/services/hub.hpp"

#include "core/error.hpp"

namespace app {

Services& services() {
  static Services hub;
  return hub;
}

// Overwrites the hub in place, so references to it stay valid; the services themselves are not
// destroyed.
void resetServices() { services() = Services{}; }

void raiseMissingService(const char* serviceName) {
  core::raise(std::string("app::services(): no ") + serviceName +
              " service is installed (start-up installs it; a test installs a stand-in)");
}

}  // namespace app
