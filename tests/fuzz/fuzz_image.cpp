// fuzz-libs: engine_assets
// Pictures come from downloaded packages: any bytes must decode to a
// picture whose pixels match its size, or fail with an error naming the file.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/image_decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  engine::assets::Decoded d = engine::assets::decodeImageBytes(bytes, "fuzz.png");
  if (!d.error.empty()) {
    if (d.error.find("fuzz.png") == std::string::npos) std::abort();
    return 0;
  }
  const auto& img = d.image;
  if (img.width <= 0 || img.height <= 0 ||
      img.pixels.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4)
    std::abort();
  return 0;
}
