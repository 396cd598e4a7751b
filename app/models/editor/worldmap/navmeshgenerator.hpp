#pragma once
// The navigation-mesh generator ("editor.worldmap.navmeshgenerator"): each
// world-map tile map's walkable area, between the map's border and the
// obstacle polygons of its object group "navgrid", as a triangle mesh in
// the export folder's "res/worldmap/navmesh/", one JSON file per map:
// [vertices, triangles, links].

#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/shapelib.hpp"
#include "core/bound.hpp"
#include "packages/mvc/managerbase.hpp"

namespace editor::worldmap {

// A mesh as written: vertices numbered from 1 in triangle order, each
// triangle its three indices, each link [a, b, ea, eb] (ea and eb 0-based).
struct NavMesh {
  std::vector<::worldmap::Vector2f> vertices;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::array<int, 4>> links;
};
NavMesh meshOf(const std::vector<::worldmap::Triangle>& triangles);
// The JSON text; numbers in their shortest form up to 14 digits, an empty
// array as "{}".
std::string meshJson(const NavMesh& mesh);
// Whether the path's extension (what follows its last dot) is "tmx".
bool isTileMapFile(const std::string& path);

class NavMeshGenerator final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "editor.worldmap.navmeshgenerator";
  static constexpr const char* kMapFolder = "worldmap/tiledmap/";
  static constexpr const char* kOutFolder = "res/worldmap/navmesh/";

  NavMeshGenerator(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}
  std::string_view typeName() const override { return "NavMeshGenerator"; }

  // Every map of the map folder in name order; a map without "navgrid"
  // stops the run with a script error, the meshes before it written.
  void GenerateNavMesh();

  // The folder the maps are listed from: relative names through the search
  // paths (the first that has the folder).
  std::string mapFolder = kMapFolder;

  CORE_BOUND_MEMBERS(NavMeshGenerator, ManagerBase)
};

void registerNavMeshGenerator();

}  // namespace editor::worldmap
