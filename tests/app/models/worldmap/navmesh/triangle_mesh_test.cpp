#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/models/worldmap/navmesh/exact_predicates.hpp"
#include "app/models/worldmap/navmesh/triangle_mesh.hpp"
#include "core/random.hpp"

namespace worldmap {
namespace {

using Points = std::vector<Vector2f>;
using Segments = std::vector<std::pair<int, int>>;

TEST(ExactPredicates, SignsWhereRoundingLies) {
  // Just off the line y = x by whole units in the last place of 0.5: the
  // plain determinant rounds to the wrong sign or to 0 for some of these.
  const double ulp = std::ldexp(1.0, -53);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const Vector2f p{0.5 + i * ulp, 0.5 + j * ulp};
      EXPECT_EQ(exact::orient(p, {12, 12}, {24, 24}), (j > i) - (j < i)) << i << " " << j;
    }
  struct CircleCase {
    Vector2f a, b, c, d;
    int want;
  };
  const double big = 1e6, step = std::ldexp(1.0, -33);  // the last place of 1e6 + 1
  const CircleCase cases[] = {
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, 0},
      {{0, 0}, {1, 0}, {0, 1}, {1, 1 + 2 * ulp}, -1},
      {{0, 0}, {1, 0}, {0, 1}, {1, 1 - ulp}, 1},
      {{big, big}, {big + 1, big}, {big, big + 1}, {big + 1, big + 1}, 0},
      {{big, big}, {big + 1, big}, {big, big + 1}, {big + 1, big + 1 + step}, -1},
      {{big, big}, {big + 1, big}, {big, big + 1}, {big + 1, big + 1 - step}, 1},
      {{big, big}, {big + 1, big}, {big, big + 1}, {big + 0.5, big + 0.5}, 1},
  };
  for (const CircleCase& c : cases) EXPECT_EQ(exact::incircle(c.a, c.b, c.c, c.d), c.want) << c.d.x << "," << c.d.y;
}

// The mesh's own promises: counter-clockwise triangles, neighbours that
// point back, every constraint an edge marked fixed, and no vertex inside
// the circle of a triangle next to it across an edge that is not fixed.
void expectConstrainedDelaunay(const TriangleMesh& mesh, const Points& points, const Segments& constraints) {
  const auto& tris = mesh.triangles();
  for (std::size_t t = 0; t < tris.size(); ++t) {
    const int ti = static_cast<int>(t);
    if (!mesh.alive(ti)) continue;
    const TriangleMesh::Tri& x = tris[t];
    for (int k = 0; k < 3; ++k) {
      const TriangleMesh::HalfEdge back = mesh.twin({ti, k});
      ASSERT_GE(back.t, 0);
      EXPECT_EQ(tris[static_cast<std::size_t>(back.t)].fixed[static_cast<std::size_t>(back.k)],
                x.fixed[static_cast<std::size_t>(k)]);
    }
    if (mesh.isGhost(ti)) continue;
    const Vector2f& a = points[static_cast<std::size_t>(x.v[0])];
    const Vector2f& b = points[static_cast<std::size_t>(x.v[1])];
    const Vector2f& c = points[static_cast<std::size_t>(x.v[2])];
    EXPECT_GT(exact::orient(a, b, c), 0);
    for (int k = 0; k < 3; ++k) {
      const TriangleMesh::HalfEdge back = mesh.twin({ti, k});
      if (x.fixed[static_cast<std::size_t>(k)] || mesh.isGhost(back.t)) continue;
      const int d = tris[static_cast<std::size_t>(back.t)].v[static_cast<std::size_t>(back.k)];
      EXPECT_LE(exact::incircle(a, b, c, points[static_cast<std::size_t>(d)]), 0) << t << " " << k;
    }
  }
  for (const auto& [a, b] : constraints) {
    const TriangleMesh::HalfEdge e = mesh.find(a, b);
    ASSERT_GE(e.t, 0) << a << "-" << b;
    EXPECT_TRUE(tris[static_cast<std::size_t>(e.t)].fixed[static_cast<std::size_t>(e.k)]) << a << "-" << b;
  }
}

TEST(TriangleMesh, RandomPointsWithLongConstraints) {
  core::Random random(3);
  Points points;
  for (int i = 0; i < 400; ++i) points.push_back({100 * random.nextDouble(), 100 * random.nextDouble()});
  // A closed ring of long segments across the field, and a grid of points
  // whose every square has its corners on one circle.
  const int first = static_cast<int>(points.size());
  points.insert(points.end(), {{2, 50.5}, {50.5, 98}, {98, 50.5}, {50.5, 2}});
  Segments constraints;
  for (int k = 0; k < 4; ++k) constraints.push_back({first + k, first + (k + 1) % 4});
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) points.push_back({200.0 + i, 200.0 + j});
  TriangleMesh mesh;
  ASSERT_TRUE(mesh.build(points, constraints));
  expectConstrainedDelaunay(mesh, points, constraints);
}

TEST(TriangleMesh, RefusesWhatItDoesNotTake) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Refused {
    const char* why;
    Points points;
    Segments constraints;
  };
  const Refused cases[] = {
      {"fewer than three points", {{0, 0}, {1, 1}}, {}},
      {"all on one line", {{0, 0}, {1, 1}, {2, 2}, {5, 5}}, {}},
      {"a repeated point", {{0, 0}, {4, 0}, {0, 4}, {4, 0}}, {}},
      {"a point inside a constraint", {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {3, 3}}, {{0, 1}}},
      {"crossing constraints", {{0, 0}, {4, 4}, {0, 4}, {4, 0}, {9, 9}}, {{0, 1}, {2, 3}}},
      {"a coordinate that is no number", {{0, 0}, {4, 0}, {0, 4}, {nan, 1}}, {}},
      {"a coordinate past the exact range", {{0, 0}, {4, 0}, {0, 4}, {1e31, 1}}, {}},
      {"a coordinate too near 0 for it", {{0, 0}, {4, 0}, {0, 4}, {1e-31, 1}}, {}},
      {"a denormal coordinate", {{0, 0}, {5e-324, 1}, {0, 2}}, {}},
  };
  for (const Refused& c : cases) {
    TriangleMesh mesh;
    EXPECT_FALSE(mesh.build(c.points, c.constraints)) << c.why;
  }
}

TEST(TriangleMesh, PointsOnTheHullLineAndOnAnEdge) {
  // Collinear runs on the hull, inside it and past its end, and a point on
  // the first triangle's edge: the cavity must take the ghost triangles
  // beyond the line too.
  Points points{{0, 0}, {10, 0}, {5, 5}};
  for (int x = 1; x < 10; ++x) points.push_back({static_cast<double>(x), 0});
  for (int x = 11; x < 15; ++x) points.push_back({static_cast<double>(x), 0});
  points.push_back({2.5, 2.5});
  points.push_back({5, 2});
  TriangleMesh mesh;
  ASSERT_TRUE(mesh.build(points, {{2, 1}}));
  expectConstrainedDelaunay(mesh, points, {{2, 1}});
}

}  // namespace
}  // namespace worldmap
