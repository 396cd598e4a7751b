// fuzz-libs: mvc
// Resource tags come from table records (world-map buildings name theirs):
// any text gives an item by the tag rules or a reported refusal, never a
// crash, and an item's files all derive from the tag's path.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/log.hpp"
#include "packages/mvc/viewresloader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (core::setConsoleLogging(false), true);
  (void)quiet;
  const std::string tag(reinterpret_cast<const char*>(data), size);
  app::ResItem item = app::ViewResLoader::GetResItem(tag);
  if (!item) return 0;
  const std::string resTag = tag.substr(0, tag.find('@'));
  if (resTag.rfind(item->name, 0) != 0) std::abort();
  if (item->url.rfind(item->name, 0) != 0) std::abort();
  if (!item->textures.empty() && item->textures.rfind(item->name, 0) != 0) std::abort();
  if (item->param.has_value() != (tag.find('@') != std::string::npos)) std::abort();
  return 0;
}
