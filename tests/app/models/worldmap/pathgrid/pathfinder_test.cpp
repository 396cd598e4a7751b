/*
 * Checks the grid path finder on small drawn maps and on maps drawn at random from fixed seeds. A
 * search by FindPath gives a status, a node path from start to end and an end point. Walking that
 * result means feeding each way point and node index back into FindNextWayPoint until the end
 * point comes out. Random maps are judged against a plain Dijkstra over the same drawing, and each
 * leg must stay on the tiles of the path. The later tests share one const finder between
 * interleaved searches and between two threads, so they hold only while a search leaves nothing
 * behind that changes another's answer. Points are in map units with y growing upwards, so row 0
 * is the last line of a drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <queue>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/models/worldmap/pathgrid/pathfinder.hpp"
#include "core/random.hpp"
#include "tests/app/models/worldmap/pathgrid/grid_art.hpp"

namespace worldmap::pathgrid {

void PrintTo(const Vector2f& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
// The word tile keeps a column and row from being taken for a point in map units.
void PrintTo(const TileCoord& t, std::ostream* os) { *os << "tile (" << t.x << ", " << t.y << ")"; }

namespace {

using testsupport::finderOf;
using testsupport::gridDescription;
using testsupport::gridFinder;

// Holds only while the building list is passed as {kTower, kGate}: a drawing stores 'A' as index 0
// into that list and 'B' as index 1, so another order would swap the ids.
constexpr std::int64_t kTower = 1001;  // 'A' in the drawings
constexpr std::int64_t kGate = 1002;   // 'B'

// The returned test owns its set, so the caller's may go away. It only reads it, so the two
// threads further down can ask at the same time.
PathFinder::BuildingOpened openedOf(std::set<std::int64_t> ids) {
  return [ids = std::move(ids)](std::int64_t id) { return ids.count(id) > 0; };
}

std::vector<TileCoord> tilesOf(const NodePath& path) {
  std::vector<TileCoord> out;
  for (const PathNode& n : path) out.push_back(n.coord);
  return out;
}

// A node path as FindPath promises it: 4-neighbours in order, each node's
// parent the next node and its arriveIndex the step from there back to it.
void expectWellFormed(const PathFinder& finder, const NodePath& path) {
  // A failed ASSERT leaves only this helper, not the test that called it. An empty path must stop
  // here because back() below needs a node.
  ASSERT_FALSE(path.empty());
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const PathNode& n = path[i];
    ASSERT_TRUE(n.parent.has_value()) << "node " << i;
    EXPECT_EQ(*n.parent, path[i + 1].coord) << "node " << i;
    // arriveIndex is a direction seen from the parent, so the side is asked of the parent and not
    // of this node.
    const Line2D portal = finder.GetGridSide(*n.parent, n.arriveIndex);
    // The portal is a side of both tiles.
    const Line2D back = [&] {
      // Finds the same side from this node by looking up which direction leads to the parent. A
      // parent that is no neighbour falls through to a default line.
      for (auto [d, t] : finder.neighbors(n.coord))
        if (t == *n.parent) return finder.GetGridSide(n.coord, d);
      return Line2D{};
    }();
    // The sides of a tile run clockwise, so two tiles name their shared side in opposite
    // directions. With 32 by 16 tiles the right side of (1, 0) runs (64, 16) to (64, 0), and the
    // left side of (2, 0) runs (64, 0) to (64, 16).
    EXPECT_EQ(portal.a, back.b) << "node " << i;
    EXPECT_EQ(portal.b, back.a) << "node " << i;
  }
  // Parents lead towards the end of the walk, so the last tile is the one without a parent.
  EXPECT_FALSE(path.back().parent.has_value());
}

struct FindCase {
  const char* name;
  std::vector<std::string> art;
  Vector2f start;
  Vector2f end;
  // The building walked to: its tiles count as open for this search, but unless it is also in
  // opened the path is cut in front of it.
  std::optional<std::int64_t> target;
  std::set<std::int64_t> opened;
  PathStatus status;
  // The first and last tile are compared only when the status is Found; other rows leave them
  // empty.
  TileCoord first;
  TileCoord last;
  // Compared for every status. It equals end except where the walk is cut at a closed target: for
  // a building tile whose left side is at x = 160, an end at 176 comes back as 159.
  Vector2f endPoint;
  // In the two rows that use it the points are 90 apart: 80 is too short, and 90 is just enough
  // although the three steps between the tiles add up to 96.
  std::optional<double> maxLength = std::nullopt;
  const char* data = nullptr;  // replaces the drawing's bits
};

// To read a row, divide the point by 32 and count rows from the bottom. A start of (48, 32) over
// ".#." and "..." falls in column 1, row 1, which is the blocked tile of the upper line. As it
// lies exactly on a horizontal line, the tile below, (1, 0), is taken instead.
TEST(GridPathFinder, FindPathEdgeCases) {
  const auto found = PathStatus::Found;
  // clang-format off
  const FindCase cases[] = {
      {"start and end in the same tile",
       {"..."}, {10, 10}, {20, 20}, {}, {}, found, {0, 0}, {0, 0}, {20, 20}},
      {"start on a horizontal line in a blocked tile: the tile below",
       {".#.", "..."}, {48, 32}, {80, 48}, {}, {}, found, {1, 0}, {2, 1}, {80, 48}},
      {"start on a horizontal line, the tile below blocked too",
       {".#.", ".#."}, {48, 32}, {80, 48}, {}, {}, PathStatus::StartNotMoveable, {}, {}, {80, 48}},
      {"start on a vertical line in a blocked tile: the tile to the left",
       {"...", ".#."}, {32, 16}, {80, 48}, {}, {}, found, {0, 0}, {2, 1}, {80, 48}},
      {"start on a corner, left tile blocked, tile below open: below",
       {"...", "##.", "..."}, {32, 32}, {80, 80}, {}, {}, found, {1, 0}, {2, 2}, {80, 80}},
      {"start on a corner, left tile open: left first",
       {"...", ".#.", "..."}, {32, 32}, {80, 80}, {}, {}, found, {0, 1}, {2, 2}, {80, 80}},
      {"start on a corner, only the lower-left tile open",
       {"...", "##.", ".#."}, {32, 32}, {10, 10}, {}, {}, found, {0, 0}, {0, 0}, {10, 10}},
      {"start on a corner with no open tile around",
       {"...", "##.", "##."}, {32, 32}, {80, 80}, {}, {}, PathStatus::StartNotMoveable, {}, {}, {80, 80}},
      {"blocked start tile off the grid lines",
       {"#.."}, {10, 10}, {80, 10}, {}, {}, PathStatus::StartNotMoveable, {}, {}, {80, 10}},
      {"start on the map's right edge stands in the last column",
       {"..."}, {96, 10}, {10, 10}, {}, {}, found, {2, 0}, {0, 0}, {10, 10}},
      {"a start column left of the map gives no node",
       {"...", "..."}, {-5, 10}, {80, 10}, {}, {}, PathStatus::StartNotMoveable, {}, {}, {80, 10}},
      {"an end column right of the map gives no node, not a tile of the next row",
       {"....", "...."}, {10, 10}, {133, 10}, {}, {}, PathStatus::EndNotOpen, {}, {}, {133, 10}},
      {"an end below the map",
       {"..."}, {10, 10}, {10, -1}, {}, {}, PathStatus::EndNotOpen, {}, {}, {10, -1}},
      {"an end inside a building that is neither opened nor the target",
       {"..AA"}, {10, 10}, {100, 16}, {}, {}, PathStatus::EndNotOpen, {}, {}, {100, 16}},
      {"the same end with the building as target: stopped in front of it",
       {"..AA"}, {10, 10}, {100, 16}, kTower, {}, found, {0, 0}, {1, 0}, {63, 16}},
      {"an opened target building: nothing cut, the end point stays",
       {"..AA"}, {10, 10}, {100, 16}, kTower, {kTower}, found, {0, 0}, {3, 0}, {100, 16}},
      {"an opened building is ground for every walk",
       {"..AA"}, {10, 10}, {100, 16}, {}, {kTower}, found, {0, 0}, {3, 0}, {100, 16}},
      {"another building than the target stays closed",
       {"..BA"}, {10, 10}, {100, 16}, kTower, {}, PathStatus::NoRoute, {}, {}, {100, 16}},
      {"walk into building tile (5, 3) from the left",
       {"........", ".....A..", "........", "........", "........"}, {16, 112}, {176, 112}, kTower, {}, found, {0, 3}, {4, 3}, {159, 112}},
      {"walk into a building from below: the end moves up 1 pixel",
       {"A", ".", "."}, {16, 16}, {16, 80}, kTower, {}, found, {0, 0}, {0, 1}, {16, 63}},
      {"no route",
       {".#."}, {10, 10}, {80, 10}, {}, {}, PathStatus::NoRoute, {}, {}, {80, 10}},
      {"farther than the maximum length",
       {"...."}, {10, 10}, {100, 10}, {}, {}, PathStatus::TooLong, {}, {}, {100, 10}, 80.0},
      {"within the maximum length",
       {"...."}, {10, 10}, {100, 10}, {}, {}, found, {0, 0}, {3, 0}, {100, 10}, 90.0},
      {"tiles past a short data are blocked",
       {"....", "...."}, {10, 48}, {10, 10}, {}, {}, PathStatus::EndNotOpen, {}, {}, {10, 10}, std::nullopt, "f"},
  };
  // clang-format on
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json desc = gridDescription(c.art, 32, 32, {kTower, kGate});
    // Must happen before decoding. One hex digit covers four tiles from the top left, so "f" on a
    // map of two rows of four opens the upper row and leaves the lower one without bits, which
    // makes the end at (10, 10) closed.
    if (c.data) desc["pathminigrid"]["data"] = c.data;
    const PathFinder finder = finderOf(desc, openedOf(c.opened));
    const PathResult r = finder.FindPath(c.start, c.end, c.maxLength, c.target);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.endPoint, c.endPoint);
    if (c.status != found) {
      // A search that fails must hand back no partial path.
      EXPECT_TRUE(r.path.empty());
      continue;
    }
    // Stops before front() and back() are called on an empty path.
    ASSERT_FALSE(r.path.empty());
    EXPECT_EQ(r.path.front().coord, c.first);
    EXPECT_EQ(r.path.back().coord, c.last);
    expectWellFormed(finder, r.path);
  }
}

TEST(GridPathFinder, ANotMoveableStartIsAResultForTheCallerToReport) {
  const PathFinder finder = gridFinder({"#."});
  PathResult r;
  // A blocked start must come back as a status; throwing here would take the decision from the
  // caller.
  EXPECT_NO_THROW(r = finder.FindPath({10, 10}, {40, 10}, std::nullopt, std::nullopt));
  EXPECT_EQ(r.status, PathStatus::StartNotMoveable);
  EXPECT_STREQ(kStartNotMoveable, "start node is not moveable!");
}

TEST(GridPathFinder, IsPosOpenCountsTheGivenBuildingAsOpen) {
  const PathFinder finder = gridFinder({".#AB"}, 32, 32, {kTower, kGate}, openedOf({kGate}));
  // Column 2 is the closed tower and column 3 the opened gate. The point (70, 10) opens only when
  // the tower itself is named, while (100, 10) is open without naming anything. The map is 128 by
  // 32, so y = 32 is already outside, and a NaN coordinate is answered with false.
  const std::tuple<Vector2f, std::optional<std::int64_t>, bool> cases[] = {
      {{10, 10}, std::nullopt, true},   {{40, 10}, std::nullopt, false},
      {{70, 10}, std::nullopt, false},  {{70, 10}, kTower, true},
      {{70, 10}, kGate, false},         {{100, 10}, std::nullopt, true},
      {{130, 10}, std::nullopt, false}, {{-1, 10}, std::nullopt, false},
      {{10, 32}, std::nullopt, false},  {{std::nan(""), 10}, std::nullopt, false},
  };
  for (const auto& [point, building, open] : cases) {
    SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
    EXPECT_EQ(finder.IsPosOpen(point, building), open);
  }
}

TEST(GridPathFinder, NodesSidesAndNeighbours) {
  const PathFinder finder = gridFinder({"..", ".."}, 32, 16);
  const std::optional<PathNode> n = finder.node({1, 0});
  ASSERT_TRUE(n);
  // Column 1 of 32 by 16 tiles spans x 32 to 64 and y 0 to 16, so its middle is (48, 8). Unequal
  // tile sides would show a mix-up of width and height.
  EXPECT_EQ(n->center, (Vector2f{48, 8}));
  EXPECT_FALSE(finder.node({2, 0}));
  EXPECT_FALSE(finder.node({0, -1}));
  // A lookup outside the map gives no node, and that empty result may be passed straight on: it
  // counts as closed.
  EXPECT_FALSE(finder.IsNodeOpen(std::nullopt, std::nullopt));

  // The order of the two end points is part of the check: the sides run clockwise around the tile,
  // each starting where the one before it ends.
  const std::pair<DIRECTION, Line2D> sides[] = {
      {DIRECTION::RIGHT, {{64, 16}, {64, 0}}},
      {DIRECTION::DOWN, {{64, 0}, {32, 0}}},
      {DIRECTION::LEFT, {{32, 0}, {32, 16}}},
      {DIRECTION::UP, {{32, 16}, {64, 16}}},
  };
  for (const auto& [d, side] : sides) {
    const Line2D got = finder.GetGridSide({1, 0}, d);
    EXPECT_EQ(got.a, side.a) << static_cast<int>(d);
    EXPECT_EQ(got.b, side.b) << static_cast<int>(d);
  }

  using Hop = std::pair<DIRECTION, TileCoord>;
  // The order right, down, left, up is compared too, with directions that leave the map dropped.
  EXPECT_EQ(finder.neighbors({0, 0}), (std::vector<Hop>{{DIRECTION::RIGHT, {1, 0}}, {DIRECTION::UP, {0, 1}}}));
  EXPECT_EQ(finder.neighbors({1, 1}), (std::vector<Hop>{{DIRECTION::DOWN, {1, 0}}, {DIRECTION::LEFT, {0, 1}}}));
}

TEST(GridPathFinder, EqualCostsAreTakenInAFixedOrder) {
  // Two routes of equal cost around the blocked centre.
  const PathFinder finder = gridFinder({"...", ".#.", "..."});
  const PathResult r = finder.FindPath({16, 48}, {80, 48}, std::nullopt, std::nullopt);
  ASSERT_TRUE(r.found());
  // Both ways round take four steps of 32, so cost alone can't choose. The expected tiles pin the
  // choice to the route through row 2, the upper line of the drawing.
  EXPECT_EQ(tilesOf(r.path), (std::vector<TileCoord>{{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}}));
}

TEST(GridPathFinder, TheOpenedTestIsAskedOncePerBuildingAndSearch) {
  std::map<std::int64_t, int> asked;
  // The lambda writes to asked by reference, so asked has to be declared before the finder and
  // outlive it.
  const PathFinder finder = gridFinder({"AAAAAA", "......", "BBBBBB"}, 32, 32, {kTower, kGate}, [&](std::int64_t id) {
    ++asked[id];
    return false;
  });
  ASSERT_TRUE(finder.FindPath({16, 48}, {176, 48}, std::nullopt, std::nullopt).found());
  // Each building borders the walked row with six tiles, yet one question per id must do for the
  // whole search.
  EXPECT_EQ(asked, (std::map<std::int64_t, int>{{kTower, 1}, {kGate, 1}}));
  // Without this the counts of the first search would be added to those of the second.
  asked.clear();
  // The end now lies in the upper row, on the tower. Comparing the whole map also demands that
  // this search asks nothing about the gate.
  ASSERT_TRUE(finder.FindPath({16, 48}, {176, 80}, std::nullopt, kTower).found());
  // The target is open without asking; the cut asks once.
  EXPECT_EQ(asked, (std::map<std::int64_t, int>{{kTower, 1}}));
}

// The way points of a whole walk, as the ground layer asks for them; stops
// after limit calls.
std::vector<WayPoint> walk(const PathFinder& finder, Vector2f start, const NodePath& path, Vector2f end,
                           std::size_t limit) {
  // The list leaves out the start, and its last point is the end only if the walk arrived. A
  // finder that made no progress would fill the list up to limit instead of looping for ever.
  std::vector<WayPoint> legs;
  WayPoint at{start, 0};
  while (legs.size() < limit) {
    // The node index returned with a point is where the next call takes up the path, so the two
    // must be passed on together.
    at = finder.FindNextWayPoint(at.point, at.node, path, end);
    legs.push_back(at);
    // Compared exactly, so the finder has to return the end point itself and not one computed
    // close to it.
    if (at.point == end) break;
  }
  return legs;
}

std::vector<Vector2f> pointsOf(const std::vector<WayPoint>& legs) {
  std::vector<Vector2f> out;
  for (const WayPoint& w : legs) out.push_back(w.point);
  return out;
}

TEST(GridPathFinder, WayPointCases) {
  struct Case {
    const char* name;
    std::vector<std::string> art;
    Vector2f start;
    Vector2f end;
    std::vector<Vector2f> points;
  };
  // Around the corner, the straight line from (16, 16) to (80, 48) reaches x = 32 at y = 24,
  // inside blocked tile (1, 0), so the walk must bend at (32, 32). From (16, 16) to (80, 80) the
  // line touches (32, 32) and (64, 64) exactly, and a corner that is only touched makes no way
  // point.
  const Case cases[] = {
      {"one tile: the end at once", {"..."}, {10, 10}, {20, 20}, {{20, 20}}},
      {"a straight corridor: the end in one call", {"......"}, {16, 16}, {176, 16}, {{176, 16}}},
      {"around a corner: the corner first", {"...", ".##"}, {16, 16}, {80, 48}, {{32, 32}, {80, 48}}},
      {"around two corners", {"#..", "#.#", "..#"}, {8, 24}, {88, 72}, {{32, 32}, {64, 64}, {88, 72}}},
      {"corners in line with the leg are passed", {"#..", "#.#", "..#"}, {16, 16}, {80, 80}, {{80, 80}}},
      {"from a grid line into the tile below", {".#.", "..."}, {48, 32}, {80, 48}, {{64, 32}, {80, 48}}},
      {"a diagonal staircase is one leg", {"..", ".."}, {8, 8}, {56, 56}, {{56, 56}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathFinder finder = gridFinder(c.art);
    const PathResult r = finder.FindPath(c.start, c.end, std::nullopt, std::nullopt);
    ASSERT_TRUE(r.found());
    EXPECT_EQ(pointsOf(walk(finder, c.start, r.path, r.endPoint, 10)), c.points);
  }
  const PathFinder finder = gridFinder({"..."});
  // With no nodes to follow, the answer is the end point itself.
  EXPECT_EQ(finder.FindNextWayPoint({1, 1}, 0, {}, {5, 5}).point, (Vector2f{5, 5}));
}

// ---- Seeded grids ----

struct SeededMap {
  std::vector<std::string> art;
  double tileWidth;
  double tileHeight;
  std::set<std::int64_t> opened;
};

// Every draw moves the shared generator on, so adding, dropping or reordering one changes all maps
// and points that come after it.
SeededMap seededMap(core::Random& rnd) {
  SeededMap m;
  const int w = static_cast<int>(rnd.range(8, 128));
  const int h = static_cast<int>(rnd.range(8, 128));
  // The share of blocked tiles differs from map to map, from none up to 45 percent, which gives
  // both wide ground and cut-off areas.
  const double blocked = rnd.range(0, 45) / 100.0;
  m.tileWidth = 32;
  m.tileHeight = rnd.range(0, 1) ? 32 : 16;
  m.art.assign(h, std::string(w, '.'));
  for (std::string& row : m.art)
    for (char& c : row) {
      // One roll decides the tile. With blocked at 0.30, a roll below 0.30 is a wall, one from
      // there to 0.33 a building tile and the rest ground. The letter costs a second draw, made
      // only for building tiles.
      const double roll = rnd.nextDouble();
      c = roll < blocked ? '#' : roll < blocked + 0.03 ? static_cast<char>('A' + rnd.range(0, 1)) : '.';
    }
  // The tower is never opened here, so a walk with the tower as target meets a closed building.
  if (rnd.range(0, 1)) m.opened.insert(kGate);
  return m;
}

PathFinder finderOf(const SeededMap& m) {
  return gridFinder(m.art, m.tileWidth, m.tileHeight, {kTower, kGate}, openedOf(m.opened));
}

// Tile-by-tile Dijkstra over the drawing: the cheapest cost from one tile to
// another, or none.
std::optional<double> referenceCost(const SeededMap& m, TileCoord from, TileCoord to,
                                    std::optional<std::int64_t> target) {
  const int h = static_cast<int>(m.art.size());
  const int w = static_cast<int>(m.art[0].size());
  auto open = [&](int x, int y) {
    // The drawing has its top row first while y counts from the bottom: with three rows, y = 0
    // reads art[2].
    const char c = m.art[h - 1 - y][x];
    if (c == '.') return true;
    if (c == '#') return false;
    const std::int64_t id = c == 'A' ? kTower : kGate;
    // The same rule the finder is held to: a building is ground if it is opened or if it is the
    // target.
    return m.opened.count(id) > 0 || (target && *target == id);
  };
  std::vector<double> dist(static_cast<std::size_t>(w) * h, std::numeric_limits<double>::infinity());
  using Item = std::pair<double, int>;
  // std::greater turns the queue round so that the smallest cost comes out first.
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  // The first tile is entered without asking whether it is open, so callers must pass one that is.
  dist[from.y * w + from.x] = 0;
  queue.push({0, from.y * w + from.x});
  while (!queue.empty()) {
    auto [d, k] = queue.top();
    queue.pop();
    // A tile is pushed again whenever a cheaper way to it turns up; the older, dearer entry is
    // skipped here.
    if (d > dist[k]) continue;
    // The cost is final only once the tile is taken from the queue. Returning when it is first
    // pushed could give a dearer route, as steps across and steps up may differ in cost.
    if (k == to.y * w + to.x) return d;
    const int x = k % w;
    const int y = k / w;
    const int dx[] = {1, 0, -1, 0};
    const int dy[] = {0, -1, 0, 1};
    for (int i = 0; i < 4; ++i) {
      const int nx = x + dx[i];
      const int ny = y + dy[i];
      if (nx < 0 || nx >= w || ny < 0 || ny >= h || !open(nx, ny)) continue;
      // A step sideways costs a tile width and one up or down a tile height, so on 32 by 16 tiles
      // two steps up cost as much as one across.
      const double nd = d + (dx[i] != 0 ? m.tileWidth : m.tileHeight);
      if (nd < dist[ny * w + nx]) {
        dist[ny * w + nx] = nd;
        queue.push({nd, ny * w + nx});
      }
    }
  }
  return std::nullopt;
}

double costOf(const NodePath& path, double tileWidth, double tileHeight) {
  double cost = 0;
  // Neighbouring nodes differ in one coordinate only, so a change of x tells the kind of step.
  // Writing i + 1 < size() keeps an empty path from wrapping the unsigned count.
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    cost += path[i].coord.x != path[i + 1].coord.x ? tileWidth : tileHeight;
  return cost;
}

// Whether the segment stays on the tiles (borders included).
bool insideTiles(Vector2f p, Vector2f q, const std::set<std::pair<int, int>>& tiles, double w, double h) {
  constexpr double kSlack = 1e-6;
  // Tests 65 evenly spaced points, both ends among them.
  for (int s = 0; s <= 64; ++s) {
    const double t = s / 64.0;
    const double x = p.x + (q.x - p.x) * t;
    const double y = p.y + (q.y - p.y) * t;
    bool in = false;
    // A point on a border belongs to the tiles on both sides. At x = 64 with width 32 the slack
    // makes tx run from 1 to 2, and at a corner all four tiles are tried; one of them on the path
    // is enough.
    for (int tx = static_cast<int>(std::floor((x - kSlack) / w)); !in && tx <= std::floor((x + kSlack) / w); ++tx)
      for (int ty = static_cast<int>(std::floor((y - kSlack) / h)); !in && ty <= std::floor((y + kSlack) / h); ++ty)
        in = tiles.count({tx, ty}) > 0;
    if (!in) return false;
  }
  return true;
}

TileCoord tileUnder(Vector2f p, const SeededMap& m) {
  // Floor puts a point on a line into the tile right of it or above it, and keeps negative
  // coordinates out of tile 0.
  return {static_cast<int>(std::floor(p.x / m.tileWidth)), static_cast<int>(std::floor(p.y / m.tileHeight))};
}

Vector2f seededPoint(core::Random& rnd, const SeededMap& m, bool onGridLines) {
  const int w = static_cast<int>(m.art[0].size());
  const int h = static_cast<int>(m.art.size());
  // The fractions 0.5 and 0.25 keep the point off every grid line, since tile sides are whole
  // numbers, so it has exactly one tile.
  Vector2f p{rnd.range(0, w * 32 - 1) + 0.5, rnd.range(0, static_cast<int>(h * m.tileHeight) - 1) + 0.25};
  if (onGridLines) {
    const int lines = static_cast<int>(rnd.range(1, 3));  // vertical, horizontal or both
    // Bit 1 moves the point onto a vertical line and bit 2 onto a horizontal one, so 3 puts it on
    // a corner. Only lines inside the map are drawn, never its edges.
    if (lines & 1) p.x = m.tileWidth * rnd.range(1, w - 1);
    if (lines & 2) p.y = m.tileHeight * rnd.range(1, h - 1);
  }
  return p;
}

// Calls fn (map, its finder, map number, pair number, generator) for pairs
// of points on seeded maps.
template <class F>
void forSeededPairs(std::uint64_t seed, int maps, int pairs, F&& fn) {
  // One generator serves the maps, the points and whatever fn draws, so a change in how much fn
  // draws changes the following maps as well.
  core::Random rnd(seed);
  for (int map = 0; map < maps; ++map) {
    const SeededMap m = seededMap(rnd);
    const PathFinder finder = finderOf(m);
    for (int pair = 0; pair < pairs; ++pair) fn(m, finder, map, pair, rnd);
  }
}

TEST(GridPathFinder, SeededGridsCostWhatDijkstraFindsAndWalkInsideTheirTiles) {
  int found = 0;
  forSeededPairs(
      20261227, 40, 12, [&](const SeededMap& m, const PathFinder& finder, int map, int pair, core::Random& rnd) {
        // Of the twelve pairs on a map, 0, 3, 6 and 9 start on a line and 1, 5 and 9 have the
        // tower as target, so pair 9 covers both together.
        const bool onLines = pair % 3 == 0;
        const Vector2f start = seededPoint(rnd, m, onLines);
        // The end stays off the lines, so tileUnder names its one tile without doubt.
        const Vector2f end = seededPoint(rnd, m, false);
        const std::optional<std::int64_t> target = pair % 4 == 1 ? std::optional<std::int64_t>(kTower) : std::nullopt;
        SCOPED_TRACE(testing::Message() << "map " << map << " pair " << pair << " from " << start.x << "," << start.y
                                        << " to " << end.x << "," << end.y);
        const PathResult r = finder.FindPath(start, end, std::nullopt, target);
        const TileCoord to = tileUnder(end, m);
        if (r.status == PathStatus::EndNotOpen) {
          EXPECT_FALSE(finder.IsPosOpen(end, target));
          // Leaves only the lambda; the next pair still runs.
          return;
        }
        // A point on a grid line may start in one of several tiles; one off
        // the lines has its own tile to check the answer against.
        if (r.status == PathStatus::StartNotMoveable) {
          EXPECT_TRUE(onLines || !finder.IsPosOpen(start, std::nullopt));
          return;
        }
        if (!r.found()) {
          // No maximum length was given, so TooLong can't be an answer here.
          ASSERT_EQ(r.status, PathStatus::NoRoute);
          EXPECT_TRUE(onLines || !referenceCost(m, tileUnder(start, m), to, target));
          return;
        }
        // Taken from the path because a start on a grid line may belong to several tiles, and the
        // reference has to begin at the one the finder chose.
        const TileCoord from = r.path.front().coord;
        ++found;
        expectWellFormed(finder, r.path);
        if (!target) {
          EXPECT_EQ(r.path.back().coord, to);
          // Exact comparison works because the costs are sums of 16 and 32, which a double holds
          // without rounding. A reference that finds no route is an empty optional and fails the
          // check.
          EXPECT_EQ(costOf(r.path, m.tileWidth, m.tileHeight), referenceCost(m, from, to, target));
        } else {
          // The path may have been cut in front of the tower and then costs less than the way to
          // the end tile. The uncut path is built again so that the costs can be compared.
          const std::optional<NodePath> full = finder.BuildNodePath(from, to, target);
          ASSERT_TRUE(full);
          EXPECT_EQ(costOf(*full, m.tileWidth, m.tileHeight), referenceCost(m, from, to, target));
        }

        // Only the tiles of the returned path count, so a leg cutting across other open ground
        // fails too.
        std::set<std::pair<int, int>> tiles;
        for (const PathNode& n : r.path) tiles.insert({n.coord.x, n.coord.y});
        // One call more than there are nodes is the most a walk may need.
        const std::vector<WayPoint> legs = walk(finder, start, r.path, r.endPoint, r.path.size() + 1);
        ASSERT_FALSE(legs.empty());
        EXPECT_EQ(legs.back().point, r.endPoint) << "not there after " << legs.size() << " calls";
        Vector2f at = start;
        for (const WayPoint& leg : legs) {
          EXPECT_TRUE(insideTiles(at, leg.point, tiles, m.tileWidth, m.tileHeight))
              << "leg (" << at.x << "," << at.y << ") -> (" << leg.point.x << "," << leg.point.y << ")";
          at = leg.point;
        }
      });
  // Keeps the test from passing on refusals alone: of 480 pairs more than 150 must give a path.
  EXPECT_GT(found, 150);
}

TEST(GridPathFinder, ASearchBetweenWayPointCallsChangesNothingOfTheWalk) {
  int walks = 0;
  forSeededPairs(77, 10, 8, [&](const SeededMap& m, const PathFinder& finder, int, int, core::Random& rnd) {
    const Vector2f start = seededPoint(rnd, m, false);
    const Vector2f end = seededPoint(rnd, m, false);
    const PathResult r = finder.FindPath(start, end, std::nullopt, std::nullopt);
    // Paths of fewer than four tiles are left out, as they offer little room for searches in
    // between.
    if (!r.found() || r.path.size() < 4) return;
    ++walks;
    // A copy, so that a later change to the nodes of r.path would show.
    const NodePath before = r.path;
    const std::vector<WayPoint> alone = walk(finder, start, r.path, r.endPoint, r.path.size() + 1);

    // The scene asks whether a building is reachable, through the same
    // tiles the other way round, after every leg.
    std::vector<WayPoint> interleaved;
    // The same loop as walk, written out to fit searches between the calls; its limit must match
    // the one used for alone.
    WayPoint at{start, 0};
    while (interleaved.size() < r.path.size() + 1) {
      at = finder.FindNextWayPoint(at.point, at.node, r.path, r.endPoint);
      interleaved.push_back(at);
      if (at.point == r.endPoint) break;
      (void)finder.FindPath(end, start, std::nullopt, kTower);
      (void)finder.BuildNodePath(r.path.back().coord, r.path[r.path.size() / 2].coord, std::nullopt);
    }
    EXPECT_EQ(pointsOf(interleaved), pointsOf(alone));
    EXPECT_EQ(tilesOf(r.path), tilesOf(before));
    // The last node has no parent and so no step to compare.
    for (std::size_t i = 0; i + 1 < before.size(); ++i) EXPECT_EQ(r.path[i].arriveIndex, before[i].arriveIndex);
  });
  EXPECT_GT(walks, 10);
}

struct Answer {
  PathStatus status;
  std::vector<TileCoord> tiles;
  Vector2f endPoint;
  std::vector<Vector2f> points;
  // Compares every member, with points exactly equal, so any drift between runs shows.
  friend bool operator==(const Answer&, const Answer&) = default;
};

TEST(GridPathFinder, TwoThreadsOnOneFinderGiveTheSerialAnswers) {
  core::Random rnd(4242);
  SeededMap m;
  // Draws again until both sides have at least 48 tiles, so that searches are long enough to
  // overlap in time.
  do m = seededMap(rnd);
  while (m.art.size() < 48 || m.art[0].size() < 48);
  const PathFinder finder = finderOf(m);
  std::vector<std::pair<Vector2f, Vector2f>> pairs;
  for (int i = 0; i < 120; ++i) pairs.push_back({seededPoint(rnd, m, i % 5 == 0), seededPoint(rnd, m, false)});
  // Runs on both threads at once, so it may only read pairs and the finder, and it makes no checks
  // of its own.
  auto answer = [&](std::size_t i) {
    const auto& [start, end] = pairs[i];
    const std::optional<std::int64_t> target = i % 3 == 0 ? std::optional<std::int64_t>(kTower) : std::nullopt;
    const PathResult r = finder.FindPath(start, end, std::nullopt, target);
    Answer a{r.status, tilesOf(r.path), r.endPoint, {}};
    if (r.found()) a.points = pointsOf(walk(finder, start, r.path, r.endPoint, r.path.size() + 1));
    return a;
  };
  std::vector<Answer> serial;
  for (std::size_t i = 0; i < pairs.size(); ++i) serial.push_back(answer(i));

  // Sized beforehand, so each thread writes to existing elements of its own vector and nothing is
  // moved while they run.
  std::vector<Answer> forward(pairs.size());
  std::vector<Answer> backward(pairs.size());
  std::thread one([&] {
    for (std::size_t i = 0; i < pairs.size(); ++i) forward[i] = answer(i);
  });
  std::thread two([&] {
    // Counts from the last index down to 0. Running against the other thread's order makes
    // different searches meet on the one finder.
    for (std::size_t i = pairs.size(); i-- > 0;) backward[i] = answer(i);
  });
  // Both threads must have finished before their answers are read.
  one.join();
  two.join();
  EXPECT_TRUE(forward == serial);
  EXPECT_TRUE(backward == serial);
  // Equal answers would prove little if nearly all were refusals, so more than 20 of the 120 must
  // be found.
  EXPECT_GT(std::count_if(serial.begin(), serial.end(), [](const Answer& a) { return a.status == PathStatus::Found; }),
            20);
}

}  // namespace
}  // namespace worldmap::pathgrid
