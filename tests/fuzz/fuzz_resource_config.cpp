// fuzz-libs: resource
// Resource configuration files: any bytes decode or fail with an error that
// names the file; a decoded configuration registers without a report, and
// its groups hold only registered items.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/log.hpp"
#include "packages/resource/res.hpp"

namespace {

int errorLines = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    core::setConsoleLogging(false);
    core::addLogSink([](core::LogLevel level, std::string_view) { errorLines += level == core::LogLevel::Error; });
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = app::decodeResConfig(text, "fuzz/resource.json");
  if (!decoded) {
    if (decoded.errorText().rfind("fuzz/resource.json", 0) != 0) std::abort();
    return 0;
  }
  app::ResConfig config;
  errorLines = 0;
  config.parseConfig(*decoded);
  if (errorLines != 0) std::abort();
  for (const auto& [groupName, group] : config.groups())
    for (const auto& [itemName, item] : group)
      if (!item || config.getResItemInfo(itemName) != item) std::abort();
  return 0;
}
