#pragma once
// Plane geometry for the world map and its users: points, directed segments
// with a side test and a crossing test, clockwise triangles, polygons with an
// orientation test and the union of polygons by walking their boundaries.
// Free functions over plain records; nothing is kept between calls.
//
// y points up: "right" of a directed segment and "clockwise" mean that frame.
// Points are values: a segment or a triangle holds copies, and a caller gives
// a segment a new end by assigning its b.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace worldmap {

struct Vector2f {
  double x = 0;
  double y = 0;
  // Exact; vec_equal is the tolerant one.
  bool operator==(const Vector2f&) const = default;
};

struct Line2D {
  Vector2f a;
  Vector2f b;
};

struct Triangle {
  std::array<Vector2f, 3> p;
};

struct Polygon {
  std::vector<Vector2f> vertexs;
};

// The platform's rectangle: touching rectangles intersect, borders contain.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool intersects(const Rect& o) const;
  bool containsPoint(const Vector2f& p) const;
};

enum POINT_POS { LEFT = 1, RIGHT = 2, ONLINE = 3 };
enum LINE_POS { NO_INTERSECTION = 1, SEGMENTS_INTERSECT = 2, COINSIDE = 3 };

struct PointSide {
  POINT_POS pos;
  double value;  // the unnormalised side value: > 0 right, < 0 left
};

struct LineCrossing {
  LINE_POS pos;
  Vector2f point;  // with SEGMENTS_INTERSECT only; lies on the second segment
};

struct Adjacency {
  bool adjacent;
  int sideA;
  int sideB;
};

// One boundary vertex during a union; next and other are positions in the
// node arrays (-1: none). isVertex: made from a polygon vertex, not added at
// a crossing, so a crossing there is a touch point or a shared vertex.
struct Node {
  Vector2f vertex;
  bool isIntersect = false;
  bool isMain = false;
  bool isOut = false;
  bool isVisited = false;
  int next = -1;
  int other = -1;
  bool isVertex = false;
};
using NodeList = std::vector<Node>;

namespace ShapeLib {

inline constexpr double kEpsilon = 0.000001;

// The tests the triangulation runs millions of times stay inline.
inline bool vec_equal(const Vector2f& p, const Vector2f& q, double epsilon = kEpsilon) {
  return std::abs(p.x - q.x) < epsilon && std::abs(p.y - q.y) < epsilon;
}
Vector2f vec_add(const Vector2f& p, const Vector2f& q);
Vector2f vec_sub(const Vector2f& p, const Vector2f& q);
Vector2f vec_mul(const Vector2f& p, double factor);
double vec_cross(const Vector2f& p, const Vector2f& q);
double vec_dot(const Vector2f& p, const Vector2f& q);
double vec_length(const Vector2f& p);
double vec_distance(const Vector2f& p, const Vector2f& q);

inline PointSide line_classify_point(const Line2D& line, const Vector2f& p, double epsilon = kEpsilon) {
  const double value = (p.x - line.a.x) * (line.b.y - line.a.y) - (p.y - line.a.y) * (line.b.x - line.a.x);
  if (value > epsilon) return {RIGHT, value};
  if (value < -epsilon) return {LEFT, value};
  return {ONLINE, value};
}
double line_length(const Line2D& line);
bool line_equal(const Line2D& s1, const Line2D& s2);
Vector2f line_direction(const Line2D& line);
inline LineCrossing line_intersection(const Line2D& first, const Line2D& second) {
  const Vector2f& a = first.a;
  const Vector2f& b = first.b;
  const Vector2f& c = second.a;
  const Vector2f& d = second.b;
  // Boxes that only touch pass on.
  if (std::min(a.x, b.x) > std::max(c.x, d.x) || std::min(c.x, d.x) > std::max(a.x, b.x) ||
      std::min(a.y, b.y) > std::max(c.y, d.y) || std::min(c.y, d.y) > std::max(a.y, b.y))
    return {NO_INTERSECTION, {}};
  const PointSide sc = line_classify_point(first, c);
  const PointSide sd = line_classify_point(first, d);
  if (sc.pos == ONLINE && sd.pos == ONLINE) return {COINSIDE, {}};
  if (sc.pos == sd.pos) return {NO_INTERSECTION, {}};
  const PointSide sa = line_classify_point(second, a);
  const PointSide sb = line_classify_point(second, b);
  if (sa.pos == sb.pos) return {NO_INTERSECTION, {}};
  // ONLINE is a class of its own: a touching end passes on to here.
  const double wc = std::abs(sc.value);
  const double wd = std::abs(sd.value);
  return {SEGMENTS_INTERSECT, {(d.x * wc + c.x * wd) / (wc + wd), (d.y * wc + c.y * wd) / (wc + wd)}};
}
double line_signed_distance(const Line2D& line, const Vector2f& p);

const Vector2f& triangle_getvertex(const Triangle& t, int i);
Line2D triangle_side(const Triangle& t, int i);
bool triangle_ispointin(const Triangle& t, const Vector2f& p);
Adjacency triangle_is_adjacent(const Triangle& a, const Triangle& b);

bool polygon_is_clockwise(const Polygon& polygon);
Polygon& polygon_clockwise(Polygon& polygon);
double polygon_vec_multiply(const Vector2f& sp, const Vector2f& ep, const Vector2f& op);
Rect polygon_rect(const Polygon& polygon);
// The point where the first crossing edge meets the segment.
std::optional<Vector2f> polygon_intersect_line(const Polygon& polygon, const Line2D& line);

// The result rings, empty when the two do not cross, when they only touch or
// share edges without overlapping (coincident ones too), or when the walk of
// a degenerate pair does not close.
std::vector<Polygon> polygon_union(const Polygon& main, const Polygon& other);
int polygon_intersect_point(NodeList& main, NodeList& other);
// Empty when a ring does not close within the nodes of both lists.
std::vector<Polygon> polygon_link(NodeList& main, NodeList& other);
// Counted from 1, -1 when absent.
int polygon_vertex_index(const NodeList& list, const Vector2f& point);
void polygon_union_all(std::vector<Polygon>& polygons);

}  // namespace ShapeLib
}  // namespace worldmap
