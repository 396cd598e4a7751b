// fuzz-libs: worldmap_pathgrid
// The walking grid of a map description: any bytes must decode or give an
// error naming the file, never throw or crash; a grid that decodes must
// answer searches, and every walk along a path found must reach its end
// within one way point per tile.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/models/worldmap/pathgrid/pathfinder.hpp"
#include "app/models/worldmap/pathgrid/pathminigrid.hpp"

namespace {

using namespace worldmap::pathgrid;

constexpr std::string_view kFile = "fuzz/map.json";

void expectNamed(const core::DataError& e) {
  if (e.text().rfind(kFile, 0) != 0) std::abort();
}

void search(const PathFinder& finder) {
  const double w = finder.columns() * finder.tileWidth();
  const double h = finder.rows() * finder.tileHeight();
  const Vector2f points[] = {{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}, {w, 0}, {0, h / 3}, {w / 3, h}};
  for (const Vector2f& start : points)
    for (const Vector2f& end : points) {
      (void)finder.IsPosOpen(end, 1);
      const PathResult r = finder.FindPath(start, end, std::nullopt, 1);
      if (!r.found()) continue;
      WayPoint at{start, 0};
      std::size_t calls = 0;
      do {
        if (++calls > r.path.size()) std::abort();
        at = finder.FindNextWayPoint(at.point, at.node, r.path, r.endPoint);
      } while (!(at.point == r.endPoint));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  const std::string file(kFile);
  // The bytes as a grid of a small map, and as a whole description.
  auto grid = PathMiniGrid::decode(doc, 7, 5, file);
  if (!grid) expectNamed(grid.error());
  auto finder = PathFinder::create(doc, file, [](std::int64_t id) { return id % 2 == 0; });
  if (!finder) {
    expectNamed(finder.error());
    return 0;
  }
  if (static_cast<std::int64_t>(finder->columns()) * finder->rows() > kMaxGridTiles) std::abort();
  if (static_cast<std::int64_t>(finder->columns()) * finder->rows() <= 4096) search(*finder);
  return 0;
}
