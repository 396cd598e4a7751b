// fuzz-libs: engine_text
// Bitmap font descriptions (".fnt" text): any bytes must parse or fail with
// an error naming the file, and a parsed font's glyphs sit on its pages.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/bmfont.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::text::BMFontParse p = engine::text::parseBMFont(text, "fuzz.fnt");
  if (!p.error.empty()) {
    if (p.error.find("fuzz.fnt") == std::string::npos) std::abort();
    return 0;
  }
  if (p.font.lineHeight <= 0 || p.font.pages.empty()) std::abort();
  for (const auto& [id, g] : p.font.glyphs)
    if (g.page < 0 || static_cast<std::size_t>(g.page) >= p.font.pages.size() || g.width < 0 || g.height < 0)
      std::abort();
  return 0;
}
