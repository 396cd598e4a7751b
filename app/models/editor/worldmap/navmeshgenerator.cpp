/*
 * Turns each tile map of a folder into a triangle mesh and writes it as JSON. GenerateNavMesh
 * drives the steps for one map at a time: polygonsOf builds the border and the merged obstacles,
 * Delaunay::create cuts the area into triangles, meshOf numbers the corners and links the
 * neighbours, and meshJson makes the text. Nothing is shared between maps except the output
 * folder, which is emptied once per run.
 */
#include "app/models/editor/worldmap/navmeshgenerator.hpp"

#include <cctype>
#include <filesystem>

#include "app/models/editor/editor.hpp"
#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/worldmap/navmesh/delaunay.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "engine/tilemap/tmx_map.hpp"
#include "native/filemanager.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::worldmap {

using ::worldmap::Polygon;
using ::worldmap::Triangle;
using ::worldmap::Vector2f;

namespace {

// Falls back to the name as given when no search path has the folder. Root and folder are joined
// without a separator, so a root has to bring its own trailing slash.
std::string resolvedFolder(const std::string& folder) {
  if (std::filesystem::path(folder).is_absolute()) return folder;
  // The overload taking an error code returns false for a root it can not examine, where the other
  // one would throw.
  std::error_code ec;
  for (const std::string& root : engine::FileUtils::instance().searchPaths())
    if (std::filesystem::is_directory(root + folder, ec)) return root + folder;
  return folder;
}

std::vector<Polygon> polygonsOf(const engine::tilemap::TileMapInfo& map, const std::string& name) {
  const engine::tilemap::ObjectGroup* grid = map.getObjectGroup("navgrid");
  if (!grid) core::raise("tile map " + name + " has no object group \"navgrid\"");
  // Map size counts tiles, so this is the width in map units: 100 tiles of 64 give 6400.
  const double w = static_cast<double>(map.mapSize.width) * map.tileSize.width;
  const double h = static_cast<double>(map.mapSize.height) * map.tileSize.height;
  std::vector<Polygon> holes;
  for (const engine::tilemap::MapObject& o : grid->getObjects()) {
    // Objects that carry no point list do not become obstacles.
    if (o.points.empty()) continue;
    Polygon p;
    // Points are offsets from their object with y running the other way, hence the minus: an
    // object at (100, 200) with point (10, 30) gives (110, 170).
    for (const engine::tilemap::MapPoint& pt : o.points) p.vertexs.push_back({o.x + pt.x, o.y - pt.y});
    ::worldmap::ShapeLib::polygon_clockwise(p);
    holes.push_back(std::move(p));
  }
  core::printInfo("polygon_union_all");
  ::worldmap::ShapeLib::polygon_union_all(holes);
  // The border goes first and the merged obstacles follow it. Its corners run clockwise where y
  // points up.
  std::vector<Polygon> all{Polygon{{{0, 0}, {0, h}, {w, h}, {w, 0}}}};
  all.insert(all.end(), holes.begin(), holes.end());
  return all;
}

}  // namespace

bool isTileMapFile(const std::string& path) {
  // The comparison is case-sensitive: "a.tmx" is taken, "a.TMX" and a plain "tmx" without a dot
  // are not.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view ext = std::string_view(path).substr(dot + 1);
  for (char c : ext)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return ext == "tmx";
}

NavMesh meshOf(const std::vector<Triangle>& triangles) {
  NavMesh mesh;
  for (const Triangle& t : triangles) {
    std::array<int, 3> indices{};
    for (std::size_t i = 0; i < 3; ++i) {
      // Looks for the corner among those already stored, so triangles that meet at a point share
      // one index. The link search depends on this, because it compares indices and not
      // coordinates.
      std::size_t at = 0;
      while (at < mesh.vertices.size() && !(mesh.vertices[at] == t.p[i])) ++at;
      if (at == mesh.vertices.size()) mesh.vertices.push_back(t.p[i]);
      // Stored from 1, though at counts from 0.
      indices[i] = static_cast<int>(at) + 1;
    }
    mesh.triangles.push_back(indices);
  }
  // Each pair is visited once with the lower triangle first. A triangle paired with itself shares
  // three corners and so makes no link.
  for (std::size_t a = 0; a < mesh.triangles.size(); ++a)
    for (std::size_t b = a; b < mesh.triangles.size(); ++b) {
      const auto& ta = mesh.triangles[a];
      const auto& tb = mesh.triangles[b];
      // ea and eb end as the slots of the corners outside the common edge. For [1,2,3] and [1,3,4]
      // the edge is 1-3, vertex 2 sits in slot 1 and vertex 4 in slot 2, so the link is [1,2,1,2].
      int shared = 0, ea = -1, eb = -1;
      for (int i = 0; i < 3; ++i) {
        const bool inB = ta[i] == tb[0] || ta[i] == tb[1] || ta[i] == tb[2];
        shared += inB;
        if (!inB) ea = i;
        const bool inA = tb[i] == ta[0] || tb[i] == ta[1] || tb[i] == ta[2];
        if (!inA) eb = i;
      }
      if (shared == 2) mesh.links.push_back({static_cast<int>(a) + 1, static_cast<int>(b) + 1, ea, eb});
    }
  return mesh;
}

std::string meshJson(const NavMesh& mesh) {
  // Indices pass through here as doubles too; "%.14g" prints whole ones without a decimal point.
  auto number = [](double v) { return core::strprintf("%.14g", v); };
  auto array = [](const std::vector<std::string>& items) {
    // A mesh without triangles therefore becomes "[{},{},{}]", still with three parts.
    if (items.empty()) return std::string("{}");
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
  };
  std::vector<std::string> vertices, triangles, links;
  for (const Vector2f& v : mesh.vertices) vertices.push_back("{\"x\":" + number(v.x) + ",\"y\":" + number(v.y) + "}");
  for (const auto& t : mesh.triangles) triangles.push_back(array({number(t[0]), number(t[1]), number(t[2])}));
  for (const auto& l : mesh.links) links.push_back(array({number(l[0]), number(l[1]), number(l[2]), number(l[3])}));
  return array({array(vertices), array(triangles), array(links)});
}

void NavMeshGenerator::GenerateNavMesh() {
  Editor& ed = *getApp().manager<Editor>();
  const std::string out = ed.m_sExportPath + kOutFolder;
  const std::string folder = resolvedFolder(mapFolder);
  // The old output goes only once the first mesh is ready, so a run that finds no map, or fails on
  // its first one, leaves the earlier files in place.
  bool cleared = false;
  for (const std::string& path : native::FileManager::GetFileNamesInPath(folder)) {
    if (!isTileMapFile(path)) continue;
    const std::string name = templateinit::fileName(path);
    core::printInfo("Generate %s nav mesh", name.c_str());
    const engine::tilemap::MapRead read = engine::tilemap::readTileMapFile(path);
    if (!read.map) core::raise(read.error);
    const std::vector<Polygon> polygons = polygonsOf(*read.map, name);
    core::printInfo("delaunay create triangles");
    const std::string json = meshJson(meshOf(::worldmap::Delaunay::create(polygons)));
    std::string error;
    // The flag is tested first, so the removal is not repeated for later maps, where it would
    // delete the meshes just written.
    if (!cleared && !ed.files().RemoveDirectory(out, &error)) core::raise(error);
    cleared = true;
    std::string target = name;
    // "world1.tmx" is written as "world1.json".
    templateinit::replaceAll(target, "tmx", "json");
    if (!ed.files().WriteStringToFile(out + target, json, &error)) core::raise(error);
  }
}

// Makes the generator available from the app under kKey.
void registerNavMeshGenerator() { app::registerManager<NavMeshGenerator>(NavMeshGenerator::kKey); }

}  // namespace editor::worldmap
