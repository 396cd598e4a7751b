#pragma once
// Writes the mesh path finder's files from the triangulations of a map cut
// into grid cells (one region a cell, their shared borders given the same
// vertices): each cell holds an ordinary area and one area per outpost box
// (by triangle centroid), and the border triangles (those
// next to another cell or area) form the coarse graph of the edge file, linked
// to their neighbours across and, within an area, by the area's shortest
// ways. Area ids are unique on the map. No tool writes these files.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/models/worldmap/navmesh/delaunay.hpp"
#include "app/models/worldmap/navmesh/pathfinder.hpp"

namespace testsupport {

struct OutpostBox {
  worldmap::Rect box;
  int outpostId;
};

struct MeshFixture {
  std::map<std::string, std::string> files;   // path -> text
  std::vector<worldmap::Triangle> triangles;  // triangle index i + 1
  std::vector<std::string> cellOf;            // by position
  std::vector<int> areaOf;
};

inline MeshFixture writeMeshFixture(const std::string& mapId, const std::vector<std::vector<worldmap::Polygon>>& cells,
                                    const worldmap::Vector2f& cellSize, const std::vector<OutpostBox>& outposts) {
  using worldmap::Vector2f;
  MeshFixture out;
  for (const std::vector<worldmap::Polygon>& region : cells)
    for (const worldmap::Triangle& t : worldmap::Delaunay::create(region)) out.triangles.push_back(t);
  const std::size_t n = out.triangles.size();
  std::vector<Vector2f> centre(n);
  std::vector<int> outpost(n, 0);
  std::map<std::string, int> cellNumber;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& p = out.triangles[i].p;
    const Vector2f centroid{(p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3};
    const auto in = worldmap::navmesh::inscribedCircle(p[0], p[1], p[2]);
    centre[i] = in ? in->center : centroid;
    out.cellOf.push_back(worldmap::navmesh::gridKeyOf(centroid, cellSize));
    cellNumber.emplace(out.cellOf.back(), static_cast<int>(cellNumber.size()));
    int local = 1;
    for (std::size_t k = 0; k < outposts.size(); ++k)
      if (outposts[k].box.containsPoint(centroid)) {
        local = static_cast<int>(k) + 2;
        outpost[i] = outposts[k].outpostId;
      }
    out.areaOf.push_back(0);
    out.areaOf[i] = local;
  }
  for (std::size_t i = 0; i < n; ++i) out.areaOf[i] += 100 * (cellNumber[out.cellOf[i]] + 1);

  // Neighbours by shared sides (corners are exact input points).
  using Side = std::pair<std::pair<double, double>, std::pair<double, double>>;
  std::map<Side, std::vector<std::size_t>> bySide;
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      const worldmap::Line2D s = worldmap::ShapeLib::triangle_side(out.triangles[i], k);
      std::pair<double, double> a{s.a.x, s.a.y}, b{s.b.x, s.b.y};
      bySide[a < b ? Side{a, b} : Side{b, a}].push_back(i);
    }
  std::vector<std::vector<std::size_t>> next(n);
  for (const auto& [side, users] : bySide)
    if (users.size() == 2) {
      next[users[0]].push_back(users[1]);
      next[users[1]].push_back(users[0]);
    }
  auto cost = [&](std::size_t a, std::size_t b) { return worldmap::ShapeLib::vec_distance(centre[a], centre[b]); };
  auto sameArea = [&](std::size_t a, std::size_t b) { return out.areaOf[a] == out.areaOf[b]; };
  std::vector<bool> border(n, false);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j : next[i])
      if (!sameArea(i, j)) border[i] = true;

  // The edge file.
  nlohmann::json borders = nlohmann::json::array(), links = nlohmann::json::array();
  std::map<std::size_t, int> borderPosition;
  for (std::size_t i = 0; i < n; ++i)
    if (border[i]) {
      borderPosition[i] = static_cast<int>(borderPosition.size()) + 1;
      borders.push_back({static_cast<int>(i + 1), out.cellOf[i], {centre[i].x, centre[i].y}});
    }
  for (const auto& [i, at] : borderPosition) {
    for (std::size_t j : next[i])
      if (!sameArea(i, j) && i < j) links.push_back({at, borderPosition[j], cost(i, j)});
    // Within the area: its shortest ways to the area's other border triangles.
    std::vector<double> dist(n, std::numeric_limits<double>::infinity());
    using Item = std::pair<double, std::size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[i] = 0;
    open.push({0, i});
    while (!open.empty()) {
      auto [d, u] = open.top();
      open.pop();
      if (d > dist[u]) continue;
      for (std::size_t v : next[u])
        if (sameArea(u, v) && d + cost(u, v) < dist[v]) {
          dist[v] = d + cost(u, v);
          open.push({dist[v], v});
        }
    }
    for (const auto& [j, jat] : borderPosition)
      if (j > i && sameArea(i, j) && std::isfinite(dist[j])) links.push_back({at, jat, dist[j]});
  }
  out.files["worldmap/navmesh/" + mapId + "/edges.json"] =
      nlohmann::json::array({borders, links, {cellSize.x, cellSize.y}}).dump();

  // One file a cell; a link to a triangle elsewhere is written on both sides.
  for (const auto& [key, number] : cellNumber) {
    nlohmann::json vertices = nlohmann::json::array(), areas = nlohmann::json::object();
    std::map<std::pair<double, double>, int> vertexPosition;
    for (std::size_t i = 0; i < n; ++i) {
      if (out.cellOf[i] != key) continue;
      nlohmann::json triangle = nlohmann::json::array();
      for (const Vector2f& p : out.triangles[i].p) {
        auto [it, added] =
            vertexPosition.emplace(std::make_pair(p.x, p.y), static_cast<int>(vertexPosition.size()) + 1);
        if (added) vertices.push_back({p.x, p.y});
        triangle.push_back(it->second);
      }
      triangle.push_back(static_cast<int>(i + 1));
      if (outpost[i] != 0) triangle.push_back(outpost[i]);
      nlohmann::json& area = areas[std::to_string(out.areaOf[i])];
      if (area.is_null()) area = {nlohmann::json::array(), nlohmann::json::array(), nlohmann::json::array()};
      area[0].push_back(triangle);
      for (std::size_t j : next[i]) area[1].push_back({static_cast<int>(i + 1), static_cast<int>(j + 1), cost(i, j)});
      if (border[i]) area[2].push_back(static_cast<int>(i + 1));
    }
    out.files["worldmap/navmesh/" + mapId + "/" + key + ".json"] = nlohmann::json::array({vertices, areas}).dump();
  }
  return out;
}

}  // namespace testsupport
