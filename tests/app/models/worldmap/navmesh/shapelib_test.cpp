/*
 * Pins down the geometry helpers with small hand-checked shapes: vectors, side tests, segment
 * crossings, triangles, and polygon orientation and union. Most tests are tables whose rows run
 * through one loop, with the row's name or points printed on failure. The conventions they fix
 * hang together: y points up, right of a line is positive, and outer rings run clockwise while
 * holes run the other way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/shapelib.hpp"

namespace worldmap {
namespace {

using namespace ShapeLib;

std::string text(const std::vector<Vector2f>& ring) {
  std::string s;
  for (const Vector2f& p : ring) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

// Equal up to the starting vertex.
bool sameRing(std::vector<Vector2f> got, const std::vector<Vector2f>& want) {
  // Two empty rings pass this line but never enter the loop, so they count as different.
  if (got.size() != want.size()) return false;
  // Tries each starting vertex by turning its own copy one step at a time. Direction still
  // matters: a reversed ring does not match, which lets the union tests tell outlines from holes.
  for (std::size_t turn = 0; turn < got.size(); ++turn) {
    if (got == want) return true;
    std::rotate(got.begin(), got.begin() + 1, got.end());
  }
  return false;
}

TEST(ShapeLib, VectorOperations) {
  EXPECT_TRUE(vec_add({1, 3}, {2, 3}) == (Vector2f{3, 6}));
  EXPECT_TRUE(vec_sub({3, 6}, {2, 3}) == (Vector2f{1, 3}));
  EXPECT_TRUE(vec_mul({1, 3}, 2) == (Vector2f{2, 6}));
  // 3 * 3 - 6 * 2 = -3; swapping the arguments would flip the sign.
  EXPECT_EQ(vec_cross({3, 6}, {2, 3}), -3);
  EXPECT_EQ(vec_dot({1, 3}, {2, 3}), 11);
  EXPECT_EQ(vec_length({3, 4}), 5);
  EXPECT_EQ(vec_distance({1, 2}, {4, 6}), 5);
  // Strict, on each coordinate; callers may widen it.
  EXPECT_TRUE(vec_equal({0, 0}, {0.0000009, -0.0000009}));
  EXPECT_FALSE(vec_equal({0, 0}, {0.000001, 0}));
  // The tolerance applies to x and y separately: differences of 0.9 and 0.5 pass for 1, though
  // together they make a distance above 1.
  EXPECT_TRUE(vec_equal({0, 0}, {0.9, 0.5}, 1));
}

TEST(ShapeLib, SideOfASegment) {
  struct Case {
    Vector2f p;
    POINT_POS want;
  };
  // The side is taken against the endless line, so (5, 8), well past the end at (3, 5), is still
  // ONLINE.
  const Line2D line{{1, 2}, {3, 5}};
  for (const Case& c : {Case{{3, 2}, RIGHT}, Case{{1, 2}, ONLINE}, Case{{1, 3}, LEFT}, Case{{5, 8}, ONLINE}})
    EXPECT_EQ(line_classify_point(line, c.p).pos, c.want) << c.p.x << "," << c.p.y;
  // The tolerance is on the unnormalised value: a longer segment has a
  // narrower band.
  EXPECT_EQ(line_classify_point({{0, 0}, {1, 0}}, {0.5, -0.0000009}).pos, ONLINE);
  // The same offset as above times a length of 100 gives 0.00009, beyond the band; with length 1
  // it was 0.0000009 and within it.
  EXPECT_EQ(line_classify_point({{0, 0}, {100, 0}}, {50, -0.0000009}).pos, RIGHT);
  EXPECT_DOUBLE_EQ(line_classify_point({{0, 0}, {100, 0}}, {50, -0.0000009}).value, 0.00009);
  // Here the value is divided by the segment's length, which makes it a true distance: 2 / 2 = 1
  // to the right of the upward line, and -1 to the left.
  EXPECT_EQ(line_signed_distance({{1, 1}, {1, 3}}, {2, 2}), 1);
  EXPECT_EQ(line_signed_distance({{1, 1}, {1, 3}}, {0, 2}), -1);
  // Direction does not count for equality, but it does for line_direction below, which is end
  // minus start and not scaled to length 1.
  EXPECT_TRUE(line_equal({{0, 0}, {1, 1}}, {{1, 1}, {0, 0}}));
  EXPECT_FALSE(line_equal({{0, 0}, {1, 1}}, {{0, 0}, {1, 2}}));
  EXPECT_TRUE(line_direction({{1, 2}, {4, 0}}) == (Vector2f{3, -2}));
}

// Segments on one line that meet or overlap are COINSIDE, even when they share a single end; a
// shared end counts as a crossing only if the directions differ.
TEST(ShapeLib, SegmentCrossings) {
  struct Case {
    Line2D first, second;
    LINE_POS want;
    Vector2f at;
  };
  // clang-format off
  const Case cases[] = {
    {{{1, 1}, {3, 3}}, {{1, 2}, {3, 2}}, SEGMENTS_INTERSECT, {2, 2}},
    {{{1, 1}, {3, 3}}, {{1, 2}, {2, 3}}, NO_INTERSECTION, {}},           // parallel
    {{{0, 0}, {2, 0}}, {{1, 0}, {1, 2}}, SEGMENTS_INTERSECT, {1, 0}},    // T-junction
    {{{1, 0}, {1, 2}}, {{0, 0}, {2, 0}}, SEGMENTS_INTERSECT, {1, 0}},    // the same swapped
    {{{0, 0}, {1, 1}}, {{1, 1}, {2, 0}}, SEGMENTS_INTERSECT, {1, 1}},    // shared end
    {{{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, COINSIDE, {}},
    {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, COINSIDE, {}},                   // end to end
    {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, NO_INTERSECTION, {}},           // boxes apart
    {{{0, 0}, {4, 0}}, {{1, 1}, {3, 1}}, NO_INTERSECTION, {}},           // boxes apart in y
    {{{0, 0}, {4, 4}}, {{0, 4}, {1, 3}}, NO_INTERSECTION, {}},           // boxes meet, lines do not
  };
  // clang-format on
  for (const Case& c : cases) {
    const LineCrossing got = line_intersection(c.first, c.second);
    EXPECT_EQ(got.pos, c.want) << c.first.a.x << "," << c.first.a.y << " " << c.second.a.x << "," << c.second.a.y;
    // The point has a meaning only for a crossing, so the other rows leave it unset and it is not
    // compared.
    if (c.want == SEGMENTS_INTERSECT) {
      EXPECT_TRUE(vec_equal(got.point, c.at)) << got.point.x << "," << got.point.y;
    }
  }
  // The crossing point lies on the second segment.
  // An end within the band counts as touching; the point is that end up to
  // its tiny side value.
  const LineCrossing onSecond = line_intersection({{0, 0}, {2, 0}}, {{1, -0.0000001}, {1, 2}});
  // The second segment starts 0.0000001 below the first line; that is within the band, so it
  // touches.
  EXPECT_EQ(onSecond.pos, SEGMENTS_INTERSECT);
  EXPECT_NEAR(onSecond.point.x, 1, 1e-12);
  EXPECT_NEAR(onSecond.point.y, -0.0000001, 0.0000002);
}

TEST(ShapeLib, Triangles) {
  const Triangle t{{Vector2f{1, 1}, Vector2f{4, 4}, Vector2f{4, 1}}};
  EXPECT_TRUE(triangle_ispointin(t, {3, 2}));
  EXPECT_FALSE(triangle_ispointin(t, {1, 2}));
  EXPECT_TRUE(triangle_ispointin(t, {4, 2}));  // borders are inside
  // Side i lies opposite vertex i: side 0 runs from vertex 1 to 2, side 1 from 2 to 0, side 2 from
  // 0 to 1. Code that pairs sides with neighbours depends on this numbering.
  const Line2D want[] = {{{4, 4}, {4, 1}}, {{4, 1}, {1, 1}}, {{1, 1}, {4, 4}}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(triangle_side(t, i).a == want[i].a && triangle_side(t, i).b == want[i].b) << i;
    EXPECT_TRUE(triangle_getvertex(t, i) == t.p[static_cast<std::size_t>(i)]);
  }
  // Counter-clockwise: its inside is not inside.
  EXPECT_FALSE(triangle_ispointin({{Vector2f{1, 1}, Vector2f{4, 1}, Vector2f{4, 4}}}, {3, 2}));

  const Triangle a{{Vector2f{0, 0}, Vector2f{0, 2}, Vector2f{2, 2}}};
  const Triangle b{{Vector2f{0, 2}, Vector2f{2, 2}, Vector2f{3, 0}}};
  // The shared side runs from (0, 2) to (2, 2). It is opposite (0, 0), vertex 0 of a, and opposite
  // (3, 0), vertex 2 of b, hence sides 0 and 2.
  const Adjacency adj = triangle_is_adjacent(a, b);
  EXPECT_TRUE(adj.adjacent);
  EXPECT_EQ(adj.sideA, 0);
  EXPECT_EQ(adj.sideB, 2);
  // One common vertex is not enough; exactly two must match.
  EXPECT_FALSE(triangle_is_adjacent(a, {{Vector2f{0, 2}, Vector2f{5, 5}, Vector2f{3, 0}}}).adjacent);
  EXPECT_FALSE(triangle_is_adjacent(a, a).adjacent);  // three matches
}

TEST(ShapeLib, PolygonOrientationAndBounds) {
  Polygon p{{{2, 2}, {3, 3}, {4, 3}, {3, 1}}};
  EXPECT_TRUE(polygon_is_clockwise(p));
  Polygon reversed{{{3, 1}, {4, 3}, {3, 3}, {2, 2}}};
  EXPECT_FALSE(polygon_is_clockwise(reversed));
  // Reverses the whole list in place, so the result equals p vertex by vertex. A ring that is
  // already clockwise, as in the next call, keeps its order.
  polygon_clockwise(reversed);
  EXPECT_TRUE(reversed.vertexs == p.vertexs);
  polygon_clockwise(p);
  EXPECT_TRUE(p.vertexs == (std::vector<Vector2f>{{2, 2}, {3, 3}, {4, 3}, {3, 1}}));
  const Rect r = polygon_rect(p);
  // x spans 2..4 and y spans 1..3: the corner is the lowest x and y, (2, 1), followed by the size
  // 2 by 2.
  EXPECT_EQ(std::vector<double>({r.x, r.y, r.width, r.height}), std::vector<double>({2, 1, 2, 2}));
  // Rings of fewer than three points have no direction and answer false.
  EXPECT_FALSE(polygon_is_clockwise(Polygon{}));
  EXPECT_FALSE(polygon_is_clockwise(Polygon{{{1, 1}}}));
  EXPECT_FALSE(polygon_is_clockwise(Polygon{{{1, 1}, {2, 2}}}));
  EXPECT_LT(polygon_vec_multiply({0, 0}, {1, 0}, {0, 1}), 0);  // right turn at (0, 1)

  // The edge-of-screen pointer: where the segment from the centre leaves.
  const Polygon screen{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}};
  // The ray from (5, 5) to (15, 5) passes the side x = 10 at (10, 5).
  const auto at = polygon_intersect_line(screen, {{5, 5}, {15, 5}});
  ASSERT_TRUE(at.has_value());
  EXPECT_TRUE(*at == (Vector2f{10, 5}));
  // This segment ends inside the polygon and meets no side, so there is no point to give.
  EXPECT_FALSE(polygon_intersect_line(screen, {{5, 5}, {6, 6}}).has_value());
}

// A pair of polygons and the rings their union must have: the outline first, then any holes.
struct UnionCase {
  const char* name;
  Polygon main, other;
  std::vector<std::vector<Vector2f>> rings;  // up to the starting vertex; none: no union
};

// In the first row the bar leaves the square at (1, 4) and comes back at (3, 4), giving one ring
// of 8 points. In the second the bar closes the U's notch, and the part below y = 2 becomes a
// hole. Polygons that are nested, apart, coincident or merely touching give an empty result, not a
// copy of either.
TEST(ShapeLib, PolygonUnion) {
  const Polygon square{{{0, 0}, {0, 4}, {4, 4}, {4, 0}}};
  // clang-format off
  const UnionCase cases[] = {
    {"bar over the top edge", square, {{{1, 1}, {1, 6}, {3, 6}, {3, 1}}},
     {{{0, 0}, {0, 4}, {1, 4}, {1, 6}, {3, 6}, {3, 4}, {4, 4}, {4, 0}}}},
    {"U shape and bar leave a hole",
     {{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 3}, {4, 3}, {4, 0}}}, {{{-1, 2}, {-1, 4}, {5, 4}, {5, 2}}},
     {{{0, 0}, {0, 2}, {-1, 2}, {-1, 4}, {5, 4}, {5, 2}, {4, 2}, {4, 0}}, {{1, 2}, {1, 1}, {3, 1}, {3, 2}}}},
    {"vertex on the other's edge",
     {{{2, 1}, {2, 4}, {3, 4}, {4, 3}}}, {{{1, 4}, {2, 5}, {4, 5}, {4, 1}}},
     {{{2, 1}, {2, 3}, {1, 4}, {2, 5}, {4, 5}, {4, 1}, {3, 2}}}},
    {"inside the other", square, {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}}, {}},
    {"boxes apart", square, {{{5, 0}, {5, 1}, {6, 1}, {6, 0}}}, {}},
    {"coincident", square, square, {}},
    {"corners touch", square, {{{4, 4}, {4, 6}, {6, 6}, {6, 4}}}, {}},
    {"edges shared", square, {{{4, 0}, {4, 4}, {6, 4}, {6, 0}}}, {}},
  };
  // clang-format on
  for (const UnionCase& c : cases) {
    const std::vector<Polygon> got = polygon_union(c.main, c.other);
    // Stops here on a different count, because the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), c.rings.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(sameRing(got[i].vertexs, c.rings[i])) << c.name << ": " << text(got[i].vertexs);
    if (!got.empty()) {
      EXPECT_TRUE(polygon_is_clockwise(got[0])) << c.name;
    }
    // Holes run counter-clockwise, so a caller can tell them from the outline by direction alone.
    for (std::size_t i = 1; i < got.size(); ++i) EXPECT_FALSE(polygon_is_clockwise(got[i])) << c.name;
  }
}

TEST(ShapeLib, UnionAllMergesCrossingPolygons) {
  const Polygon a{{{0, 0}, {0, 2}, {2, 2}, {2, 0}}};
  const Polygon b{{{1, 1}, {1, 3}, {3, 3}, {3, 1}}};
  const Polygon c{{{2.5, 2.5}, {2.5, 4}, {4, 4}, {4, 2.5}}};
  const Polygon inner{{{0.5, 0.25}, {0.5, 0.5}, {0.75, 0.5}, {0.75, 0.25}}};
  const Polygon apart{{{10, 10}, {10, 11}, {11, 11}, {11, 10}}};

  // Three chained squares: a and c meet only through b.
  std::vector<Polygon> chained{a, c, b};
  polygon_union_all(chained);
  ASSERT_EQ(chained.size(), 1u);
  EXPECT_TRUE(sameRing(
      chained[0].vertexs,
      {{0, 0}, {0, 2}, {1, 2}, {1, 3}, {2.5, 3}, {2.5, 4}, {4, 4}, {4, 2.5}, {3, 2.5}, {3, 1}, {2, 1}, {2, 0}}))
      << text(chained[0].vertexs);

  // Two coincident squares end, both kept: they share no area beyond
  // their outline.
  std::vector<Polygon> twins{a, a};
  polygon_union_all(twins);
  EXPECT_EQ(twins.size(), 2u);

  // Nested and far polygons stay; counter-clockwise rings are never united.
  Polygon ccw = b;
  // Clockwise, this square would overlap a and be merged with it; reversing it is what keeps it
  // separate.
  std::reverse(ccw.vertexs.begin(), ccw.vertexs.end());
  std::vector<Polygon> kept{a, inner, apart, ccw};
  polygon_union_all(kept);
  // inner lies wholly within a and is still kept, since nesting gives no union.
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_TRUE(kept[3].vertexs == ccw.vertexs);
}

TEST(ShapeLib, DegenerateUnionsEnd) {
  // Rings of one or two points, a zero-area spike, points repeated.
  const Polygon square{{{0, 0}, {0, 4}, {4, 4}, {4, 0}}};
  // Shapes on which tracing an outline could go round without end; the test is chiefly that the
  // calls return.
  const Polygon inputs[] = {
      Polygon{{{2, 2}}},
      Polygon{{{-1, 2}, {5, 2}}},
      Polygon{{{-1, 2}, {5, 2}, {-1, 2}}},
      Polygon{{{0, 0}, {0, 4}, {0, 4}, {4, 4}, {4, 0}, {0, 0}}},
      Polygon{{{2, -1}, {2, 5}, {2, 2}, {6, 2}, {2, 2}}},
  };
  // Both argument orders are run, since the two polygons have different roles. The resulting rings
  // are ignored: no particular union is promised for such input.
  for (const Polygon& p : inputs) {
    (void)polygon_union(square, p);
    (void)polygon_union(p, square);
    // The odd shape sits between two coincident squares, so merging meets both kinds of trouble in
    // one list; something must be left at the end.
    std::vector<Polygon> list{square, p, square};
    polygon_union_all(list);
    EXPECT_FALSE(list.empty());
  }
}

}  // namespace
}  // namespace worldmap
