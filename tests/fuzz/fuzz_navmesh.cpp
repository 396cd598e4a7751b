// fuzz-libs: worldmap_navmesh
// Mesh path finder files from memory: the bytes up to the first newline are
// the edge file, the rest the mesh file of cell 0_0. Whatever they hold, the
// finder loads or refuses them naming the file, keeps no link into a triangle
// it does not hold, and searches, walks and clears without fault.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/models/worldmap/navmesh/pathfinder.hpp"
#include "core/log.hpp"

namespace {

std::string refused;

void watch() {
  static const bool once = [] {
    core::setConsoleLogging(false);
    core::addLogSink([](core::LogLevel level, std::string_view line) {
      if (level == core::LogLevel::Error && line.find("navmesh file refused: ") != std::string_view::npos)
        refused = std::string(line);
    });
    return true;
  }();
  (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace worldmap;
  watch();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\n');
  const std::string edges(text.substr(0, cut));
  const std::string cell(cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1));
  refused.clear();
  navmesh::PathFinder finder(
      "f",
      [&](const std::string& path) {
        if (path == "worldmap/navmesh/f/edges.json") return edges;
        if (path == "worldmap/navmesh/f/0_0.json") return cell;
        return std::string();
      },
      [](int outpost) { return outpost % 2 == 0; });
  finder.CheckAndLoadGridMesh("0_0");
  if (!refused.empty() && refused.find("worldmap/navmesh/f/") == std::string::npos) std::abort();
  for (const auto& [index, node] : finder.pathNodes())
    for (int other : node.link)
      if (!finder.pathNodes().count(other)) std::abort();
  const Vector2f points[] = {{1, 1}, {5, 5}, {0.5, 3}, {40, 2}};
  for (const Vector2f& from : points)
    for (const Vector2f& to : points) {
      std::optional<navmesh::NodePath> path = finder.FindPath(from, to);
      if (!path) continue;
      Vector2f end = to, at = from;
      std::size_t node = 0;
      for (int call = 0; call < 64 && !path->empty(); ++call) {
        const navmesh::WayPoint w = finder.FindNextWayPoint(at, node, *path, end);
        if (w.node >= path->size()) std::abort();
        if (ShapeLib::vec_equal(w.point, end)) break;
        at = w.point;
        node = w.node;
      }
    }
  finder.ClearGridMesh({0, 0}, 1);
  for (const auto& [index, node] : finder.pathNodes())
    for (int other : node.link)
      if (!finder.pathNodes().count(other)) std::abort();
  (void)finder.FindPath({1, 1}, {5, 5});
  return 0;
}
