#pragma once
// The grid path finder of a world map: which tiles the avatar may stand on,
// the chain of tiles from the avatar to a tapped point or a building (A* run
// from the end towards the start, four-way steps), and the straight legs
// along that chain (a funnel over the sides the tiles share).
//
// The finder is const once made: every search keeps its own state, and a
// path carries its own portals, so the scene may ask whether a building is
// reachable while the avatar walks a path, and two threads may search at
// once. The opened-building test is the caller's; each search asks it at
// most once per building.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/models/worldmap/navmesh/shapelib.hpp"
#include "app/models/worldmap/pathgrid/pathminigrid.hpp"

namespace worldmap::pathgrid {

// A point in map pixels, y upwards from the map's bottom edge, and a segment
// from a to b: the plane geometry's own records.
using Vector2f = worldmap::Vector2f;
using Line2D = worldmap::Line2D;

enum class DIRECTION : int { NONE = 0, RIGHT = 1, DOWN = 2, LEFT = 3, UP = 4 };

// Tile column x from the left, row y from the bottom.
struct TileCoord {
  int x = 0;
  int y = 0;
  friend bool operator==(const TileCoord&, const TileCoord&) = default;
};

struct PathNode {
  TileCoord coord;
  Vector2f center;
  std::int64_t id = kOpenCell;  // cell value
  // In a node path: the following node (one step towards the end) and the
  // direction of the step from it back to this node; none on the last node.
  std::optional<TileCoord> parent;
  DIRECTION arriveIndex = DIRECTION::NONE;
};

// Start tile first, end tile last, consecutive nodes 4-neighbours.
using NodePath = std::vector<PathNode>;

enum class PathStatus {
  Found,
  TooLong,           // straight distance above the maximum length
  StartNotMoveable,  // the caller reports kStartNotMoveable with printError
  EndNotOpen,        // end tile outside the map, blocked, or a closed building
  NoRoute,
};

inline constexpr const char* kStartNotMoveable = "start node is not moveable!";

struct PathResult {
  PathStatus status = PathStatus::NoRoute;
  NodePath path;  // empty unless found
  // The caller's end point, or, when the path stops in front of the target
  // building, the middle of the side facing it, 1 pixel inside the last tile.
  Vector2f endPoint;

  bool found() const { return status == PathStatus::Found; }
};

struct WayPoint {
  Vector2f point;
  std::size_t node = 0;  // position in the node path
};

class PathFinder {
 public:
  // Whether the building of that template id is opened (its "building"
  // record has status bit 0x2). Called from every thread that searches.
  using BuildingOpened = std::function<bool(std::int64_t buildingId)>;

  // Over a walking grid already decoded (the map description's), its tiles
  // tileWidth x tileHeight map pixels, both above 0.
  static PathFinder create(PathMiniGrid grid, double tileWidth, double tileHeight, BuildingOpened opened);

  PathFinder(PathFinder&&) noexcept;
  PathFinder& operator=(PathFinder&&) noexcept;
  ~PathFinder();

  int columns() const { return grid_.columns(); }
  int rows() const { return grid_.rows(); }
  double tileWidth() const { return tileWidth_; }
  double tileHeight() const { return tileHeight_; }

  // None for a tile outside the map (either axis).
  std::optional<PathNode> node(TileCoord tile) const;
  // Open ground, or a building that is opened or is the target.
  bool IsNodeOpen(const std::optional<PathNode>& node, std::optional<std::int64_t> targetObsId) const;
  // The tile under the point, with that building counted as open.
  bool IsPosOpen(Vector2f point, std::optional<std::int64_t> buildingId) const;

  // The tiles from the start point to the end point. With a target building
  // its tiles count as open for the search and are then cut off the path.
  PathResult FindPath(Vector2f start, Vector2f end, std::optional<double> maxLength,
                      std::optional<std::int64_t> targetObsId) const;
  // The search behind FindPath; none when a tile is off the map or there is
  // no route.
  std::optional<NodePath> BuildNodePath(TileCoord start, TileCoord end, std::optional<std::int64_t> targetObsId) const;

  // The side of the tile facing the direction, running clockwise.
  Line2D GetGridSide(TileCoord tile, DIRECTION direction) const;
  // The neighbours on the map in direction order.
  std::vector<std::pair<DIRECTION, TileCoord>> neighbors(TileCoord tile) const;

  // The next straight leg's end from start, which lies in path[startNode]:
  // a corner of a shared side or the end point. Every call moves on to a
  // later node or to the end point, so a walk takes at most path.size()
  // calls. An empty path, or a start at its last node, gives the end point.
  WayPoint FindNextWayPoint(Vector2f start, std::size_t startNode, const NodePath& path, Vector2f end) const;

 private:
  struct SearchState;
  class StatePool;
  class Search;

  PathFinder(PathMiniGrid grid, double tileWidth, double tileHeight, BuildingOpened opened);
  Vector2f center(TileCoord tile) const;
  // The tile of column x and row y given as whole numbers; none off the map.
  std::optional<TileCoord> tileAt(double x, double y) const;

  PathMiniGrid grid_;
  double tileWidth_ = 0;
  double tileHeight_ = 0;
  BuildingOpened opened_;
  // The grid's codes with a blocked frame one tile wide, so a search steps
  // by key offsets and never off the map.
  int stride_ = 0;
  std::vector<std::int32_t> framed_;
  // Search states kept for reuse; a search takes one for itself.
  std::unique_ptr<StatePool> pool_;
};

}  // namespace worldmap::pathgrid
