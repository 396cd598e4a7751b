#pragma once
// What the runtime services below the app object need of it. MyApp installs
// itself here when it is created; tests may install a stand-in.

#include <functional>
#include <string_view>

#include "core/host.hpp"

namespace app {

class AppHost {
 public:
  virtual ~AppHost() = default;
  // The one manager of that key, created on first use; raises when absent.
  virtual core::Ref<core::HostObject> getManager(std::string_view key) = 0;
  // The same for a manager a build (a tool, a test) may leave out: null,
  // and no error line, when none is registered under key.
  virtual core::Ref<core::HostObject> optionalManager(std::string_view key) { return getManager(key); }
};

AppHost* appHost();
void setAppHost(AppHost* host);

// Server time in seconds. Until the server clock installs its source this
// is device time.
double serverTime();
void setServerTimeSource(std::function<double()> source);

}  // namespace app
