/*
 * Grows triangles from one outer edge: an edge comes off a stack, gets its third corner from the
 * visible vertices on its right, and its two new sides go on the stack unless they are constraints
 * or already wait there. Vertex order, edge order and last-in-first-out together fix the order of
 * the output, which the tests compare item by item. The geometric helpers are the library's own,
 * so a change to them moves both results.
 */
#pragma once
// The triangulation done the plain way, for the tests and the benchmark to
// hold the indexed one against: every Delaunay-point search tests every
// vertex, every sight line every constraint edge, and the edge stack is
// searched from its bottom. Same stops as the library: no circle keeps p3,
// an outer ring under 3 vertices gives nothing, a runaway gives nothing.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/models/worldmap/navmesh/delaunay.hpp"
#include "app/models/worldmap/navmesh/shapelib.hpp"

namespace testsupport {

// One line of corners a triangle, for failure messages.
inline std::string trianglesText(const std::vector<worldmap::Triangle>& triangles) {
  // Six decimals are printed, so corners that differ by 1e-9 look alike in a message.
  std::string s;
  for (const worldmap::Triangle& t : triangles) {
    for (const worldmap::Vector2f& p : t.p) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    s += "\n";
  }
  return s;
}

class DelaunayReference {
 public:
  using Vector2f = worldmap::Vector2f;
  using Line2D = worldmap::Line2D;

  static std::vector<worldmap::Triangle> create(const std::vector<worldmap::Polygon>& polygons) {
    DelaunayReference d;
    for (const worldmap::Polygon& p : polygons) {
      worldmap::Delaunay::putVertex(d.vertices_, p.vertexs);
      worldmap::Delaunay::putEdge(d.edges_, p.vertexs);
    }
    const int outer = polygons.empty() ? 0 : static_cast<int>(polygons.front().vertexs.size());
    std::vector<worldmap::Triangle> output;
    // Must come before the start edge is chosen: a ring of two corners adds no edges, so the first
    // edges would belong to a hole or not exist.
    if (outer < 3) return output;
    std::vector<Line2D> stack{d.initOutEdge(outer)};
    while (!stack.empty()) {
      const Line2D e = stack.back();
      stack.pop_back();
      const std::optional<Vector2f> p3 = d.findDT(e);
      if (!p3) continue;
      output.push_back({{e.a, e.b, *p3}});
      // A triangulated plane region has fewer than two triangles a vertex, so passing that means
      // the edges never close. Everything found is dropped.
      if (output.size() > d.vertices_.size() * 2) return {};
      // Both sides are directed so that the new triangle lies on their left and unexplored ground
      // on their right. The second is pushed last and searched first.
      for (const Line2D& next : {Line2D{e.a, *p3}, Line2D{*p3, e.b}}) {
        if (worldmap::Delaunay::indexOfVector(next, d.edges_) != -1) continue;
        const int at = worldmap::Delaunay::indexOfVector(next, stack);
        // The position counts from one, hence at - 1. A side already waiting now has triangles on
        // both sides and needs no search.
        if (at != -1)
          stack.erase(stack.begin() + (at - 1));
        else
          stack.push_back(next);
      }
    }
    return output;
  }

 private:
  // Refuses an edge when another vertex lies anywhere on its line, even beyond its ends. The
  // ring's last edge is returned untested.
  Line2D initOutEdge(int outer) const {
    for (int k = 0; k + 1 < outer; ++k) {
      const Line2D& line = edges_[static_cast<std::size_t>(k)];
      bool rejected = false;
      for (const Vector2f& v : vertices_)
        if (!vec_equal(v, line.a) && !vec_equal(v, line.b) &&
            line_classify_point(line, v, worldmap::Delaunay::EPSILON).pos == worldmap::ONLINE)
          rejected = true;
      if (!rejected) return line;
    }
    return edges_[static_cast<std::size_t>(outer - 1)];
  }

  // A crossing at either end of the sight line does not block it, so a corner stays visible
  // despite its own edges.
  bool isVisibleIn2Point(const Vector2f& a, const Vector2f& b) const {
    for (const Line2D& edge : edges_) {
      const worldmap::LineCrossing c = worldmap::ShapeLib::line_intersection({a, b}, edge);
      if (c.pos == worldmap::SEGMENTS_INTERSECT && !vec_equal(c.point, a) && !vec_equal(c.point, b)) return false;
    }
    return true;
  }

  bool isVisiblePointOfLine(const Vector2f& p, const Line2D& e) const {
    if (vec_equal(p, e.a) || vec_equal(p, e.b)) return false;
    if (line_classify_point(e, p, worldmap::Delaunay::EPSILON).pos != worldmap::RIGHT) return false;
    return isVisibleIn2Point(e.a, p) && isVisibleIn2Point(e.b, p);
  }

  std::optional<Vector2f> findDT(const Line2D& e) const {
    std::vector<Vector2f> candidates;
    for (const Vector2f& v : vertices_)
      if (isVisiblePointOfLine(v, e)) candidates.push_back(v);
    if (candidates.empty()) return std::nullopt;
    Vector2f p3 = candidates.front();
    // Each replacement has a strictly larger angle, so the loop ends and ties keep the earlier
    // choice. The search restarts because circle and angle belong to the old p3.
    for (bool replaced = true; replaced;) {
      replaced = false;
      const std::optional<worldmap::Circle> circle = worldmap::Delaunay::circumCircle(e.a, e.b, p3);
      if (!circle) break;
      const worldmap::Rect square = worldmap::Delaunay::circleBounds(*circle);
      const double angle = std::abs(worldmap::Delaunay::lineAngle(e.a, p3, e.b));
      for (const Vector2f& c : candidates) {
        if (vec_equal(c, e.a) || vec_equal(c, e.b) || vec_equal(c, p3)) continue;
        // The square is more than a shortcut: rounding can leave out a point at the circle's edge,
        // which changes the choice.
        if (square.containsPoint(c) && std::abs(worldmap::Delaunay::lineAngle(e.a, c, e.b)) > angle) {
          p3 = c;
          replaced = true;
          break;
        }
      }
    }
    return p3;
  }

  static bool vec_equal(const Vector2f& p, const Vector2f& q) { return worldmap::ShapeLib::vec_equal(p, q); }
  static worldmap::PointSide line_classify_point(const Line2D& l, const Vector2f& p, double eps) {
    return worldmap::ShapeLib::line_classify_point(l, p, eps);
  }

  // Input order, outer ring first; it settles ties.
  std::vector<Vector2f> vertices_;
  std::vector<Line2D> edges_;
};

}  // namespace testsupport
