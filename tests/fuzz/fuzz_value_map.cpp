// fuzz-libs: engine
// Saved value maps (settings files on the device): any bytes must decode or
// fail with an error, and whatever decodes must encode and decode back to
// the same data.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/file_utils.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  core::Ref<core::Table> map = engine::decodeValueMap(text, error);
  if (!map) {
    if (error.empty()) std::abort();  // a failure must say why
    return 0;
  }
  std::string again;
  core::Ref<core::Table> back = engine::decodeValueMap(engine::encodeValueMap(*map), again);
  if (!back || !core::deepEqual(core::Value(map), core::Value(back))) std::abort();
  return 0;
}
