// fuzz-libs: worldmap_navmesh
// Polygons from bytes, triangulated: whatever they hold, the call returns,
// and when the mesh route answers, its triangles are the plain scan's in the
// scan's order. The first byte picks the coordinates: small whole and half
// numbers (one byte each, so points on lines and circles and repeated points
// come often) or any doubles; then come polygons, each a vertex count byte
// and its vertices.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/models/worldmap/navmesh/delaunay.hpp"
#include "core/log.hpp"
#include "tests/app/models/worldmap/navmesh/delaunay_reference.hpp"
#include "tests/fuzz/fuzz_bytes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace worldmap;
  static const bool quiet = [] {
    core::setConsoleLogging(false);
    return true;
  }();
  (void)quiet;
  fuzzing::Bytes in{data, size};
  std::uint8_t mode = 0;
  if (!in.take(mode)) return 0;
  const bool small = (mode & 1) == 0;
  std::vector<Polygon> region;
  std::size_t vertices = 0;
  std::uint8_t count = 0;
  // The scan takes the cube of the size: kept small.
  while (region.size() < 8 && vertices < 40 && in.take(count)) {
    Polygon polygon;
    for (int k = 0; k < count % 9 + 1 && vertices < 40; ++k, ++vertices) {
      if (small) {
        std::uint8_t x = 0, y = 0;
        if (!in.take(x) || !in.take(y)) break;
        polygon.vertexs.push_back({(x % 64) / 2.0, (y % 64) / 2.0});
      } else {
        const double x = in.takeDouble(), y = in.takeDouble();
        polygon.vertexs.push_back({x, y});
      }
    }
    region.push_back(polygon);
  }
  (void)Delaunay::create(region);
  const std::optional<std::vector<Triangle>> onMesh = Delaunay::createOnMesh(region);
  if (!onMesh) return 0;
  const std::vector<Triangle> scan = testsupport::DelaunayReference::create(region);
  if (onMesh->size() != scan.size()) std::abort();
  for (std::size_t i = 0; i < scan.size(); ++i)
    if ((*onMesh)[i].p != scan[i].p) std::abort();
  return 0;
}
