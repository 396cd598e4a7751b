// The triangulation against the plain scan where ties and the tolerance
// decide: points on lines and circles, repeated points, constraints across
// many triangles, points a hair off a line; and the mesh route taken where
// nothing is degenerate.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/delaunay.hpp"
#include "core/random.hpp"
#include "tests/app/models/worldmap/navmesh/delaunay_reference.hpp"
#include "tests/app/models/worldmap/navmesh/seeded_regions.hpp"
#include "tests/support/log_capture.hpp"

namespace worldmap {
namespace {

using Points = std::vector<Vector2f>;
using Region = std::vector<Polygon>;

std::string text(const std::vector<Triangle>& triangles) { return testsupport::trianglesText(triangles); }

// Compares position by position, so the same triangles in another order, or one triangle with its
// corners rotated, count as different. The order is part of what these tests hold fixed.
bool same(const std::vector<Triangle>& a, const std::vector<Triangle>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].p != b[i].p) return false;
  return true;
}

// Corners run clockwise from (x, y) and the left side is the first edge. Third corners are looked
// for on the right of an edge, so this winding puts the inside of a boundary on the searched side.
Polygon rectangle(double x, double y, double w, double h) { return {{{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}}}; }

// n points on a circle, clockwise from the angle start.
Polygon ring(double cx, double cy, double r, int n, double start = 0) {
  Polygon p;
  for (int k = 0; k < n; ++k) {
    const double a = start - 2 * std::numbers::pi * k / n;
    p.vertexs.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

// Each single becomes a polygon of one vertex behind whatever the region already holds. The
// boundary has to stay first, because the first polygon is read as the outer ring.
Region points(Region region, const Points& singles) {
  for (const Vector2f& p : singles) region.push_back({{p}});
  return region;
}

struct DegenerateCase {
  const char* name;
  Region region;
};

Region gridOfPoints(int side, double step) {
  Region region{rectangle(0, 0, side * step, side * step)};
  // Both counters leave out the boundary: side 6 and step 4 give 25 points from 4 to 20 in a
  // square of 24. At a step of 0.3 the products round, 3 * 0.3 ending just short of 0.9, so
  // circles that are shared on paper are only nearly shared.
  for (int i = 1; i < side; ++i)
    for (int j = 1; j < side; ++j) region.push_back({{{i * step, j * step}}});
  return region;
}

// Ten corners on the left side and eight along the top, each run stopping before the corner that
// begins the next, so none repeats. Every edge up to (35,40)-(40,40) has other vertices on its
// line and is refused as the start, which leaves (40,40)-(40,0).
Region collinearBoundary() {
  Polygon outer;
  for (double y = 0; y < 40; y += 4) outer.vertexs.push_back({0, y});
  for (double x = 0; x < 40; x += 5) outer.vertexs.push_back({x, 40});
  outer.vertexs.push_back({40, 40});
  outer.vertexs.push_back({40, 0});
  return {outer, rectangle(10, 10, 5, 20), rectangle(20, 12, 10, 4)};
}

Region longSliver() {
  // A thin hole crossing a field of points: its long edges cross many of
  // the triangles the points alone would make.
  Region region{rectangle(0, 0, 100, 60)};
  // The seed is fixed and braces evaluate left to right, x before y, so each run builds the same
  // points. They are drawn without regard to the hole, which is added last and may enclose some of
  // them.
  core::Random random(11);
  for (int i = 0; i < 120; ++i) region.push_back({{{1 + 98 * random.nextDouble(), 1 + 58 * random.nextDouble()}}});
  region.push_back({{{5, 29}, {5, 31}, {95, 30.5}, {95, 29.5}}});
  return region;
}

// The lower line runs right through nine corners and the upper one returns 1.5 above it, so the
// band has 18 corners and the same height at every x. This winds the hole counter-clockwise,
// unlike the rectangle holes; constraint edges are matched in either direction.
Region zigzag() {
  Region region{rectangle(0, 0, 80, 40)};
  Polygon z;
  for (int k = 0; k <= 8; ++k) z.vertexs.push_back({5.0 + 8.75 * k, k % 2 ? 30.0 : 10.0});
  for (int k = 8; k >= 0; --k) z.vertexs.push_back({5.0 + 8.75 * k, (k % 2 ? 30.0 : 10.0) + 1.5});
  region.push_back(z);
  core::Random random(5);
  for (int i = 0; i < 60; ++i) region.push_back({{{1 + 78 * random.nextDouble(), 1 + 38 * random.nextDouble()}}});
  return region;
}

// No expected triangles are written down: the scan supplies them, so a region need not be well
// formed to be listed. With all points on one line, for instance, no vertex lies to the right of
// the starting edge and the scan's answer is an empty list.
std::vector<DegenerateCase> degenerateCases() {
  return {
      {"grid points, every square on one circle", gridOfPoints(6, 4)},
      {"grid points at a fractional step", gridOfPoints(5, 0.3)},
      {"a boundary with runs of collinear corners", collinearBoundary()},
      // Within a billionth of one circle, the widest corner at its lowest
      // point: the scan's square through the circle may leave it out.
      {"points a hair off one circle", points({rectangle(0, 0, 40, 40)}, {{21.229629431077516, 18.75384654705471},
                                                                          {21.22962937279447, 10.268565158775033},
                                                                          {25.472270062315211, 8.511206052162839},
                                                                          {29.714910420895386, 10.268565419574127},
                                                                          {22.213099111679433, 24.718482610305532},
                                                                          {19.954038128927913, 20.027494001691469}})},
      {"a regular polygon hole", {rectangle(0, 0, 20, 20), ring(10, 10, 5, 12)}},
      {"points on one circle inside a square", points({rectangle(-10, -10, 20, 20)}, ring(0, 0, 7, 16).vertexs)},
      {"an octagon boundary around its centre", points({ring(0, 0, 10, 8)}, {{0, 0}})},
      {"two concentric rings", points({ring(0, 0, 20, 24, 0.1)}, ring(0, 0, 10, 24, 0.1).vertexs)},
      {"a repeated corner", {{{{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}}}}},
      {"a hole sharing a corner with the boundary", {rectangle(0, 0, 10, 10), {{{0, 0}, {3, 4}, {4, 3}}}}},
      {"a repeated single point", points({rectangle(0, 0, 10, 10)}, {{5, 5}, {5, 5}, {2, 7}})},
      {"a point on a boundary edge", points({rectangle(0, 0, 10, 10)}, {{0, 5}, {4, 4}})},
      {"a point a hair off a boundary edge", points({rectangle(0, 0, 10, 10)}, {{1e-8, 5}, {4, 4}})},
      {"points a hair off one line", points({rectangle(0, 0, 10, 10)}, {{2, 5}, {5, 5 + 2e-7}, {8, 5}})},
      {"points within the tolerance of each other", points({rectangle(0, 0, 10, 10)}, {{5, 5}, {5 + 4e-7, 5}})},
      {"a nearly flat edge", {{{{0, 0}, {0, 10}, {20, 10.0000005}, {20, 0}}}, {{{3, 3}, {3, 6}, {17, 6}, {17, 3}}}}},
      {"a long sliver hole across many triangles", longSliver()},
      {"a zigzag hole across many triangles", zigzag()},
      {"a counter-clockwise boundary", {{{{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}}}},
      {"crossing holes", {rectangle(0, 0, 20, 20), rectangle(2, 2, 10, 10), rectangle(6, 6, 10, 10)}},
      {"a hole outside the boundary", {rectangle(0, 0, 10, 10), rectangle(20, 20, 4, 4)}},
      {"all points on one line", {{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}}},
  };
}

TEST(DelaunayDegenerate, TheScansTrianglesInTheScansOrder) {
  for (const DegenerateCase& c : degenerateCases()) {
    const std::vector<Triangle> want = testsupport::DelaunayReference::create(c.region);
    const std::vector<Triangle> got = Delaunay::create(c.region);
    // A failed case does not stop the loop, so one run reports every case that differs, by name.
    EXPECT_TRUE(same(got, want)) << c.name << "\ngot\n" << text(got) << "want\n" << text(want);
    // Regions that bound nothing run away in both and say so.
    for (const std::string& e : testsupport::takeErrors())
      EXPECT_NE(e.find("the polygons bound no region"), std::string::npos) << c.name << ": " << e;
  }
}

TEST(DelaunayDegenerate, CoordinatesThatAreNoNumberEnd) {
  // The step-by-step route sizes its grids from the box of the vertices,
  // which such a coordinate makes no number either.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (const Region& region : {points({rectangle(0, 0, 10, 10)}, {{nan, 5}}), Region{{{{nan, nan}, {0, 1}, {1, 1}}}},
                               points({rectangle(0, 0, 10, 10)}, {{inf, -inf}})}) {
    const std::vector<Triangle> got = Delaunay::create(region);
    // Only the return and the size are checked, as a corner that is no number equals nothing,
    // itself included. The polygons count plus 3 is at least the vertex count here: the square
    // with one point has 5 vertices and 2 polygons, so the bound is 2 * 5 = 10.
    EXPECT_LE(got.size(), 2 * (region.size() + 3));
    testsupport::takeErrors();
  }
}

// Small regions of points on a coarse lattice, so that lines, circles and
// repeats come often, and of points near such places.
Region latticeRegion(core::Random& random, double jitter) {
  const double side = static_cast<double>(random.range(4, 9));
  Region region{rectangle(0, 0, side, side)};
  auto coordinate = [&] {
    // The offset is at most half the jitter either way. At jitter 0 no second number is drawn,
    // which keeps the coordinates whole and the ties exact.
    return static_cast<double>(random.range(1, static_cast<std::int64_t>(side) - 1)) +
           (jitter > 0 ? jitter * (random.nextDouble() - 0.5) : 0);
  };
  const int holes = static_cast<int>(random.range(0, 2));
  for (int h = 0; h < holes; ++h) {
    // The hole is a unit square whose corner alone is jittered, so its sides stay parallel to the
    // axes. Holes may overlap each other, and one drawn at side - 1 ends on the boundary: in a
    // square of 6, from 5 to 6.
    const double x = coordinate(), y = coordinate();
    region.push_back({{{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}}});
  }
  const int singles = static_cast<int>(random.range(0, 12));
  for (int i = 0; i < singles; ++i) region.push_back({{{coordinate(), coordinate()}}});
  return region;
}

TEST(DelaunayDegenerate, LatticeRegionsAsTheScanDoes) {
  struct Sweep {
    std::uint64_t seed;
    double jitter;
  };
  for (const Sweep& s :
       {Sweep{41, 0}, Sweep{42, 1e-7}, Sweep{43, 1e-3}, Sweep{44, 0.5}, Sweep{45, 1e-9}, Sweep{46, 3e-6}}) {
    // One generator serves all 150 rounds of a sweep, so a failing round can only be rebuilt by
    // drawing the rounds before it from the same seed.
    core::Random random(s.seed);
    for (int round = 0; round < 150; ++round) {
      const Region region = latticeRegion(random, s.jitter);
      const std::vector<Triangle> want = testsupport::DelaunayReference::create(region);
      const std::vector<Triangle> got = Delaunay::create(region);
      ASSERT_TRUE(same(got, want)) << "seed " << s.seed << " round " << round << "\ngot\n"
                                   << text(got) << "want\n"
                                   << text(want);
      for (const std::string& e : testsupport::takeErrors())
        EXPECT_NE(e.find("the polygons bound no region"), std::string::npos) << e;
    }
  }
}

TEST(DelaunayDegenerate, WholeNumberRectanglesTakeTheMeshRoute) {
  // A map's obstacles: every rectangle's corners share a circle, and the
  // scan settles each such tie by the vertex order; the mesh follows it.
  core::Random random(8);
  // The spacing keeps the rectangles apart and inside: a column reaches at most 10 + 20 + 30 = 60
  // from its cell's start while the next begins at 74, and a row at most 70 while the next begins
  // at 80. The furthest corner is at most (380, 280).
  Region region{rectangle(0, 0, 400, 300)};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j)
      region.push_back(rectangle(10.0 + i * 64 + static_cast<double>(random.range(0, 20)),
                                 10.0 + j * 70 + static_cast<double>(random.range(0, 20)),
                                 static_cast<double>(random.range(10, 30)), static_cast<double>(random.range(10, 40))));
  // Called directly, because create returns a plain list that does not tell which route made it.
  // An empty optional fails the test even where create would still agree with the scan.
  const std::optional<std::vector<Triangle>> got = Delaunay::createOnMesh(region);
  ASSERT_TRUE(got.has_value());
  const std::vector<Triangle> want = testsupport::DelaunayReference::create(region);
  EXPECT_TRUE(same(*got, want)) << "got\n" << text(*got) << "want\n" << text(want);
}

// Irregular holes of 5 to 12 corners in place of rectangles: here too the mesh has to give a
// result itself, and in the scan's order.
TEST(DelaunayDegenerate, SeededRegionsTakeTheMeshRoute) {
  for (std::uint64_t seed : {31, 32, 33}) {
    const Region region = testsupport::seededRegion(seed, 30, 5, 12);
    const std::optional<std::vector<Triangle>> got = Delaunay::createOnMesh(region);
    ASSERT_TRUE(got.has_value()) << seed;
    EXPECT_TRUE(same(*got, testsupport::DelaunayReference::create(region))) << seed;
  }
}

// Regions near ties and the tolerance, each kind at the origin and moved
// far out, where rounding is larger.
using Maker = void (*)(core::Random&, double, Region&);

// Three circles of radius 6 with centres 8 to 32 inside the square, so their points stay between
// about 2 and 38. The circles may overlap, which mixes near ties of one with points of another.
void nearCircles(core::Random& random, double off, Region& region) {
  // Jitter runs from 1e-6 down to 1e-14. Far out the smallest vanishes: near 3000 neighbouring
  // doubles are about 4.5e-13 apart, so only the rounding of the circle points is left.
  const double jitter = std::pow(10.0, -static_cast<double>(random.range(6, 14)));
  for (int c = 0; c < 3; ++c) {
    const double cx = off + 8 + 24 * random.nextDouble(), cy = off + 8 + 24 * random.nextDouble();
    const int n = static_cast<int>(random.range(4, 12));
    for (int k = 0; k < n; ++k) {
      const double a = 2 * std::numbers::pi * k / n;
      region.push_back({{{cx + 6 * std::cos(a) + jitter * (random.nextDouble() - 0.5),
                          cy + 6 * std::sin(a) + jitter * (random.nextDouble() - 0.5)}}});
    }
  }
}

void halfStepStars(core::Random& random, double off, Region& region) {
  // Rounds to the nearest half, 7.3 to 7.5. Corners and points then often repeat or line up
  // exactly.
  auto half = [](double v) { return std::round(2 * v) / 2; };
  for (int h = 0; h < 3; ++h) {
    // Centres lie 13 apart and radii stay within 5, so neighbouring stars keep about 3 between
    // them and rounding by at most 0.25 cannot make them meet.
    const double cx = off + 7 + 13 * h, cy = off + 10 + 20 * random.nextDouble();
    Polygon star;
    const int n = static_cast<int>(random.range(3, 9));
    for (int k = 0; k < n; ++k) {
      // The angle falls with k, for a clockwise star, and the random part is at most 0.3 of a
      // step, so consecutive corners keep their order around the centre.
      const double a = -2 * std::numbers::pi * (k + 0.3 * random.nextDouble()) / n;
      const double r = 2 + 3 * random.nextDouble();
      star.vertexs.push_back({half(cx + r * std::cos(a)), half(cy + r * std::sin(a))});
    }
    region.push_back(star);
  }
  for (int i = 0; i < 30; ++i)
    region.push_back({{{off + half(40 * random.nextDouble()), off + half(40 * random.nextDouble())}}});
}

void thinHole(core::Random& random, double off, Region& region) {
  for (int i = 0; i < 60; ++i) region.push_back({{{off + 40 * random.nextDouble(), off + 40 * random.nextDouble()}}});
  const double y = off + 5 + 30 * random.nextDouble();
  // The height of the hole goes from 1 down to 1e-8. Its long edges rise by 1 over 36 and stay
  // parallel, so at the small end the two sides nearly coincide while points lie all around them.
  const double w = std::pow(10.0, -static_cast<double>(random.range(0, 8)));
  region.push_back({{{off + 2, y}, {off + 2, y + w}, {off + 38, y + w + 1}, {off + 38, y + 1}}});
}

void nearLines(core::Random& random, double off, Region& region) {
  const double jitter = std::pow(10.0, -static_cast<double>(random.range(5, 13)));
  for (int l = 0; l < 4; ++l) {
    const double y0 = off + 2 + 36 * random.nextDouble(), slope = random.nextDouble() - 0.5;
    for (int k = 0; k < 8; ++k) {
      const double x = off + 2 + 4.5 * k;
      // The effective slope is at most a quarter. A line may leave the square: from 38 with slope
      // 0.5 the last point, at x 33.5, is at 38 + 8.375 = 46.375. Both routes must agree on such
      // outside points as well.
      region.push_back({{{x, y0 + slope * (x - off) * 0.5 + jitter * (random.nextDouble() - 0.5)}}});
    }
  }
}

TEST(DelaunayDegenerate, NearTiesAsTheScanDoes) {
  struct Kind {
    const char* name;
    Maker make;
  };
  const Kind kinds[] = {{"points near circles", nearCircles},
                        {"stars on half steps", halfStepStars},
                        {"a thin hole among points", thinHole},
                        {"points near lines", nearLines}};
  // Shared by all 4 * 3 * 60 = 720 regions, so adding, removing or reordering a kind or an offset
  // changes every region drawn after it.
  core::Random random(99);
  for (const Kind& kind : kinds)
    for (double off : {0.0, 100.5, 3000.0})
      for (int round = 0; round < 60; ++round) {
        // The boundary goes in before the maker runs, and makers only append. The offset 100.5 is
        // itself a half step, so the stars keep exact halves there.
        Region region{rectangle(off, off, 40, 40)};
        kind.make(random, off, region);
        const std::vector<Triangle> want = testsupport::DelaunayReference::create(region);
        const std::vector<Triangle> got = Delaunay::create(region);
        ASSERT_TRUE(same(got, want)) << kind.name << " at " << off << " round " << round << "\ngot\n"
                                     << text(got) << "want\n"
                                     << text(want);
        for (const std::string& e : testsupport::takeErrors())
          EXPECT_NE(e.find("the polygons bound no region"), std::string::npos) << e;
      }
}

}  // namespace
}  // namespace worldmap
