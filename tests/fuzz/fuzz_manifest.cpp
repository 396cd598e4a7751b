// fuzz-libs: native
// Update manifests come from the network: any bytes must read or fail with
// an error, and every asset path that reads must be one the storage may
// write (relative, no "..", no "\" or NUL).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "native/assetsupdater.hpp"

namespace {

// Checked apart from the reader: a part ".." leaves the storage; "..." or
// "..a" are plain names.
bool climbsOut(std::string_view path) {
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find('/', start);
    if (path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "..") return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  native::Manifest m;
  const std::string error = native::parseManifest(text, m);
  if (!error.empty()) return 0;
  if (m.text != text) std::abort();
  for (const auto& [path, asset] : m.assets) {
    if (!native::isSafeAssetPath(path) || climbsOut(path) || asset.sha256.size() != 64) std::abort();
  }
  (void)native::compareVersions(m.version, m.versions);
  return 0;
}
