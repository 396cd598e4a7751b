// fuzz-libs: native
// Update manifests come from the network: any bytes must read or fail with
// an error, and every asset path that reads must be one the storage may
// write (relative, no "..", no "\" or NUL).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "native/assetsupdater.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  native::Manifest m;
  const std::string error = native::parseManifest(text, m);
  if (!error.empty()) return 0;
  if (m.text != text) std::abort();
  for (const auto& [path, asset] : m.assets) {
    if (!native::isSafeAssetPath(path) || path.find("..") == 0 || asset.sha256.size() != 64) std::abort();
  }
  (void)native::compareVersions(m.version, m.versions);
  return 0;
}
