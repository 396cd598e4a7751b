#pragma once
// Plane geometry for the world map and its users: points, directed segments
// with a side test and a crossing test, clockwise triangles, polygons with an
// orientation test and the union of polygons by walking their boundaries.
// Free functions over plain records; nothing is kept between calls.
//
// y points up: "right" of a directed segment and "clockwise" mean that frame.
// Points are values: a segment or a triangle holds copies, and a caller gives
// a segment a new end by assigning its b.

#include <array>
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

bool vec_equal(const Vector2f& p, const Vector2f& q, double epsilon = kEpsilon);
Vector2f vec_add(const Vector2f& p, const Vector2f& q);
Vector2f vec_sub(const Vector2f& p, const Vector2f& q);
Vector2f vec_mul(const Vector2f& p, double factor);
double vec_cross(const Vector2f& p, const Vector2f& q);
double vec_dot(const Vector2f& p, const Vector2f& q);
double vec_length(const Vector2f& p);
double vec_distance(const Vector2f& p, const Vector2f& q);

PointSide line_classify_point(const Line2D& line, const Vector2f& p, double epsilon = kEpsilon);
double line_length(const Line2D& line);
bool line_equal(const Line2D& s1, const Line2D& s2);
Vector2f line_direction(const Line2D& line);
LineCrossing line_intersection(const Line2D& first, const Line2D& second);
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
