// fuzz-libs: campaignmap_mapdesc
// The war map's decoration and road files: any bytes must decode or give an
// error naming the file, never throw or crash; in decorations that decode
// every reference leads to an obstacle.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/models/campaignmap/mapdesc/groundfiles.hpp"
#include "core/table.hpp"

namespace {

void expectNamed(const core::DataError& e, std::string_view file) {
  if (e.text().rfind(file, 0) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string roads = campaignmap::roadFile(9), decorations = campaignmap::decorationFile(9);
  auto r = campaignmap::decodeRoads(text, roads);
  if (!r) expectNamed(r.error(), roads);
  auto d = campaignmap::decodeDecorations(text, decorations);
  if (!d) {
    expectNamed(d.error(), decorations);
    return 0;
  }
  const core::Value areas = d->asTable().get("obsArea");
  areas.asTable().forEach([&](const core::Value& k, const core::Value& list) {
    for (std::size_t i = 1; i <= list.asTable().arrayPart().size(); ++i)
      if (campaignmap::resolveObstacle(areas, k.asText(), static_cast<std::int64_t>(i)).isNil()) std::abort();
  });
  return 0;
}
