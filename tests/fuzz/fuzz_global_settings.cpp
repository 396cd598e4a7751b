// fuzz-libs: app_common
// Settings JSON: any bytes must parse or fail with an error naming the
// source, and every key of a parsed object is accepted or refused with a
// reason naming it; an accepted field map parses rule by rule.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/controls/common/globalsettings.hpp"
#include "core/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  app::resetGlobalSettings();
  core::Value v;
  try {
    v = app::valueFromJson(text, "fuzz.json");
  } catch (const core::ScriptError& e) {
    if (std::string_view(e.what()).find("fuzz.json") == std::string_view::npos) std::abort();
    return 0;
  }
  if (!v.isTable()) return 0;
  v.asTable().forEach([](const core::Value& k, const core::Value& value) {
    if (!k.isText() || k.asText().empty()) return;
    try {
      app::setSetting(k.asText(), value);
    } catch (const core::ScriptError& e) {
      if (std::string_view(e.what()).find(k.asText()) == std::string_view::npos) std::abort();
    }
  });
  return 0;
}
