/*
 * Runs the mesh path finder on a small walled map held in memory and checks its searches, walks,
 * cell loading and refusal of malformed files. The map's files are built once; a test copies them,
 * may alter texts or close outposts, and makes a finder that reads through its copy. A search
 * returns a path over triangles, which the walk helper follows way point by way point, handing the
 * same path and end back in because the finder may rewrite both. Errors are drained with
 * takeErrors, so messages left undrained would turn up in a later check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/pathfinder.hpp"
#include "tests/app/models/worldmap/navmesh/mesh_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace worldmap::navmesh {
namespace {

// Gate ids must not be 0: the fixture takes 0 as "no outpost" and would leave the id out of the
// triangle's entry.
constexpr int kLeftGate = 9001;
constexpr int kRightGate = 9002;

// A 256 x 256 map in 2 x 2 cells of 128, a wall across its middle
// (20..236 by 120..136) with a gap at each end, each gap an outpost. Each
// cell is triangulated on its own, with a vertex every 32 along its sides.
std::vector<std::vector<Polygon>> walledMap() {
  // A cell's side from one corner toward the next: the corner, then every
  // multiple of 32 between, so neighbouring cells share their vertices.
  auto side = [](Polygon& ring, Vector2f from, Vector2f to) {
    // The far corner is not added here; the next side begins by adding it, so no corner appears
    // twice in the ring.
    ring.vertexs.push_back(from);
    // Sides must run along an axis. A slanting one would be treated as running along y, with its x
    // held at the starting corner's.
    const bool alongX = from.y == to.y;
    const double a = alongX ? from.x : from.y, b = alongX ? to.x : to.y;
    const double step = b > a ? 32 : -32;
    // Upward the first candidate is the next multiple above the start: 20 to 128 gives 32, 64, 96.
    // Downward it is the multiple at or below the start: 236 to 128 gives 224, 192, 160. The far
    // end is excluded both ways.
    for (double v = std::floor(a / 32) * 32 + (b > a ? 32 : 0); b > a ? v < b : v > b; v += step) {
      // Going down from a multiple of 32 the first candidate is the corner itself: 128 to 20 tries
      // 128, skips it, then adds 96, 64, 32.
      if (v == a || (b > a ? v < a : v > a)) continue;
      ring.vertexs.push_back(alongX ? Vector2f{v, from.y} : Vector2f{from.x, v});
    }
  };
  // Corners are listed clockwise; the modulo closes the ring from the last corner back to the
  // first.
  auto ring = [&](const std::vector<Vector2f>& corners) {
    Polygon p;
    for (std::size_t i = 0; i < corners.size(); ++i) side(p, corners[i], corners[(i + 1) % corners.size()]);
    return p;
  };
  // The wall is left out of all four rings. The upper and lower cells touch only along y = 128, at
  // x 0..20 and 236..256, which makes the two gaps the only ways across.
  return {
      {ring({{0, 0}, {0, 128}, {20, 128}, {20, 120}, {128, 120}, {128, 0}})},
      {ring({{128, 0}, {128, 120}, {236, 120}, {236, 128}, {256, 128}, {256, 0}})},
      {ring({{0, 128}, {0, 256}, {128, 256}, {128, 136}, {20, 136}, {20, 128}})},
      {ring({{128, 136}, {128, 256}, {256, 256}, {256, 128}, {236, 128}, {236, 136}})},
  };
}

const testsupport::MeshFixture& fixture() {
  // Built on first use and then shared by the tests, so it must stay constant. Each gate box
  // covers y 96..160 and therefore marks triangles on both sides of the cell border at y = 128.
  static const testsupport::MeshFixture f = testsupport::writeMeshFixture(
      "7", walledMap(), {128, 128}, {{{0, 96, 20, 64}, kLeftGate}, {{236, 96, 20, 64}, kRightGate}});
  return f;
}

// The files of the fixture (with changes), counting reads.
struct Files {
  // A copy for each Files, so a test can replace or erase a text without touching the shared
  // fixture.
  std::map<std::string, std::string> texts = fixture().files;
  // Requests for absent paths are counted too, which lets a test see whether a missing file is
  // asked for again.
  std::map<std::string, int> reads;
  // Looked up at the moment the finder asks, so a change made after finder() still counts.
  std::set<int> closed;

  PathFinder finder() {
    // Both callbacks hold a pointer to this object, which must outlive the finder and stay where
    // it is. An absent file is answered with an empty string.
    return PathFinder(
        "7",
        [this](const std::string& path) {
          ++reads[path];
          auto it = texts.find(path);
          return it == texts.end() ? std::string() : it->second;
        },
        [this](int outpost) { return !closed.count(outpost); });
  }
  int cellReads() const {
    int n = 0;
    // The edge file is skipped because the finder reads it when it is made, before any cell is
    // needed.
    for (const auto& [path, count] : reads)
      if (path.find("edges.json") == std::string::npos) n += count;
    return n;
  }
};

// The path between two points, which must exist (empty when it does not).
NodePath pathOf(PathFinder& finder, const Vector2f& start, const Vector2f& end) {
  std::optional<NodePath> path = finder.FindPath(start, end);
  // EXPECT and not ASSERT, as ASSERT cannot be used in a function that returns a value; a failed
  // search goes on with an empty path.
  EXPECT_TRUE(path.has_value()) << start.x << "," << start.y << " to " << end.x << "," << end.y;
  return path.value_or(NodePath{});
}

// Strict on all sides, so points on the wall's outline, such as the corner (20, 120) where walks
// turn, do not count as inside.
bool insideWall(const Vector2f& p) { return p.x > 20 && p.x < 236 && p.y > 120 && p.y < 136; }

// Walks a found path to its end; the way points in order.
std::vector<Vector2f> walk(PathFinder& finder, const Vector2f& from, NodePath& path, Vector2f& end,
                           const std::function<void()>& between = {}) {
  std::vector<Vector2f> points;
  Vector2f at = from;
  std::size_t node = 0;
  // The bound stops a walk that never arrives; its last point then differs from the end, which the
  // callers check.
  for (int call = 0; call < 200; ++call) {
    const WayPoint next = finder.FindNextWayPoint(at, node, path, end);
    points.push_back(next.point);
    // Compares with the end as it stands after the call: a blocked walk has its end moved, and
    // stops at the new one.
    if (ShapeLib::vec_equal(next.point, end)) break;
    // A walk may stay at a node for several way points but must not go back to an earlier one.
    EXPECT_GE(next.node, node);
    at = next.point;
    node = next.node;
    // Runs after each way point except the last, so a test can disturb the finder while a walk is
    // under way.
    if (between) between();
  }
  return points;
}

TEST(MeshPathFinder, OneTriangleGivesTheEndAtOnce) {
  Files files;
  PathFinder finder = files.finder();
  const Triangle& t = fixture().triangles.front();
  // Weighting one corner double, (2, 1, 1) / 4 here and (1, 2, 1) / 4 below, puts both points
  // strictly inside the triangle, away from sides shared with neighbours.
  const Vector2f a{(t.p[0].x * 2 + t.p[1].x + t.p[2].x) / 4, (t.p[0].y * 2 + t.p[1].y + t.p[2].y) / 4};
  const Vector2f b{(t.p[0].x + t.p[1].x * 2 + t.p[2].x) / 4, (t.p[0].y + t.p[1].y * 2 + t.p[2].y) / 4};
  std::optional<NodePath> path = finder.FindPath(a, b);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->size(), 1u);
  Vector2f end = b;
  const WayPoint w = finder.FindNextWayPoint(a, 0, *path, end);
  EXPECT_EQ(w.point, b);
  EXPECT_EQ(w.node, 0u);
}

TEST(MeshPathFinder, AStraightWayEndsAtTheEnd) {
  Files files;
  PathFinder finder = files.finder();
  Vector2f end{120, 40};
  std::optional<NodePath> path = finder.FindPath({10, 20}, end);
  ASSERT_TRUE(path.has_value());
  // The way crosses several triangles, yet the first way point is already the end: nothing between
  // the points makes the walk turn.
  EXPECT_GT(path->size(), 2u);
  EXPECT_EQ(finder.FindNextWayPoint({10, 20}, 0, *path, end).point, end);
}

// One setting of the gates and the turn it must cause. By way of (20, 120) the walk from (60, 100)
// to (60, 160) is about 107 long; the right end alone is 177 away, so it is taken only when the
// left gate is shut.
struct GateCase {
  const char* name;
  std::set<int> closed;
  std::optional<Vector2f> corner;  // the wall's corner the walk turns at; none: no way
};

TEST(MeshPathFinder, AroundTheWallThroughAnOpenGate) {
  // clang-format off
  const GateCase cases[] = {
    {"both open: the left gate is nearer", {}, Vector2f{20, 120}},
    {"left closed: around the right end", {kLeftGate}, Vector2f{236, 120}},
    {"right closed: the left gate", {kRightGate}, Vector2f{20, 120}},
    {"both closed: no way", {kLeftGate, kRightGate}, std::nullopt},
  };
  // clang-format on
  for (const GateCase& c : cases) {
    Files files;
    files.closed = c.closed;
    PathFinder finder = files.finder();
    // With all four cells loaded the search knows the triangles of both gates, so closing both
    // gives no path at all. With only the end cells loaded a path could still come back, as
    // ABlockedWayEndsInTheNodeItReached shows.
    for (const char* key : {"0_0", "1_0", "0_1", "1_1"}) finder.CheckAndLoadGridMesh(key);
    const Vector2f start{60, 100};
    Vector2f end{60, 160};
    std::optional<NodePath> path = finder.FindPath(start, end);
    if (!c.corner) {
      EXPECT_FALSE(path.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(path.has_value()) << c.name;
    // A bend: each way point is a portal corner, credited to the node whose
    // portal holds it; the walk turns at the wall's corner by the open gate.
    const WayPoint first = finder.FindNextWayPoint(start, 0, *path, end);
    const Triangle& credited = (*path)[first.node].triangle;
    EXPECT_TRUE(credited.p[0] == first.point || credited.p[1] == first.point || credited.p[2] == first.point) << c.name;
    // The call above was given the first path to change, so the walk starts from a fresh one at
    // node 0.
    std::optional<NodePath> again = finder.FindPath(start, end);
    ASSERT_TRUE(again.has_value());
    const std::vector<Vector2f> points = walk(finder, start, *again, end);
    EXPECT_EQ(points.back(), end) << c.name;
    // Exact comparison works because the way points at a bend are the input corners themselves,
    // not computed points.
    EXPECT_NE(std::find(points.begin(), points.end(), *c.corner), points.end()) << c.name;
    for (const Vector2f& p : points) EXPECT_FALSE(insideWall(p)) << c.name;
  }
}

TEST(MeshPathFinder, TheFirstWayPointOfABendIsItsInsideCorner) {
  Files files;
  PathFinder finder = files.finder();
  Vector2f end{60, 160};
  NodePath path = pathOf(finder, {60, 100}, end);
  const WayPoint first = finder.FindNextWayPoint({60, 100}, 0, path, end);
  EXPECT_EQ(first.point, (Vector2f{20, 120}));
  ASSERT_LT(first.node, path.size());
  const Triangle& credited = path[first.node].triangle;
  EXPECT_TRUE(credited.p[0] == first.point || credited.p[1] == first.point || credited.p[2] == first.point);
  // Continuing from the first corner and its node gives the wall's other left corner, so the walk
  // passes along the wall's end from y = 120 to 136.
  EXPECT_EQ(finder.FindNextWayPoint(first.point, first.node, path, end).point, (Vector2f{20, 136}));
}

TEST(MeshPathFinder, ABlockedWayEndsInTheNodeItReached) {
  // The right gate's cells are not loaded, so the coarse way passes its
  // closed outpost; refining the hop finds it shut.
  Files files;
  // Must be set before the search: the left gate lies in the two loaded cells and is refused at
  // once, which forces the way to the right.
  files.closed = {kLeftGate, kRightGate};
  PathFinder finder = files.finder();
  Vector2f end{60, 160};
  NodePath path = pathOf(finder, {60, 100}, end);
  const std::vector<Vector2f> points = walk(finder, {60, 100}, path, end);
  ASSERT_FALSE(points.empty());
  // This is the moved end, not (60, 160): the walk helper shares the variable with the finder.
  EXPECT_EQ(points.back(), end);
  EXPECT_LT(end.y, 120);  // moved to the middle of a triangle below the wall
  // The path now finishes at the node where the walk was stopped, and the new end is that node's
  // centre.
  EXPECT_EQ(path.back().centre, end);
}

TEST(MeshPathFinder, BorderHopsAreRefinedWhenTheWalkReachesThem) {
  Files files;
  PathFinder finder = files.finder();
  const Vector2f start{30, 100};
  Vector2f end{200, 200};
  std::optional<NodePath> path = finder.FindPath(start, end);
  ASSERT_TRUE(path.has_value());
  // The cells of the two ends only; the way through a third is coarse.
  EXPECT_EQ(finder.gridNodes().size(), 2u);
  bool hops = false;
  // isEdge marks a step taken from the coarse border graph, whose triangles have not been worked
  // out yet.
  for (const PathStep& s : *path) hops = hops || s.isEdge;
  EXPECT_TRUE(hops);
  // Taken before the walk, since walking replaces the hops in the path by triangles and so changes
  // its size.
  const std::size_t nodes = path->size();
  const std::vector<Vector2f> points = walk(finder, start, *path, end);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.back(), end);
  EXPECT_LE(points.size(), nodes + 1);
  // Reaching the hops made the finder load the one cell between the two ends, and no other.
  EXPECT_EQ(finder.gridNodes().size(), 3u);
  for (const PathStep& s : *path) EXPECT_FALSE(s.isEdge);
  for (const Vector2f& p : points) EXPECT_FALSE(insideWall(p));
}

TEST(MeshPathFinder, ASecondSearchLeavesAWalkAlone) {
  Files files;
  PathFinder finder = files.finder();
  const Vector2f start{60, 100};
  Vector2f end{200, 200};
  std::optional<NodePath> alone = finder.FindPath(start, end);
  ASSERT_TRUE(alone.has_value());
  // The undisturbed walk is the reference. It uses the same finder, so the second walk differs
  // only in the searches run between its way points.
  const std::vector<Vector2f> expected = walk(finder, start, *alone, end);

  Vector2f end2{200, 200};
  std::optional<NodePath> walked = finder.FindPath(start, end2);
  ASSERT_TRUE(walked.has_value());
  // The searches in between cross the walk's triangles and load the cells at their own ends. A
  // path that relied on search state kept in the finder would be bent by them.
  const std::vector<Vector2f> got = walk(finder, start, *walked, end2, [&] {
    // The same triangles, searched the other way round.
    (void)finder.FindPath({200, 200}, {60, 100});
    (void)finder.FindPath({200, 30}, {30, 200});
  });
  EXPECT_EQ(got, expected);
}

TEST(MeshPathFinder, GreatestLengthAndCellsLoadedOnce) {
  Files files;
  PathFinder finder = files.finder();
  // The points are about 269 apart, over the greatest length of 100, and the search gives up
  // before it reads any cell file.
  EXPECT_FALSE(finder.FindPath({10, 10}, {200, 200}, 100.0).has_value());
  EXPECT_EQ(files.cellReads(), 0);

  finder.CheckAndLoadGridMesh("0_0");
  finder.CheckAndLoadGridMesh("0_0");
  EXPECT_EQ(files.reads["worldmap/navmesh/7/0_0.json"], 1);
  // A cell without a file is remembered as an empty one: the error comes once, and a second
  // request neither reads nor logs.
  finder.CheckAndLoadGridMesh("5_5");
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"no navmesh for map 7 grid 5_5"});
  finder.CheckAndLoadGridMesh("5_5");
  EXPECT_EQ(files.reads["worldmap/navmesh/7/5_5.json"], 1);
  EXPECT_TRUE(testsupport::takeErrors().empty());
  EXPECT_TRUE(finder.gridNodes().at("5_5").empty());
}

TEST(MeshPathFinder, ClearingCellsLeavesNoLinkIntoThem) {
  Files files;
  PathFinder finder = files.finder();
  for (const char* key : {"0_0", "1_0", "0_1", "1_1"}) finder.CheckAndLoadGridMesh(key);
  Vector2f end{200, 200};
  ASSERT_TRUE(finder.FindPath({30, 30}, end).has_value());

  // Within 10 of (30, 30) there is only cell 0_0, so the other three are dropped.
  finder.ClearGridMesh({30, 30}, 10);
  EXPECT_EQ(finder.gridNodes().size(), 1u);
  // Triangles on the border of the kept cell had links into the dropped ones; a link left behind
  // would lead a later search to a node that is gone.
  for (const auto& [index, node] : finder.pathNodes())
    for (int other : node.link) EXPECT_TRUE(finder.pathNodes().count(other)) << index << " -> " << other;
  // Searches after the clear: inside the kept cell, and to one loaded anew.
  Vector2f near{100, 60};
  std::optional<NodePath> inside = finder.FindPath({30, 30}, near);
  ASSERT_TRUE(inside.has_value());
  EXPECT_EQ(walk(finder, {30, 30}, *inside, near).back(), near);
  // The end's cell was dropped, so this search has to load it again and join it to the kept cell.
  std::optional<NodePath> far = finder.FindPath({30, 30}, end);
  ASSERT_TRUE(far.has_value());
  EXPECT_EQ(walk(finder, {30, 30}, *far, end).back(), end);
}

TEST(MeshPathFinder, APointOutsideEveryTriangleFindsNothing) {
  Files files;
  PathFinder finder = files.finder();
  EXPECT_FALSE(finder.FindPath({60, 100}, {100, 128}).has_value());  // inside the wall
  EXPECT_FALSE(finder.FindPath({60, 100}, {-5, 100}).has_value());   // off the map
  // Only the point off the map logs: x = -5 falls in column -1, which has no file. The point in
  // the wall lies in an existing cell, just in none of its triangles.
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"no navmesh for map 7 grid -1_0"});
}

// One malformed text that takes the place of a good file.
struct BadFile {
  const char* name;
  const char* path;  // under worldmap/navmesh/7/
  const char* text;
};

// Positions count from 1. The link [1, 2, 5] names a second border triangle where one is listed,
// and the triangle [1, 2, 3, 5] names a third vertex where two are. A refused file must leave
// nothing behind, even if its first entries were good.
TEST(MeshPathFinder, BadFilesAreRefusedWithTheirName) {
  // clang-format off
  const BadFile cases[] = {
    {"not JSON", "edges.json", "[[], [], [128"},
    {"edge file not an array", "edges.json", "{\"a\": 1}"},
    {"border entry short", "edges.json", "[[[1, \"0_0\"]], [], [128, 128]]"},
    {"grid key not column_row", "edges.json", "[[[1, \"../x\", [0, 0]]], [], [128, 128]]"},
    {"link past the list", "edges.json", "[[[1, \"0_0\", [0, 0]]], [[1, 2, 5]], [128, 128]]"},
    {"negative cost", "edges.json", "[[[1, \"0_0\", [0, 0]], [2, \"0_0\", [1, 1]]], [[1, 2, -1]], [128, 128]]"},
    {"no cell size", "edges.json", "[[], [], [0, 128]]"},
    {"vertex position past the list", "0_0.json", "[[[0, 0], [0, 1]], {\"1\": [[[1, 2, 3, 5]], [], []]}]"},
    {"area id not a number", "0_0.json", "[[[0, 0], [0, 1], [1, 1]], {\"north\": [[[1, 2, 3, 5]], [], []]}]"},
    {"triangle index not whole", "0_0.json", "[[[0, 0], [0, 1], [1, 1]], {\"1\": [[[1, 2, 3, 5.5]], [], []]}]"},
    {"triangle twice", "0_0.json", "[[[0, 0], [0, 1], [1, 1]], {\"1\": [[[1, 2, 3, 5], [1, 2, 3, 5]], [], []]}]"},
    {"areas a number", "0_0.json", "[[[0, 0]], 3]"},
    {"deep", "0_0.json", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
  };
  // clang-format on
  for (const BadFile& c : cases) {
    Files files;
    const std::string path = std::string("worldmap/navmesh/7/") + c.path;
    files.texts[path] = c.text;
    PathFinder finder = files.finder();
    // Needed for the cell file cases; the edge file has been read by now.
    finder.CheckAndLoadGridMesh("0_0");
    const std::vector<std::string> errors = testsupport::takeErrors();
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_NE(errors.front().find("navmesh file refused: " + path), std::string::npos)
        << c.name << ": " << errors.front();
    if (std::string(c.path) == "edges.json") {
      EXPECT_TRUE(finder.edgeNodes().empty()) << c.name;
      // Without the edge file there is no search at all, not even between two points of one cell
      // whose own file is good.
      EXPECT_FALSE(finder.FindPath({30, 30}, {60, 60}).has_value()) << c.name;
    } else {
      // In "triangle twice" the first entry is readable, yet it must not stay. The cell itself is
      // kept on record as empty.
      EXPECT_TRUE(finder.pathNodes().empty()) << c.name;
      EXPECT_TRUE(finder.gridNodes().at("0_0").empty()) << c.name;
    }
    // Drops whatever else the case logged, so that the next one sees only its own errors.
    testsupport::takeErrors();
  }
  Files missing;
  missing.texts.erase("worldmap/navmesh/7/edges.json");
  PathFinder finder = missing.finder();
  // An absent edge file has its own message, different from that of a refused one, and is reported
  // as soon as the finder is made.
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"no edge data for map 7"});
  EXPECT_FALSE(finder.FindPath({30, 30}, {60, 60}).has_value());
}

TEST(MeshPathFinder, OutpostsAreAskedOncePerSearch) {
  Files files;
  std::map<int, int> asked;
  PathFinder finder(
      "7", [&](const std::string& path) { return files.texts.count(path) ? files.texts.at(path) : std::string(); },
      [&](int outpost) {
        ++asked[outpost];
        return outpost != kLeftGate;
      });
  ASSERT_TRUE(finder.FindPath({60, 100}, {60, 160}).has_value());
  // A gate covers triangles in two cells, but its state is asked once and reused for the whole
  // search. The count below makes sure that the shut gate was met at all.
  for (const auto& [outpost, times] : asked) EXPECT_EQ(times, 1) << outpost;
  EXPECT_EQ(asked.count(kLeftGate), 1u);
}

}  // namespace
}  // namespace worldmap::navmesh
