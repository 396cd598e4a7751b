// fuzz-libs: worldmap_mapdesc
// The map description and the terrain sheet index: any bytes must decode or
// give an error naming the file, never throw or crash; a description that
// decodes must resolve every placement, give its points, and give its
// walking finder or an error naming the file.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"

namespace {

constexpr std::string_view kFile = "worldmap/tiledmap/9.json";

void expectNamed(const core::DataError& e, std::string_view file) {
  if (e.text().rfind(file, 0) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto sheet = worldmap::readResSheet(text, worldmap::kResSheetFile);
  if (!sheet) expectNamed(sheet.error(), worldmap::kResSheetFile);
  auto d = worldmap::readMapDescription(text, 9, std::string(kFile));
  if (!d) {
    expectNamed(d.error(), kFile);
    return 0;
  }
  for (const auto& [key, list] : d->obsArea)
    for (std::size_t i = 1; i <= list.size(); ++i)
      if (!d->resolve(key, static_cast<int>(i))) std::abort();
  (void)d->startPos();
  (void)d->rebornPos();
  for (const auto& [id, b] : d->build) (void)b.outline().empty();
  auto walking = worldmap::walkingFinder(*d, {});
  if (!walking) expectNamed(walking.error(), kFile);
  return 0;
}
