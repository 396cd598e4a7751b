// fuzz-libs: engine_assets
// Sprite-sheet descriptions come from downloaded packages: any bytes must
// parse or fail with an error naming the file, and what parses must hold
// frames a texture could show.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/sheet_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::assets::SheetParse p = engine::assets::parseSheet(text, "fuzz.plist");
  if (!p.error.empty()) {
    if (p.error.find("fuzz.plist") == std::string::npos || !p.sheet.frames.empty()) std::abort();
    return 0;
  }
  for (const auto& f : p.sheet.frames) {
    if (f.name.empty() || !(f.rect.width > 0) || !(f.rect.height > 0) || f.rect.x < 0 || f.rect.y < 0) std::abort();
    if (!std::isfinite(f.offset.x) || !std::isfinite(f.offset.y)) std::abort();
    if (f.originalSize.width < (f.rotated ? f.rect.height : f.rect.width)) std::abort();
  }
  return 0;
}
