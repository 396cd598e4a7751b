/*
 * Checks the world map's vector, line, triangle and polygon functions on small figures whose
 * answers can be worked out by hand. Values and corner lists go through the equal_ helpers, which
 * take the actual result first; yes-or-no answers call complain directly. The tests share no
 * state, so their order in test_all does not matter.
 */
#include "editor/testcase/shapelibtest.hpp"

#include "core/format.hpp"
#include "core/log.hpp"
#include "editor/testcase/checkreport.hpp"

namespace testcase::ShapeLibTest {

using worldmap::Line2D;
using worldmap::Polygon;
using worldmap::Triangle;
using worldmap::Vector2f;
namespace S = worldmap::ShapeLib;

namespace {

std::string vecText(const char* which, const Vector2f& v) {
  return std::string("vec ") + which + " (" + core::formatNumber(v.x) + ", " + core::formatNumber(v.y) + ")";
}

}  // namespace

// Equality is decided by the library's own vec_equal, so the vector and polygon checks are only as
// strict as that function.
void equal_vec(const std::string& name, const Vector2f& actual, const Vector2f& expected) {
  if (S::vec_equal(actual, expected)) return;
  core::printInfo("%s", vecText("A", actual).c_str());
  core::printInfo("%s", vecText("B", expected).c_str());
  complain(name);
}

void equal_int(const std::string& name, double a, double b) {
  if (a != b) complain(name);
}

// Treats the corners as a ring: the same corners in the same direction match whatever corner comes
// first. With actual B, C, A and expected A, B, C the shift is 1, so C meets C at 2 and A meets A
// at 0. A ring running the other way fails.
void equal_polygon(const std::string& name, const Polygon& actual, const Polygon& expected) {
  const std::vector<Vector2f>& a = actual.vertexs;
  const std::vector<Vector2f>& e = expected.vertexs;
  if (a.size() != e.size()) complain(name);
  if (a.empty() || e.empty()) return;
  // Stays 0 when the first corner is not found, and the comparison at i = 0 then complains.
  std::size_t shift = 0;
  for (std::size_t i = 0; i < a.size() && i < e.size(); ++i)
    if (S::vec_equal(a[0], e[i])) {
      shift = i;
      break;
    }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t j = (i + shift) % a.size();
    // The j bound matters when the sizes differ and the complaint above did not raise.
    if (j >= e.size() || !S::vec_equal(a[i], e[j])) complain(name);
  }
}

void test_vec_algorithm() {
  equal_vec("vec_add", S::vec_add({1, 3}, {2, 3}), {3, 6});
  equal_vec("vec_sub", S::vec_sub({3, 6}, {2, 3}), {1, 3});
  equal_vec("vec_mul", S::vec_mul({1, 3}, 2), {2, 6});
  // 3 * 3 - 6 * 2 = -3; swapping the two vectors would flip the sign.
  equal_int("vec_cross", S::vec_cross({3, 6}, {2, 3}), -3);
  equal_int("vec_dot", S::vec_dot({1, 3}, {2, 3}), 11);
  equal_int("vec_length", S::vec_length({3, 4}), 5);
  equal_int("vec_distance", S::vec_distance({1, 2}, {4, 6}), 5);
}

void test_line() {
  const Line2D line{{1, 2}, {3, 5}};
  // Sides are judged looking from the first point to the second. Along (2, 3), the offset (2, 0)
  // gives the cross product 2 * 0 - 3 * 2 = -6, right; the offset (0, 1) gives 2, left.
  equal_int("line_classify_point", S::line_classify_point(line, {3, 2}).pos, worldmap::RIGHT);
  equal_int("line_classify_point", S::line_classify_point(line, {1, 2}).pos, worldmap::ONLINE);
  equal_int("line_classify_point", S::line_classify_point(line, {1, 3}).pos, worldmap::LEFT);
  const worldmap::LineCrossing cross = S::line_intersection({{1, 1}, {3, 3}}, {{1, 2}, {3, 2}});
  equal_int("line_intersection", cross.pos, worldmap::SEGMENTS_INTERSECT);
  equal_vec("line_intersection", cross.point, {2, 2});
  // Both segments have slope 1 and lie on different lines, so they are parallel and never meet.
  equal_int("line_intersection", S::line_intersection({{1, 1}, {3, 3}}, {{1, 2}, {2, 3}}).pos,
            worldmap::NO_INTERSECTION);
  // The line runs straight up at x = 1: distances to its right are positive, to its left negative.
  equal_int("line_signed_distance", S::line_signed_distance({{1, 1}, {1, 3}}, {2, 2}), 1);
  equal_int("line_signed_distance", S::line_signed_distance({{1, 1}, {1, 3}}, {0, 2}), -1);
}

void test_triangle() {
  // The long side lies on y = x, with the triangle below it: (3, 2) is inside, (1, 2) is above
  // that side.
  const Triangle t{{Vector2f{1, 1}, Vector2f{4, 4}, Vector2f{4, 1}}};
  if (!S::triangle_ispointin(t, {3, 2})) complain("triangle_ispointin");
  if (S::triangle_ispointin(t, {1, 2})) complain("triangle_ispointin");
}

void test_polygon() {
  if (!S::polygon_is_clockwise(Polygon{{{2, 2}, {3, 3}, {4, 3}, {3, 1}}})) complain("polygon_is_clockwise");
  // The corners of the polygon above in reverse order, so polygon_clockwise has to turn them
  // round.
  Polygon reversed{{{3, 1}, {4, 3}, {3, 3}, {2, 2}}};
  if (!S::polygon_is_clockwise(S::polygon_clockwise(reversed))) complain("polygon_clockwise");
  const worldmap::Rect r = S::polygon_rect(Polygon{{{2, 2}, {3, 3}, {4, 3}, {3, 1}}});
  // x runs from 2 to 4 and y from 1 to 3, hence the corner (2, 1) and a size of 2 by 2.
  if (!(r.x == 2 && r.y == 1 && r.width == 2 && r.height == 2)) complain("polygon_rect");
  const std::vector<Polygon> united =
      S::polygon_union(Polygon{{{2, 1}, {2, 4}, {3, 4}, {4, 3}}}, Polygon{{{1, 4}, {2, 5}, {4, 5}, {4, 1}}});
  // front() on an empty vector is undefined, so the check ends here if complain returns.
  if (united.empty()) {
    complain("polygon_union");
    return;
  }
  // The edge from (4, 1) to (1, 4) cuts the first polygon at (2, 3) and (3, 2), which become new
  // corners. (2, 4), (3, 4) and (4, 3) lie inside or on the edge of the second polygon and drop
  // out, leaving seven corners.
  equal_polygon("polygon_union", united.front(), Polygon{{{2, 1}, {2, 3}, {1, 4}, {2, 5}, {4, 5}, {4, 1}, {3, 2}}});
}

void test_all() {
  test_vec_algorithm();
  test_line();
  test_triangle();
  test_polygon();
}

}  // namespace testcase::ShapeLibTest
