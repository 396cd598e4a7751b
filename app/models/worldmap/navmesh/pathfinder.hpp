#pragma once
// The older world-map path finder over a triangle mesh cut into grid cells.
// Each cell's mesh file is loaded on demand; border triangles also form a
// coarse graph over the whole map, loaded with the finder, so a search can
// hop across cells not loaded yet and refine those hops when the walker gets
// there. Way points come from a funnel over the shared sides.
//
// A search keeps its costs and parents to itself and a node path carries its
// own portals, so a second search never changes a path being walked. The
// finder's tables change only when cells load or unload. Links name triangles
// by index and unloading a cell drops every link into it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/delaunay.hpp"
#include "app/models/worldmap/navmesh/shapelib.hpp"

namespace worldmap::navmesh {

// The whole text of a file by path; empty when there is none.
using FileReader = std::function<std::string(const std::string& path)>;
// Whether the outpost of this map-building template id is open. Asked at
// most once per outpost in one search.
using OutpostTest = std::function<bool(int outpostId)>;

struct TriangleNode {
  int index = -1;
  Triangle triangle;
  std::optional<Circle> inCircle;
  int areaId = -1;
  std::optional<int> outpostId;
  bool isEdge = false;
  std::string gridKey;
  // Linked triangles by index, with the cost and this triangle's shared side
  // at the same position.
  std::vector<int> link;
  std::vector<double> linkCost;
  std::vector<int> linkEdge;

  void AddLink(int other, double cost, int side);
  // Where a blocked walk ends: the incircle's centre (the centroid of a flat
  // triangle, which has none).
  Vector2f centre() const;
};

struct EdgeNode {
  int triIdx = -1;
  std::string gridKey;
  Vector2f center;
  std::vector<int> link;  // other border nodes, by triangle index
  std::vector<double> linkCost;

  void AddLink(int other, double cost);
};

// One node of a found path. Its successor in the path is its parent.
struct PathStep {
  bool isEdge = false;
  int index = -1;  // the triangle's index (a border node's triIdx)
  std::string gridKey;
  Triangle triangle;  // triangle steps
  Vector2f centre;
  // Triangle steps: the side of the next step's triangle through which the
  // path leaves this one (-1: none). Border steps: the same for the border
  // triangle when the search passed it.
  int arriveIndex = -1;
};
using NodePath = std::vector<PathStep>;

struct WayPoint {
  Vector2f point;
  std::size_t node;  // position in the node path
};

// Integer inside the text: "column_row" of the cell holding the point.
std::string gridKeyOf(const Vector2f& point, const Vector2f& cellSize);

class PathFinder {
 public:
  PathFinder(std::string mapId, FileReader read, OutpostTest isOutpostOpen);

  void LoadEdgeNodes();
  void CheckAndLoadGridMesh(const std::string& gridKey);
  void ClearGridMesh(const Vector2f& point, double range);

  // Loaded and open; in index order.
  const TriangleNode* GetNodeByPoint(const Vector2f& point) const;
  bool IsNodeOpen(const TriangleNode& node) const;
  // By its triangle; open while that is not loaded.
  bool IsNodeOpen(const EdgeNode& node) const;
  std::optional<NodePath> BuildNodePath(int startTriangle, int endTriangle, bool ignoreBorders = false) const;
  std::optional<NodePath> FindPath(const Vector2f& start, const Vector2f& end,
                                   std::optional<double> greatestLength = std::nullopt);
  // Changes path in place (refines border hops, cuts a blocked way) and may
  // move endPoint; pass the same two every call.
  WayPoint FindNextWayPoint(const Vector2f& current, std::size_t currentNode, NodePath& path, Vector2f& endPoint);

  const std::string mapId;

  // Loaded triangles by index, border nodes by triangle index, cells asked
  // for (a missing or refused one too) with their triangles, the cell size.
  const std::map<int, TriangleNode>& pathNodes() const { return m_tPathNodes; }
  const std::map<int, EdgeNode>& edgeNodes() const { return m_tEdgeNodes; }
  const std::map<std::string, std::vector<int>>& gridNodes() const { return m_tGridNodes; }
  const std::optional<Vector2f>& gridSize() const { return m_tGridSize; }

 private:
  class Search;
  class OutpostMemo;
  const TriangleNode* nodeByPoint(const Vector2f& point, OutpostMemo& memo) const;
  std::optional<NodePath> buildNodePath(int startTriangle, int endTriangle, bool ignoreBorders,
                                        OutpostMemo& memo) const;
  // Replaces a border hop after path[at] by its triangles; false when the
  // way is blocked (path[at] then has no successor).
  bool refineHop(NodePath& path, std::size_t at);

  FileReader read_;
  OutpostTest isOutpostOpen_;
  std::map<int, TriangleNode> m_tPathNodes;
  std::map<int, EdgeNode> m_tEdgeNodes;
  std::map<std::string, std::vector<int>> m_tGridNodes;
  std::optional<Vector2f> m_tGridSize;
};

// The incircle; none for three points at one height.
std::optional<Circle> inscribedCircle(const Vector2f& p1, const Vector2f& p2, const Vector2f& p3);

}  // namespace worldmap::navmesh
