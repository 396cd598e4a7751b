// fuzz-libs: app_common
// The language file: any bytes must load or raise a script error, and a
// loaded entry must look up without crashing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "core/error.hpp"
#include "core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (core::setConsoleLogging(false), true);
  (void)quiet;
  app::Localization::Reset();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    app::Localization::LoadLanguageText(text);
  } catch (const core::ScriptError&) {
    return 0;
  }
  const std::vector<core::Value> args = {core::Value(3), core::Value("x"), core::Value()};
  app::Localization::entries().forEach([&](const core::Value& key, const core::Value&) {
    try {
      app::Localization::GetDesc(key.asText(), args);
    } catch (const core::ScriptError&) {
    }
  });
  return 0;
}
