// fuzz-libs: worldmap_pathgrid
// The walking grid of a map description: any bytes must decode or give an
// error naming the file, never throw or crash; a grid that decodes must
// answer searches, and every walk along a path found must reach its end
// within one way point per tile.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "app/models/worldmap/pathgrid/pathfinder.hpp"
#include "app/models/worldmap/pathgrid/pathminigrid.hpp"
#include "core/json.hpp"
#include "core/whole.hpp"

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
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const core::Decoded<core::Document> doc = core::readJson(text, std::string(kFile));
  if (!doc) {
    expectNamed(doc.error());
    return 0;
  }
  // The bytes as the walking grid of a small map, and as a description:
  // its `pathminigrid` for the whole tiles its sizes hold.
  const core::DataNode root(*doc);
  auto grid = PathMiniGrid::decode(root, 7, 5);
  if (!grid) expectNamed(grid.error());
  const auto tiles = [&](const char* size, const char* tile) {
    const core::DataNode s = root[size], t = root[tile];
    if (!s.isNumber() || !t.isNumber() || !(t.number() > 0)) return 0;
    return core::clampWhole(std::floor(s.number() / t.number()), 0, {.lo = 0, .hi = 1 << 21});
  };
  const int columns = tiles("width", "tilewidth");
  const int rows = tiles("height", "tileheight");
  auto own = PathMiniGrid::decode(root["pathminigrid"], columns, rows);
  if (!own) {
    expectNamed(own.error());
    return 0;
  }
  if (static_cast<std::int64_t>(own->columns()) * own->rows() > kMaxGridTiles) std::abort();
  const bool small = static_cast<std::int64_t>(own->columns()) * own->rows() <= 4096;
  const PathFinder finder = PathFinder::create(std::move(*own), 32, 32, [](std::int64_t id) { return id % 2 == 0; });
  if (small) search(finder);
  return 0;
}
