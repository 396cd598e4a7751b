// Plane geometry: the side and crossing tests with their absolute 1e-6
// tolerance, and the boundary-walk union of clockwise polygons.

#include "app/models/worldmap/navmesh/shapelib.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace worldmap {

bool Rect::intersects(const Rect& o) const {
  return !(x + width < o.x || o.x + o.width < x || y + height < o.y || o.y + o.height < y);
}

bool Rect::containsPoint(const Vector2f& p) const {
  return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
}

namespace ShapeLib {

Vector2f vec_add(const Vector2f& p, const Vector2f& q) { return {p.x + q.x, p.y + q.y}; }
Vector2f vec_sub(const Vector2f& p, const Vector2f& q) { return {p.x - q.x, p.y - q.y}; }
Vector2f vec_mul(const Vector2f& p, double factor) { return {p.x * factor, p.y * factor}; }
double vec_cross(const Vector2f& p, const Vector2f& q) { return p.x * q.y - p.y * q.x; }
double vec_dot(const Vector2f& p, const Vector2f& q) { return p.x * q.x + p.y * q.y; }
double vec_length(const Vector2f& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
double vec_distance(const Vector2f& p, const Vector2f& q) { return vec_length(vec_sub(p, q)); }

double line_length(const Line2D& line) { return vec_distance(line.a, line.b); }

// Direction is ignored: a segment equals its own reverse, and the ends are compared within the
// tolerance.
bool line_equal(const Line2D& s1, const Line2D& s2) {
  return (vec_equal(s1.a, s2.a) && vec_equal(s1.b, s2.b)) || (vec_equal(s1.a, s2.b) && vec_equal(s1.b, s2.a));
}

Vector2f line_direction(const Line2D& line) { return vec_sub(line.b, line.a); }

// Dividing the side value by the segment's length leaves the distance to the line, positive on the
// right. For (0,0)-(0,2) and the point (3,1) the value is 6 and the distance 3. The two ends must
// differ, since the length is the divisor.
double line_signed_distance(const Line2D& line, const Vector2f& p) {
  return line_classify_point(line, p).value / line_length(line);
}

const Vector2f& triangle_getvertex(const Triangle& t, int i) { return t.p[static_cast<std::size_t>(i)]; }

// Side i lies opposite vertex i, so side 0 runs from vertex 1 to vertex 2.
Line2D triangle_side(const Triangle& t, int i) {
  return {triangle_getvertex(t, (i + 1) % 3), triangle_getvertex(t, (i + 2) % 3)};
}

// In a clockwise triangle the inside lies right of each side, so one LEFT answer rules the point
// out. Points on a side count as inside. A counterclockwise triangle would turn its own inner
// points away.
bool triangle_ispointin(const Triangle& t, const Vector2f& p) {
  for (int side : {2, 0, 1})
    if (line_classify_point(triangle_side(t, side), p).pos == LEFT) return false;
  return true;
}

Adjacency triangle_is_adjacent(const Triangle& a, const Triangle& b) {
  int matches = 0;
  bool matchedA[3] = {false, false, false};
  bool matchedB[3] = {false, false, false};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (vec_equal(a.p[static_cast<std::size_t>(i)], b.p[static_cast<std::size_t>(j)])) {
        ++matches;
        matchedA[i] = true;
        matchedB[j] = true;
      }
  // Exactly two common corners make a shared side. Three mean the same triangle, which is not
  // adjacent to itself and leaves both sides at -1.
  Adjacency r{matches == 2, -1, -1};
  // The corner without a match lies opposite the shared side, so its index is also that side's
  // number. With fewer than two matches an index is stored too, so read the sides only when
  // adjacent is true.
  for (int i = 0; i < 3; ++i) {
    if (!matchedA[i] && r.sideA < 0) r.sideA = i;
    if (!matchedB[i] && r.sideB < 0) r.sideB = i;
  }
  return r;
}

// The cross product of the step sp to op with the step op to ep: negative for a right turn at op,
// positive for a left turn, 0 when straight.
double polygon_vec_multiply(const Vector2f& sp, const Vector2f& ep, const Vector2f& op) {
  return (op.x - sp.x) * (ep.y - op.y) - (ep.x - op.x) * (op.y - sp.y);
}

bool polygon_is_clockwise(const Polygon& polygon) {
  const std::vector<Vector2f>& v = polygon.vertexs;
  if (v.empty()) return false;
  // The highest vertex, leftmost among equals, is a convex corner of a simple polygon, so the turn
  // there gives the orientation of the whole ring. For (0,0), (0,1), (1,1), (1,0) it is (0,1) and
  // the product is -1: clockwise.
  std::size_t top = 0;
  for (std::size_t i = 1; i < v.size(); ++i)
    if (v[i].y > v[top].y || (v[i].y == v[top].y && v[i].x < v[top].x)) top = i;
  const Vector2f& before = v[top == 0 ? v.size() - 1 : top - 1];
  const Vector2f& after = v[top + 1 == v.size() ? 0 : top + 1];
  return polygon_vec_multiply(before, after, v[top]) < 0;
}

Polygon& polygon_clockwise(Polygon& polygon) {
  if (!polygon_is_clockwise(polygon)) std::reverse(polygon.vertexs.begin(), polygon.vertexs.end());
  return polygon;
}

Rect polygon_rect(const Polygon& polygon) {
  // Needs at least one vertex; polygon_union turns empty polygons away before it asks for the box.
  const std::vector<Vector2f>& v = polygon.vertexs;
  double minX = v.front().x, maxX = v.front().x, minY = v.front().y, maxY = v.front().y;
  for (const Vector2f& p : v) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

Line2D ringEdge(const std::vector<Vector2f>& v, std::size_t i) { return {v[i], v[(i + 1) % v.size()]}; }

NodeList nodeList(const Polygon& polygon, bool isMain) {
  NodeList list;
  for (const Vector2f& p : polygon.vertexs) {
    list.push_back({p, false, isMain});
    list.back().isVertex = true;
  }
  // The last node keeps next at -1, which nextNode and polygon_link read as a return to position
  // 0.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i].next = static_cast<int>(i + 1);
  return list;
}

// The node of the crossing at p on edge `edge` (a vertex position): an
// existing node at p, else a new one chained in among the edge's crossings
// by distance from the edge's start. `vertices` counts the list's vertices.
int crossingNode(NodeList& list, std::size_t vertices, std::size_t edge, const Vector2f& p, bool isMain) {
  // Two edges meeting at a vertex can both report a crossing there; looking the point up first
  // keeps one node per place.
  const int found = polygon_vertex_index(list, p);
  if (found > 0) {
    list[static_cast<std::size_t>(found - 1)].isIntersect = true;
    return found - 1;
  }
  const Vector2f start = list[edge].vertex;
  const double distance = vec_distance(start, p);
  std::size_t at = edge;
  for (;;) {
    const int next = list[at].next;
    // Positions from `vertices` up are added crossings, so a smaller one is the end of this edge.
    // If the edge already holds crossings at distances 2 and 6, a new one at 4 steps past the
    // first, stops before the second and is chained between them.
    if (next < 0 || static_cast<std::size_t>(next) < vertices) break;
    if (vec_distance(start, list[static_cast<std::size_t>(next)].vertex) >= distance) break;
    at = static_cast<std::size_t>(next);
  }
  Node node{p, true, isMain};
  node.next = list[at].next;
  list.push_back(node);
  const int added = static_cast<int>(list.size() - 1);
  list[at].next = added;
  return added;
}

// The boundary in chain order, crossings included.
std::vector<Vector2f> chainRing(const NodeList& list) {
  std::vector<Vector2f> ring;
  for (int at = list.empty() ? -1 : 0; at >= 0 && ring.size() < list.size();
       at = list[static_cast<std::size_t>(at)].next)
    ring.push_back(list[static_cast<std::size_t>(at)].vertex);
  return ring;
}

enum class Where { Inside, Outside, Boundary };

Where where(const std::vector<Vector2f>& ring, const Vector2f& p) {
  bool inside = false;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vector2f& u = ring[i];
    const Vector2f& v = ring[(i + 1) % ring.size()];
    if (line_classify_point({u, v}, p).pos == ONLINE && p.x >= std::min(u.x, v.x) && p.x <= std::max(u.x, v.x) &&
        p.y >= std::min(u.y, v.y) && p.y <= std::max(u.y, v.y))
      return Where::Boundary;
    // Comparing with > at both ends counts a vertex at the ray's height for one side only. It also
    // skips level edges, so the divisor is never zero.
    if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x) inside = !inside;
  }
  return inside ? Where::Inside : Where::Outside;
}

const Node& nextNode(const NodeList& list, const Node& node) {
  return list[node.next < 0 ? 0 : static_cast<std::size_t>(node.next)];
}

// Whether the boundary leaving this node runs outside the other polygon: a
// point just left of its first stretch (outside a clockwise boundary) lies
// outside the other one too.
bool leavesOutside(const NodeList& list, const Node& node, const std::vector<Vector2f>& across) {
  const Vector2f& a = node.vertex;
  const Vector2f& b = nextNode(list, node).vertex;
  if (vec_equal(a, b)) return false;
  // The shift is the stretch turned a quarter left and scaled to 0.0001 of its length:
  // (0,0)-(10,0) is probed at (5,0.001). A probe on the stretch itself would read as Boundary
  // where the polygons share an edge.
  const Vector2f shift{-(b.y - a.y) * 0.0001, (b.x - a.x) * 0.0001};
  return where(across, vec_add(vec_mul(vec_add(a, b), 0.5), shift)) == Where::Outside;
}

// Whether some stretch of one boundary runs inside the other polygon, so
// that the two share area and do not only touch.
bool overlaps(const NodeList& list, const std::vector<Vector2f>& across) {
  // The crossings must be chained in already: a stretch then has none between its ends, and its
  // midpoint speaks for the whole of it.
  for (const Node& node : list)
    if (where(across, vec_mul(vec_add(node.vertex, nextNode(list, node).vertex), 0.5)) == Where::Inside) return true;
  return false;
}

// A touch point that ends up inside a straight stretch of a ring is no
// corner of the union.
void dropStraightTouchPoints(Polygon& ring, std::vector<bool>& touch) {
  for (std::size_t i = 0; i < ring.vertexs.size() && ring.vertexs.size() > 3;) {
    const std::size_t n = ring.vertexs.size();
    const Vector2f& before = ring.vertexs[(i + n - 1) % n];
    const Vector2f& after = ring.vertexs[(i + 1) % n];
    if (touch[i] && line_classify_point({before, after}, ring.vertexs[i]).pos == ONLINE) {
      ring.vertexs.erase(ring.vertexs.begin() + static_cast<std::ptrdiff_t>(i));
      touch.erase(touch.begin() + static_cast<std::ptrdiff_t>(i));
      // A removal gives the remaining corners new neighbours, so the scan starts over.
      i = 0;
    } else {
      ++i;
    }
  }
}

}  // namespace

// Edges are tried in ring order, so the point need not be the crossing nearest to line.a. An edge
// lying along the segment is not reported.
std::optional<Vector2f> polygon_intersect_line(const Polygon& polygon, const Line2D& line) {
  for (std::size_t i = 0; i < polygon.vertexs.size(); ++i) {
    const LineCrossing c = line_intersection(ringEdge(polygon.vertexs, i), line);
    if (c.pos == SEGMENTS_INTERSECT) return c.point;
  }
  return std::nullopt;
}

int polygon_vertex_index(const NodeList& list, const Vector2f& point) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (vec_equal(list[i].vertex, point)) return static_cast<int>(i + 1);
  return -1;
}

int polygon_intersect_point(NodeList& main, NodeList& other) {
  // The edges come from copies of the starting vertices, because crossingNode appends to both
  // lists and rechains them while the loops run.
  std::vector<Vector2f> mainRing, otherRing;
  for (const Node& n : main) mainRing.push_back(n.vertex);
  for (const Node& n : other) otherRing.push_back(n.vertex);
  int count = 0;
  for (std::size_t i = 0; i < mainRing.size(); ++i) {
    const Line2D mainEdge = ringEdge(mainRing, i);
    for (std::size_t j = 0; j < otherRing.size(); ++j) {
      const Line2D otherEdge = ringEdge(otherRing, j);
      const LineCrossing c = line_intersection(mainEdge, otherEdge);
      if (c.pos != SEGMENTS_INTERSECT) continue;
      // Pairs of edges are counted, not places: a crossing through a vertex can count more than
      // once.
      ++count;
      const int m = crossingNode(main, mainRing.size(), i, c.point, true);
      const int o = crossingNode(other, otherRing.size(), j, c.point, false);
      main[static_cast<std::size_t>(m)].other = o;
      other[static_cast<std::size_t>(o)].other = m;
      // With both polygons clockwise, an edge of the other that ends on the right enters main, and
      // main leaves the other there. Main edge (0,0)-(0,10) and other edge (-5,5)-(5,5) give the
      // value 50, RIGHT, so both twins are marked isOut.
      if (line_classify_point(mainEdge, otherEdge.b).pos == RIGHT) {
        main[static_cast<std::size_t>(m)].isOut = true;
        other[static_cast<std::size_t>(o)].isOut = true;
      }
    }
  }
  return count;
}

std::vector<Polygon> polygon_link(NodeList& main, NodeList& other) {
  std::vector<Polygon> rings;
  // A ring passes each node once; a walk longer than both lists is caught in
  // a loop that never comes back to its start (degenerate input).
  const std::size_t limit = main.size() + other.size();
  const std::vector<Vector2f> mainRing = chainRing(main);
  const std::vector<Vector2f> otherRing = chainRing(other);
  for (std::size_t start = 0; start < main.size(); ++start) {
    // Each ring starts at a crossing that no earlier ring has passed. More than one ring arises
    // when the two polygons enclose a hole.
    if (!main[start].isIntersect || main[start].isVisited) continue;
    Polygon ring;
    std::vector<bool> touch;
    bool onMain = true;
    std::size_t at = start;
    for (;;) {
      if (ring.vertexs.size() >= limit) return {};
      Node* node = onMain ? &main[at] : &other[at];
      node->isVisited = true;
      if (node->isIntersect && node->other >= 0) {
        NodeList& twinList = onMain ? other : main;
        Node& twin = twinList[static_cast<std::size_t>(node->other)];
        // Starts are looked for on main only, so a crossing passed while walking the other list
        // must be marked on main as well.
        twin.isVisited = true;
        bool toTwin = node->isMain != node->isOut;  // an entry on main, an exit on other
        const bool touching = node->isVertex || twin.isVertex;
        if (touching) {
          // The entry and exit marks hold for proper crossings only: at a
          // touch point follow the boundary that goes on outside the other.
          const NodeList& own = onMain ? main : other;
          toTwin = !leavesOutside(own, *node, onMain ? otherRing : mainRing) &&
                   leavesOutside(twinList, twin, onMain ? mainRing : otherRing);
        }
        touch.push_back(touching);
        if (toTwin) {
          at = static_cast<std::size_t>(node->other);
          onMain = !onMain;
          node = &twin;
        }
      } else {
        touch.push_back(false);
      }
      ring.vertexs.push_back(node->vertex);
      at = node->next < 0 ? 0 : static_cast<std::size_t>(node->next);
      const Node& next = onMain ? main[at] : other[at];
      // Closing is tested by place and not by list position, since the walk can come back to its
      // start on either list.
      if (vec_equal(next.vertex, ring.vertexs.front())) break;
    }
    dropStraightTouchPoints(ring, touch);
    rings.push_back(std::move(ring));
  }
  return rings;
}

std::vector<Polygon> polygon_union(const Polygon& main, const Polygon& other) {
  if (main.vertexs.empty() || other.vertexs.empty()) return {};
  if (!polygon_rect(main).intersects(polygon_rect(other))) return {};
  NodeList mainList = nodeList(main, true);
  NodeList otherList = nodeList(other, false);
  // A polygon lying wholly inside the other has no crossing either, so the result is empty and
  // polygon_union_all keeps both.
  if (polygon_intersect_point(mainList, otherList) == 0) return {};
  if (!overlaps(mainList, chainRing(otherList)) && !overlaps(otherList, chainRing(mainList))) return {};
  return polygon_link(mainList, otherList);
}

void polygon_union_all(std::vector<Polygon>& polygons) {
  // Every sound merge takes one clockwise polygon away, so merges beyond the
  // list's first length come from degenerate rings that keep crossing.
  std::size_t merges = polygons.size();
  bool merged = true;
  while (merged && merges > 0) {
    merged = false;
    for (std::size_t n = 0; n < polygons.size() && !merged; ++n) {
      for (std::size_t m = 0; m < polygons.size() && !merged; ++m) {
        // Counterclockwise rings, such as the holes a merge leaves, take no part and stay in the
        // list.
        if (n == m || !polygon_is_clockwise(polygons[n]) || !polygon_is_clockwise(polygons[m])) continue;
        std::vector<Polygon> rings = polygon_union(polygons[n], polygons[m]);
        if (rings.empty()) continue;
        // The higher position goes first: with n = 0 and m = 2, removing 0 first would shift the
        // other polygon to 1.
        polygons.erase(polygons.begin() + static_cast<std::ptrdiff_t>(std::max(n, m)));
        polygons.erase(polygons.begin() + static_cast<std::ptrdiff_t>(std::min(n, m)));
        for (Polygon& ring : rings) polygons.push_back(std::move(ring));
        merged = true;
        --merges;
      }
    }
  }
}

}  // namespace ShapeLib
}  // namespace worldmap
