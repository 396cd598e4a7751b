// fuzz-libs: engine_layout
// Layout reader and builder: any text must build or fail with an error that
// names the file, never crash or hang; a built timeline plays and jumps
// safely over every animation it declares.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/log.hpp"
#include "engine/layout/layout.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    core::setConsoleLogging(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::layout::LoadResult r = engine::layout::Layout::loadFromText(text, "fuzz.json");
  if (!r) {
    if (r.errorText().rfind("fuzz.json", 0) != 0) __builtin_trap();  // every error names the file
    return 0;
  }
  auto& tl = *r->timeline;
  for (const auto& a : tl.animations()) {
    tl.play(a.name, true);
    for (int i = 0; i < 3; ++i) tl.step(1.0f / 30);
  }
  tl.gotoFrameAndPlay(0, false);
  tl.step(1e6f);
  tl.gotoFrameAndStop(tl.getDuration());
  return 0;
}
