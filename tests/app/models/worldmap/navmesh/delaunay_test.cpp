/*
 * Checks the triangulation in three ways: small regions against triangles written out in order,
 * single steps and helpers against worked values, and larger regions against both geometric rules
 * and DelaunayReference. Written-out lists depend on the starting edge, the vertex order and the
 * stack order, so a change to one of these fails them even if the triangles still cover the
 * region. Malformed input is only held to ending within the triangle limit, with a log message
 * allowed for a runaway.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/models/worldmap/navmesh/delaunay.hpp"
#include "app/models/worldmap/navmesh/shapelib.hpp"
#include "core/random.hpp"
#include "tests/app/models/worldmap/navmesh/delaunay_reference.hpp"
#include "tests/app/models/worldmap/navmesh/seeded_regions.hpp"
#include "tests/support/log_capture.hpp"

namespace worldmap {
namespace {

using Points = std::vector<Vector2f>;

// Turns triangles into nested point lists that can be compared with written-out ones. The order of
// triangles and of corners is kept, so both are part of each comparison.
std::vector<Points> corners(const std::vector<Triangle>& triangles) {
  std::vector<Points> out;
  for (const Triangle& t : triangles) out.push_back({t.p[0], t.p[1], t.p[2]});
  return out;
}

std::string text(const std::vector<Triangle>& triangles) { return testsupport::trianglesText(triangles); }

TEST(Delaunay, TheSquareInItsOrder) {
  const std::vector<Polygon> square{{{{0, 0}, {0, 4}, {4, 4}, {4, 0}}}};
  Delaunay::Triangulation t(square);
  const auto start = t.getInitOutEdge();
  ASSERT_TRUE(start.has_value());
  // The edge holds positions in vertices(), not coordinates. No other corner lies on the left
  // side's line, so the first edge is accepted.
  EXPECT_EQ(t.vertices()[static_cast<std::size_t>(start->a)], (Vector2f{0, 0}));
  EXPECT_EQ(t.vertices()[static_cast<std::size_t>(start->b)], (Vector2f{0, 4}));
  // (4,0) sees the first edge under the same angle as (4,4) and stays out.
  EXPECT_EQ(corners(Delaunay::create(square)),
            (std::vector<Points>{{{0, 0}, {0, 4}, {4, 4}}, {{0, 0}, {4, 4}, {4, 0}}}));
}

TEST(Delaunay, SquareWithAHoleGivesEightClockwiseTrianglesAroundIt) {
  const std::vector<Polygon> region{{{{0, 0}, {0, 6}, {6, 6}, {6, 0}}}, {{{2, 2}, {2, 4}, {4, 4}, {4, 2}}}};
  const std::vector<Triangle> got = Delaunay::create(region);
  // A region of n vertices and h holes has n + 2h - 2 triangles, here 8 + 2 - 2 = 8.
  ASSERT_EQ(got.size(), 8u) << text(got);
  for (const Triangle& t : got) {
    EXPECT_TRUE(ShapeLib::polygon_is_clockwise({{t.p[0], t.p[1], t.p[2]}})) << text({t});
    // A triangle's centre is strictly inside it, so any triangle filling part of the hole would
    // have its centre there.
    const Vector2f centre{(t.p[0].x + t.p[1].x + t.p[2].x) / 3, (t.p[0].y + t.p[1].y + t.p[2].y) / 3};
    EXPECT_FALSE(centre.x > 2 && centre.x < 4 && centre.y > 2 && centre.y < 4) << text({t});
  }
}

TEST(Delaunay, StartingEdgeSkipsEdgesWithAVertexOnTheirLine) {
  // Both edges on x = 0 are refused: (0,0)-(0,2) for the vertex (0,4) beyond its end, (0,2)-(0,4)
  // for (0,0). The third edge is the first with a line of its own, and five corners give 5 - 2 = 3
  // triangles.
  const std::vector<Polygon> region{{{{0, 0}, {0, 2}, {0, 4}, {4, 4}, {4, 0}}}};
  Delaunay::Triangulation t(region);
  const auto start = t.getInitOutEdge();
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(t.vertices()[static_cast<std::size_t>(start->a)], (Vector2f{0, 4}));
  EXPECT_EQ(t.vertices()[static_cast<std::size_t>(start->b)], (Vector2f{4, 4}));
  EXPECT_EQ(Delaunay::create(region).size(), 3u);
}

TEST(Delaunay, AnEqualEdgeOnTheStackCancelsInEitherDirection) {
  // The centre's four triangles: the last forms (2,2)-(0,0), which waits on
  // the stack as (0,0)-(2,2) and is taken off instead of searched again.
  const std::vector<Polygon> region{{{{0, 0}, {0, 4}, {4, 4}, {4, 0}}}, {{{2, 2}}}};
  // The centre sees the first edge under 90 degrees against 45 for the far corners, so it is
  // chosen. Of its two sides (2,2)-(0,4) is pushed last and taken first, which is why the second
  // triangle starts at the centre and (0,0)-(2,2) waits until the end.
  EXPECT_EQ(
      corners(Delaunay::create(region)),
      (std::vector<Points>{
          {{0, 0}, {0, 4}, {2, 2}}, {{2, 2}, {0, 4}, {4, 4}}, {{2, 2}, {4, 4}, {4, 0}}, {{2, 2}, {4, 0}, {0, 0}}}));
}

TEST(Delaunay, DelaunayPointSearch) {
  // Vertex 2 lies on the line of 0-1 within the tolerance: never its point.
  {
    Delaunay::Triangulation t({{{{4, 0}}}, {{{0, 0}}}, {{{2, 0.0000002}}}, {{{2, 3}}}});
    // The edge runs left from (4,0) to (0,0), so its right side is above, where (2,3) lies. Turned
    // round, its right side is below and empty, which gives -1.
    EXPECT_EQ(t.findDT({0, 1}), 3);
    EXPECT_EQ(t.findDT({1, 0}), -1);
  }
  // No circle through a long flat edge and a point at its height: the first
  // candidate stays, though vertex 3 sees the edge under a larger angle.
  {
    Delaunay::Triangulation t({{{{0, 0}}}, {{{-1000, 0}}}, {{{500, 0.0000005}}}, {{{-500, 300}}}});
    // Vertex 3 sees the edge under about 118 degrees and vertex 2 under almost none, but without a
    // circle the search stops before angles are compared.
    EXPECT_EQ(t.findDT({0, 1}), 2);
  }
  // A hole's edge blocks the sight line; an edge ending at a point does not.
  {
    Delaunay::Triangulation t({{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}, {{{4, 4}, {4, 6}, {6, 6}, {6, 4}}}});
    EXPECT_FALSE(t.isVisibleIn2Point({0, 0}, {10, 10}));
    // The crossing with the hole's edges is at (4,4), the end of the sight line, and is ignored.
    // From (2,2) to (8,8) the same corner lies midway and blocks.
    EXPECT_TRUE(t.isVisibleIn2Point({0, 0}, {4, 4}));
    EXPECT_TRUE(t.isVisibleIn2Point({0, 0}, {0, 10}));  // along a constraint
    EXPECT_FALSE(t.isVisibleIn2Point({2, 2}, {8, 8}));  // through two corners
  }
}

TEST(Delaunay, HelpersAndStops) {
  // The angle at the middle point is signed, positive for a counter-clockwise turn from the first
  // point to the last.
  EXPECT_DOUBLE_EQ(Delaunay::lineAngle({1, 0}, {0, 0}, {0, 1}), std::acos(0.0));
  EXPECT_DOUBLE_EQ(Delaunay::lineAngle({0, 1}, {0, 0}, {1, 0}), -std::acos(0.0));
  EXPECT_EQ(Delaunay::lineAngle({1, 0}, {0, 0}, {2, 0}), 0);
  // Opposite directions give minus pi, not plus. The reference takes the absolute value before
  // comparing, so the sign does not affect its choice.
  EXPECT_DOUBLE_EQ(Delaunay::lineAngle({1, 0}, {0, 0}, {-1, 0}), -std::acos(-1.0));
  const auto c = Delaunay::circumCircle({0, 0}, {0, 4}, {4, 4});
  ASSERT_TRUE(c.has_value());
  EXPECT_DOUBLE_EQ(c->center.x, 2);
  EXPECT_DOUBLE_EQ(c->center.y, 2);
  const Rect r = Delaunay::circleBounds(*c);
  // The radius is the distance from (2,2) to (0,0), the root of 8, and the box is twice that wide.
  EXPECT_DOUBLE_EQ(r.width, 2 * std::sqrt(8.0));
  // Three points whose heights differ by only 1e-7 count as lying on a line and have no circle.
  EXPECT_FALSE(Delaunay::circumCircle({0, 1}, {5, 1}, {9, 1.0000001}).has_value());
  std::vector<Line2D> lines;
  Delaunay::putEdge(lines, {{0, 0}, {1, 0}});
  EXPECT_TRUE(lines.empty());
  Delaunay::putEdge(lines, {{0, 0}, {1, 0}, {1, 1}});
  // The third edge is the closing one, stored as (1,1)-(0,0) and found although asked for the
  // other way round. Positions count from one and -1 means absent.
  EXPECT_EQ(Delaunay::indexOfVector({{0, 0}, {1, 1}}, lines), 3);
  EXPECT_EQ(Delaunay::indexOfVector({{0, 0}, {2, 2}}, lines), -1);

  // An outer ring under 3 vertices, and no polygons at all: nothing.
  EXPECT_TRUE(Delaunay::create({{{{0, 0}, {4, 4}}}, {{{1, 1}, {1, 2}, {2, 2}}}}).empty());
  EXPECT_TRUE(Delaunay::create({}).empty());
  // Two calls in a row: the second has its own triangles only.
  const std::vector<Polygon> small{{{{10, 10}, {10, 12}, {12, 12}}}};
  (void)Delaunay::create({{{{0, 0}, {0, 4}, {4, 4}, {4, 0}}}});
  EXPECT_EQ(corners(Delaunay::create(small)), (std::vector<Points>{{{10, 10}, {10, 12}, {12, 12}}}));
}

TEST(Delaunay, ARunawayStopsWithAnError) {
  // A flat outer ring with a repeated corner and a hole reaching out of it:
  // the triangles would go on past two a vertex.
  const std::vector<Polygon> region{{{{3, 2}, {5, 2}, {5, 2}}}, {{{4, 2}, {1, 0}, {1, 6}, {4, 4}}}};
  // Three and four corners make 7 vertices, repeats included, so the limit is 14. Passing it
  // discards all triangles instead of returning the first 14.
  EXPECT_TRUE(Delaunay::create(region).empty());
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"Delaunay: more than 14 triangles for 7 vertices, the polygons bound no region"});
}

TEST(Delaunay, MalformedRegionsEnd) {
  // Crossing holes, holes outside, a counter-clockwise outer ring, repeated
  // points: whatever comes out, the call returns; a runaway says so.
  core::Random random(7);
  // Up to four polygons of one to seven corners on whole numbers from 0 to 6 make repeats,
  // crossings and outer rings under three corners common. The result is not compared with the
  // scan.
  for (int round = 0; round < 60; ++round) {
    std::vector<Polygon> region;
    const int polygons = static_cast<int>(random.range(1, 4));
    for (int p = 0; p < polygons; ++p) {
      Polygon polygon;
      const int n = static_cast<int>(random.range(1, 7));
      for (int k = 0; k < n; ++k)
        polygon.vertexs.push_back({static_cast<double>(random.range(0, 6)), static_cast<double>(random.range(0, 6))});
      region.push_back(polygon);
    }
    const std::vector<Triangle> got = Delaunay::create(region);
    std::size_t vertices = 0;
    for (const Polygon& p : region) vertices += p.vertexs.size();
    EXPECT_LE(got.size(), vertices * 2);
    for (const std::string& e : testsupport::takeErrors())
      EXPECT_NE(e.find("the polygons bound no region"), std::string::npos) << e;
  }
}

TEST(Delaunay, LinedUpCornersGiveTheScansTriangles) {
  // Rectangles in rows and columns and a boundary cut every 8: many vertices
  // share lines, where the tolerance decides.
  Polygon outer;
  // Each loop leaves its end corner to the next one, so the 32 corners have no repeats. Every edge
  // shares its line with other corners, which sends the start to the last edge, (8,0)-(0,0).
  for (double y = 0; y < 64; y += 8) outer.vertexs.push_back({0, y});
  for (double x = 0; x < 64; x += 8) outer.vertexs.push_back({x, 64});
  for (double y = 64; y > 0; y -= 8) outer.vertexs.push_back({64, y});
  for (double x = 64; x > 0; x -= 8) outer.vertexs.push_back({x, 0});
  std::vector<Polygon> region{outer};
  for (double x = 6; x < 56; x += 16)
    for (double y = 6; y < 56; y += 16) region.push_back({{{x, y}, {x, y + 6}, {x + 8, y + 6}, {x + 8, y}}});
  const std::vector<Triangle> got = Delaunay::create(region);
  // With 16 holes this is 32 + 64 + 32 - 2 = 126.
  EXPECT_EQ(got.size(), (outer.vertexs.size() + 4 * (region.size() - 1)) + 2 * (region.size() - 1) - 2);
  EXPECT_EQ(corners(got), corners(testsupport::DelaunayReference::create(region)));
}

struct SeededCase {
  std::uint64_t seed;
  int holes;
  int minCorners, maxCorners;
};

class SeededRegions : public testing::TestWithParam<SeededCase> {};

// Orders the two ends by x, then y, so a side gets one key whichever way a triangle walks it:
// (3,1)-(0,5) and (0,5)-(3,1) are the same entry. Coordinates are compared exactly.
std::pair<std::pair<double, double>, std::pair<double, double>> undirected(const Vector2f& a, const Vector2f& b) {
  std::pair<double, double> p{a.x, a.y}, q{b.x, b.y};
  return p < q ? std::make_pair(p, q) : std::make_pair(q, p);
}

TEST_P(SeededRegions, TriangulateTheRegionAsTheScanDoes) {
  const SeededCase c = GetParam();
  const std::vector<Polygon> region = testsupport::seededRegion(c.seed, c.holes, c.minCorners, c.maxCorners);
  const std::vector<Triangle> got = Delaunay::create(region);
  ASSERT_FALSE(got.empty());

  std::set<std::pair<double, double>> inputPoints;
  std::set<decltype(undirected({}, {}))> constraints;
  double area = 0;
  for (std::size_t i = 0; i < region.size(); ++i) {
    const Points& ring = region[i].vertexs;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      inputPoints.insert({ring[k].x, ring[k].y});
      constraints.insert(undirected(ring[k], ring[(k + 1) % ring.size()]));
    }
    // The first polygon is the outer ring and counts in full; every later one is a hole and is
    // taken away.
    area += (i == 0 ? 1 : -1) * testsupport::ringArea(ring);
  }

  double covered = 0;
  std::map<decltype(undirected({}, {})), int> uses;
  for (const Triangle& t : got) {
    const Points p{t.p[0], t.p[1], t.p[2]};
    EXPECT_TRUE(ShapeLib::polygon_is_clockwise({p})) << text({t});
    covered += testsupport::ringArea(p);
    for (int k = 0; k < 3; ++k) {
      // An exact lookup: triangles may use input corners only, and a coordinate that was
      // recomputed or rounded would fail. The exact side keys rely on this too.
      EXPECT_TRUE(inputPoints.count({p[static_cast<std::size_t>(k)].x, p[static_cast<std::size_t>(k)].y}));
      const Line2D side = ShapeLib::triangle_side(t, k);
      ++uses[undirected(side.a, side.b)];
      for (const Polygon& polygon : region)
        for (std::size_t e = 0; e < polygon.vertexs.size(); ++e) {
          const Line2D constraint{polygon.vertexs[e], polygon.vertexs[(e + 1) % polygon.vertexs.size()]};
          const LineCrossing x = ShapeLib::line_intersection(side, constraint);
          // Sides meet constraints at shared corners all the time, so only a crossing away from
          // all four ends is an error. The point matters only when the segments are reported as
          // intersecting.
          const bool atAnEnd = ShapeLib::vec_equal(x.point, side.a) || ShapeLib::vec_equal(x.point, side.b) ||
                               ShapeLib::vec_equal(x.point, constraint.a) || ShapeLib::vec_equal(x.point, constraint.b);
          EXPECT_FALSE(x.pos == SEGMENTS_INTERSECT && !atAnEnd) << text({t});
        }
    }
  }
  // A constraint has the region on one side only and so belongs to one triangle; an inner side
  // belongs to two. Together with the area below this rules out gaps and overlaps that cancel out
  // in the sum.
  for (const auto& [edge, count] : uses)
    EXPECT_EQ(count, constraints.count(edge) ? 1 : 2)
        << edge.first.first << "," << edge.first.second << " " << edge.second.first << "," << edge.second.second;
  // The tolerance grows with the region: an area of 10000 may be off by 1e-5.
  EXPECT_NEAR(covered, area, area * 1e-9);
  EXPECT_EQ(corners(got), corners(testsupport::DelaunayReference::create(region)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Delaunay, SeededRegions, testing::Values(
    SeededCase{1, 0, 3, 3}, SeededCase{2, 1, 3, 6}, SeededCase{3, 3, 3, 8}, SeededCase{4, 8, 4, 10},
    SeededCase{5, 15, 3, 7}, SeededCase{6, 25, 3, 6}, SeededCase{7, 40, 3, 5}, SeededCase{8, 40, 6, 9}));
// clang-format on

}  // namespace
}  // namespace worldmap
