// The triangulation's steps, with grids that hand each step only the
// vertices and constraint edges that can change its answer.

#include "app/models/worldmap/navmesh/delaunay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

#include "app/models/worldmap/navmesh/triangle_mesh.hpp"
#include "core/log.hpp"

namespace worldmap {
namespace Delaunay {
namespace {

const core::LogDomain kLog("worldmap");

using ShapeLib::line_classify_point;
using ShapeLib::line_equal;
using ShapeLib::line_intersection;
using ShapeLib::vec_equal;

// The position of the starting edge among the constraint edges: the first
// outer edge whose line holds no other vertex, else the last outer one.
std::size_t startEdge(const std::vector<Vector2f>& vertices, const std::vector<Line2D>& lines, int outerCount) {
  auto rejected = [&](const Line2D& line) {
    for (const Vector2f& v : vertices)
      if (!vec_equal(v, line.a) && !vec_equal(v, line.b) && line_classify_point(line, v, EPSILON).pos == ONLINE)
        return true;
    return false;
  };
  std::size_t chosen = static_cast<std::size_t>(outerCount - 1);
  for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(outerCount); ++k) {
    const Line2D& line = lines[k];
    kLog.debug("test initEdge(%.1f, %.1f)-(%.1f, %.1f)", line.a.x, line.a.y, line.b.x, line.b.y);
    if (!rejected(line)) {
      chosen = k;
      break;
    }
  }
  const Line2D& line = lines[chosen];
  kLog.debug("return initEdge(%.1f, %.1f)-(%.1f, %.1f)", line.a.x, line.a.y, line.b.x, line.b.y);
  return chosen;
}

// The vertex list and the constraint edges, as lines and as pairs of
// positions in the vertex list.
template <class Edge>
void listPolygons(const std::vector<Polygon>& polygons, std::vector<Vector2f>& vertices, std::vector<Line2D>& lines,
                  std::vector<Edge>& edges) {
  for (const Polygon& polygon : polygons) {
    const int first = static_cast<int>(vertices.size());
    putVertex(vertices, polygon.vertexs);
    putEdge(lines, polygon.vertexs);
    const int count = static_cast<int>(polygon.vertexs.size());
    if (count >= 3)
      for (int i = 0; i < count; ++i) edges.push_back({first + i, first + (i + 1) % count});
  }
}

}  // namespace

void putVertex(std::vector<Vector2f>& dest, const std::vector<Vector2f>& points) {
  dest.insert(dest.end(), points.begin(), points.end());
}

void putEdge(std::vector<Line2D>& dest, const std::vector<Vector2f>& points) {
  if (points.size() < 3) return;
  for (std::size_t i = 0; i < points.size(); ++i) dest.push_back({points[i], points[(i + 1) % points.size()]});
}

int indexOfVector(const Line2D& line, const std::vector<Line2D>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (line_equal(line, lines[i])) return static_cast<int>(i + 1);
  return -1;
}

double lineAngle(const Vector2f& s, const Vector2f& o, const Vector2f& e) {
  const double ux = s.x - o.x, uy = s.y - o.y;
  const double wx = e.x - o.x, wy = e.y - o.y;
  const double cosine = (ux * wx + uy * wy) / std::sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy));
  if (cosine >= 1) return 0;
  if (cosine <= -1) return -std::numbers::pi;
  const double angle = std::acos(cosine);
  return ux * wy - uy * wx > 0 ? angle : -angle;
}

Rect circleBounds(const Circle& circle) {
  return {circle.center.x - circle.r, circle.center.y - circle.r, circle.r * 2, circle.r * 2};
}

std::optional<Circle> circumCircle(const Vector2f& p1, const Vector2f& p2, const Vector2f& p3) {
  if (std::abs(p1.y - p2.y) < EPSILON && std::abs(p2.y - p3.y) < EPSILON) {
    kLog.debug("CircumCircle: Points are coincident.");
    return std::nullopt;
  }
  const double m1 = -(p2.x - p1.x) / (p2.y - p1.y);
  const double m2 = -(p3.x - p2.x) / (p3.y - p2.y);
  const double mx1 = (p1.x + p2.x) / 2, my1 = (p1.y + p2.y) / 2;
  const double mx2 = (p2.x + p3.x) / 2, my2 = (p2.y + p3.y) / 2;
  double xc, yc;
  if (std::abs(p2.y - p1.y) < EPSILON) {
    xc = (p1.x + p2.x) / 2;
    yc = m2 * (xc - mx2) + my2;
  } else if (std::abs(p3.y - p2.y) < EPSILON) {
    xc = (p2.x + p3.x) / 2;
    yc = m1 * (xc - mx1) + my1;
  } else {
    xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
    yc = m1 * (xc - mx1) + my1;
  }
  const Vector2f center{xc, yc};
  return Circle{center, ShapeLib::vec_distance(p2, center)};
}

std::vector<Triangle> create(const std::vector<Polygon>& polygons) {
  if (std::optional<std::vector<Triangle>> found = createOnMesh(polygons)) return *std::move(found);
  kLog.debug("Delaunay: triangulated step by step");
  return Triangulation(polygons).run();
}

// ---- The mesh route ----

namespace {

// Twice the squared least height of each vertex's triangles, by vertex.
// The squared least height of one live finite triangle, taken into
// the least of each of its corners.
void takeHeights(const TriangleMesh& mesh, int t, const std::vector<Vector2f>& vertices, std::vector<double>& least) {
  const auto& v = mesh.triangles()[static_cast<std::size_t>(t)].v;
  const Vector2f& p = vertices[static_cast<std::size_t>(v[0])];
  const Vector2f& q = vertices[static_cast<std::size_t>(v[1])];
  const Vector2f& r = vertices[static_cast<std::size_t>(v[2])];
  const double area2 = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  auto square = [](const Vector2f& u, const Vector2f& w) {
    return (u.x - w.x) * (u.x - w.x) + (u.y - w.y) * (u.y - w.y);
  };
  const double longest = std::max({square(p, q), square(q, r), square(r, p)});
  const double height2 = area2 * area2 / longest;
  for (int c : v) least[static_cast<std::size_t>(c)] = std::min(least[static_cast<std::size_t>(c)], height2);
}

// In-circle value of d against the counter-clockwise a, b, c over the sum of
// its terms' sizes: near 0 for four points near one circle.
double relativeIncircle(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d) {
  const double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y, cdx = c.x - d.x, cdy = c.y - d.y;
  const double alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy, clift = cdx * cdx + cdy * cdy;
  const double det =
      alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) + clift * (adx * bdy - bdx * ady);
  const double size = (std::abs(bdx * cdy) + std::abs(cdx * bdy)) * alift +
                      (std::abs(cdx * ady) + std::abs(adx * cdy)) * blift +
                      (std::abs(adx * bdy) + std::abs(bdx * ady)) * clift;
  return size > 0 ? det / size : 0;
}

template <class Entries, class Ends>
void logStack(const Entries& entries, Ends&& ends) {
  std::string lines = "lines:";
  for (const auto& entry : entries) {
    if (!entry.alive) continue;
    const auto [u, w] = ends(entry);
    char buf[96];
    std::snprintf(buf, sizeof buf, " (%.1f, %.1f)-(%.1f, %.1f)", u.x, u.y, w.x, w.y);
    lines += buf;
  }
  kLog.debug("%s", lines.c_str());
}

}  // namespace

// The scan's steps replayed on the constrained Delaunay mesh: an edge's
// Delaunay point is the apex of the mesh triangle on its right. Where
// rounding, a tie between points on one circle or the tolerance could make
// the scan choose otherwise, the scan's own search answers; when it differs
// from the mesh, or the input is one the mesh does not take, there is no
// result and the step-by-step route runs.
std::optional<std::vector<Triangle>> createOnMesh(const std::vector<Polygon>& polygons) {
  std::vector<Vector2f> vertices;
  std::vector<Line2D> lines;
  std::vector<std::pair<int, int>> edges;
  listPolygons(polygons, vertices, lines, edges);
  const int outerCount = polygons.empty() ? 0 : static_cast<int>(polygons.front().vertexs.size());
  if (outerCount < 3) return std::vector<Triangle>{};
  double largest = 0;
  for (const Vector2f& v : vertices) largest = std::max({largest, std::abs(v.x), std::abs(v.y)});
  // What rounding can add to a side value; past a fraction of the
  // tolerance the scan's side tests stop telling the true sides.
  const double rounding = 3e-15 * largest * largest;
  if (!(rounding < EPSILON / 2)) return std::nullopt;
  TriangleMesh mesh;
  if (!mesh.build(vertices, edges)) return std::nullopt;
  // Two vertices within the tolerance make the scan's tests tolerant of
  // identity too; the closest pair is always a mesh edge.
  if (mesh.shortestEdge() < 1.5 * EPSILON) return std::nullopt;

  // By vertex, the squared least height of its triangles: how near another
  // vertex or edge can come.
  std::vector<double> heights(vertices.size(), std::numeric_limits<double>::infinity());
  for (std::size_t t = 0; t < mesh.triangles().size(); ++t)
    if (mesh.alive(static_cast<int>(t)) && !mesh.isGhost(static_cast<int>(t)))
      takeHeights(mesh, static_cast<int>(t), vertices, heights);
  const double safe = 100 * (EPSILON + rounding);
  const double safe2 = safe * safe;
  auto at = [&](int v) -> const Vector2f& { return vertices[static_cast<std::size_t>(v)]; };
  auto tri = [&](int t) -> const TriangleMesh::Tri& { return mesh.triangles()[static_cast<std::size_t>(t)]; };
  // Vertices by height, for candidates level with a flat edge's end.
  constexpr double kSteep = 1e-4;
  // Four points nearer one circle than this, relative to their spread, tie.
  constexpr double kNearTie = 1e-7;
  std::vector<std::pair<double, int>> byHeight(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) byHeight[i] = {vertices[i].y, static_cast<int>(i)};
  std::sort(byHeight.begin(), byHeight.end());
  const double level = std::max(EPSILON, kSteep * 2 * largest);
  auto candidateNearHeight = [&](const Vector2f& pa, const Vector2f& pb) {
    for (auto it = std::lower_bound(byHeight.begin(), byHeight.end(), std::pair{pb.y - level, -1});
         it != byHeight.end() && it->first <= pb.y + level; ++it)
      if (line_classify_point({pa, pb}, vertices[static_cast<std::size_t>(it->second)], EPSILON).pos == RIGHT)
        return true;
    return false;
  };
  // Whether the scan could choose other than the apex t for a→b.
  auto uncertain = [&](int a, int b, TriangleMesh::HalfEdge right) {
    const int t = tri(right.t).v[static_cast<std::size_t>(right.k)];
    const Vector2f &pa = at(a), &pb = at(b), &pt = at(t);
    if (line_classify_point({pa, pb}, pt, EPSILON).pos != RIGHT) return true;
    // The circle's centre comes from the slopes of the sides: a steep one
    // puts the square that filters candidates off by more than near ties
    // can bear, and a flat edge with a candidate at b's height gives none.
    if (std::abs(pa.y - pb.y) < EPSILON) {
      if (candidateNearHeight(pa, pb)) return true;
    } else if (std::abs(pa.y - pb.y) < kSteep * std::abs(pa.x - pb.x)) {
      return true;
    }
    const double hA = heights[static_cast<std::size_t>(a)], hB = heights[static_cast<std::size_t>(b)],
                 hT = heights[static_cast<std::size_t>(t)];
    if (hA * hT <= safe2 || hB * hT <= safe2) return true;
    const double angle = std::abs(lineAngle(pa, pt, pb));
    if (angle < 1e-7 || angle > std::numbers::pi - 1e-7) return true;
    for (int k = 0; k < 3; ++k) {
      if (k == right.k || tri(right.t).fixed[static_cast<std::size_t>(k)]) continue;
      const TriangleMesh::HalfEdge across = mesh.twin({right.t, k});
      if (mesh.isGhost(across.t)) continue;
      const Vector2f& px = at(tri(across.t).v[static_cast<std::size_t>(across.k)]);
      if (relativeIncircle(pb, pa, pt, px) > -kNearTie) return true;
      if (line_classify_point({pa, pb}, px, EPSILON).pos == RIGHT && std::abs(lineAngle(pa, px, pb)) > angle - 1e-6)
        return true;
    }
    return false;
  };

  std::vector<bool> emitted(mesh.triangles().size(), false);
  // Flips the unfinished triangles so that a, b and w make one, as the scan
  // chose among points on one circle. Only while every flipped edge stays
  // Delaunay up to a near tie: then the checks above still find every
  // place the scan could choose otherwise.
  auto reshape = [&](int a, int b, int w) {
    std::vector<std::pair<int, int>> made;
    if (!mesh.forceEdge(a, w, &emitted, made) || !mesh.forceEdge(w, b, &emitted, made)) return false;
    for (const auto& [x, y] : made) {
      const TriangleMesh::HalfEdge h = mesh.find(x, y);
      if (h.t < 0) continue;  // flipped again on the way to w-b
      const TriangleMesh::HalfEdge back = mesh.twin(h);
      for (int t : {h.t, back.t})
        if (!mesh.isGhost(t)) takeHeights(mesh, t, vertices, heights);
      if (mesh.isGhost(h.t) || mesh.isGhost(back.t) || tri(h.t).fixed[static_cast<std::size_t>(h.k)]) continue;
      const int p = tri(h.t).v[static_cast<std::size_t>(h.k)], q = tri(back.t).v[static_cast<std::size_t>(back.k)];
      if (relativeIncircle(at(p), at(x), at(y), at(q)) > kNearTie) return false;
    }
    return true;
  };

  struct Entry {
    int a, b;
    TriangleMesh::HalfEdge side;  // in the triangle that made it; none for the start
    bool alive;
  };
  const bool debug = kLog.enabled(core::LogLevel::Debug);
  const std::pair<int, int> start = edges[startEdge(vertices, lines, outerCount)];
  std::vector<Entry> stack{{start.first, start.second, {}, true}};
  std::vector<std::size_t> waiting(mesh.triangles().size() * 3, 0);  // by half-edge: its entry + 1
  std::optional<Triangulation> scan;
  std::vector<Triangle> output;
  for (;;) {
    while (!stack.empty() && !stack.back().alive) stack.pop_back();
    if (stack.empty()) break;
    const Entry e = stack.back();
    stack.pop_back();
    if (e.side.t >= 0) waiting[static_cast<std::size_t>(e.side.t * 3 + e.side.k)] = 0;
    if (debug) kLog.debug("edge (%.1f, %.1f)-(%.1f, %.1f)", at(e.a).x, at(e.a).y, at(e.b).x, at(e.b).y);
    TriangleMesh::HalfEdge right = e.side.t >= 0 ? mesh.twin(e.side) : mesh.find(e.b, e.a);
    if (right.t < 0) return std::nullopt;
    if (mesh.isGhost(right.t)) continue;  // the hull: nothing right of it
    if (emitted[static_cast<std::size_t>(right.t)]) return std::nullopt;
    int p3 = tri(right.t).v[static_cast<std::size_t>(right.k)];
    if (uncertain(e.a, e.b, right)) {
      if (!scan) scan.emplace(polygons);
      const int chosen = scan->findDT({e.a, e.b});
      if (chosen != p3) {
        if (chosen < 0 || !reshape(e.a, e.b, chosen)) return std::nullopt;
        right = mesh.find(e.b, e.a);
        p3 = tri(right.t).v[static_cast<std::size_t>(right.k)];
        if (p3 != chosen) return std::nullopt;
      }
    }
    if (debug) kLog.debug("findDT p3(%.1f, %.1f)", at(p3).x, at(p3).y);
    output.push_back({{at(e.a), at(e.b), at(p3)}});
    emitted[static_cast<std::size_t>(right.t)] = true;
    // right holds b→a, a→p3 and p3→b: the new edges, finished triangle on their left.
    for (const int k : {TriangleMesh::next(right.k), TriangleMesh::prev(right.k)}) {
      const TriangleMesh::Tri& r = tri(right.t);
      if (r.fixed[static_cast<std::size_t>(k)]) continue;
      const TriangleMesh::HalfEdge other = mesh.twin({right.t, k});
      std::size_t& there = waiting[static_cast<std::size_t>(other.t * 3 + other.k)];
      if (there != 0) {
        stack[there - 1].alive = false;
        there = 0;
        continue;
      }
      stack.push_back({r.v[static_cast<std::size_t>(TriangleMesh::next(k))],
                       r.v[static_cast<std::size_t>(TriangleMesh::prev(k))],
                       {right.t, k},
                       true});
      waiting[static_cast<std::size_t>(right.t * 3 + k)] = stack.size();
    }
    if (debug) logStack(stack, [&](const Entry& entry) { return std::pair{at(entry.a), at(entry.b)}; });
  }
  return output;
}

// ---- Grids ----

int Triangulation::Grid::column(double x) const {
  const double v = (x - x0) / cell;
  if (!(v >= 0)) return 0;  // NaN too
  if (v >= cols) return cols - 1;
  return static_cast<int>(v);
}

int Triangulation::Grid::row(double y) const {
  const double v = (y - y0) / cell;
  if (!(v >= 0)) return 0;
  if (v >= rows) return rows - 1;
  return static_cast<int>(v);
}

// The cells of the segment's strip, margin wide on every side, column by
// column from a toward b: both the edges' cells and a sight line's come from
// here, so a sight line meets every edge it can cross in a shared cell, and
// an edge that blocks near a is met first. fn returns false to stop.
template <class F>
void Triangulation::corridor(const Vector2f& a, const Vector2f& b, F&& fn) const {
  const double xlo = std::min(a.x, b.x) - margin_, xhi = std::max(a.x, b.x) + margin_;
  const double dx = b.x - a.x;
  const int ca = grid_.column(a.x < b.x ? xlo : xhi), cb = grid_.column(a.x < b.x ? xhi : xlo);
  const int step = ca <= cb ? 1 : -1;
  const bool up = a.y <= b.y;
  for (int col = ca;; col += step) {
    double ylo, yhi;
    if (dx == 0 || ca == cb) {
      ylo = std::min(a.y, b.y);
      yhi = std::max(a.y, b.y);
    } else {
      const double from = std::max(xlo, grid_.x0 + col * grid_.cell - margin_);
      const double to = std::min(xhi, grid_.x0 + (col + 1) * grid_.cell + margin_);
      const double t0 = std::clamp((from - a.x) / dx, 0.0, 1.0);
      const double t1 = std::clamp((to - a.x) / dx, 0.0, 1.0);
      const double y0 = a.y + t0 * (b.y - a.y), y1 = a.y + t1 * (b.y - a.y);
      ylo = std::min(y0, y1);
      yhi = std::max(y0, y1);
    }
    const int r0 = grid_.row(ylo - margin_), r1 = grid_.row(yhi + margin_);
    for (int i = 0; i <= r1 - r0; ++i) {
      const int r = up ? r0 + i : r1 - i;
      if (!fn(static_cast<std::size_t>(r) * static_cast<std::size_t>(grid_.cols) + static_cast<std::size_t>(col)))
        return;
    }
    if (col == cb) return;
  }
}

std::uint64_t Triangulation::key(int a, int b) {
  const auto lo = static_cast<std::uint64_t>(std::min(a, b)), hi = static_cast<std::uint64_t>(std::max(a, b));
  return lo << 32 | hi;
}

Triangulation::Triangulation(const std::vector<Polygon>& polygons) {
  listPolygons(polygons, vertices_, constraintLines_, constraintEdges_);
  if (!polygons.empty()) outerCount_ = static_cast<int>(polygons.front().vertexs.size());
  for (const Polygon& polygon : polygons) {
    if (polygon.vertexs.empty()) continue;
    Span span{spans_.empty() ? 0 : spans_.back().end, 0, 0, 0, 0, 0};
    span.end = span.first + static_cast<int>(polygon.vertexs.size());
    const Rect box = ShapeLib::polygon_rect(polygon);
    span.minX = box.x;
    span.minY = box.y;
    span.maxX = box.x + box.width;
    span.maxY = box.y + box.height;
    spans_.push_back(span);
  }

  // One grid for both: about one vertex a cell.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const Vector2f& p = vertices_[i];
    minX = i == 0 ? p.x : std::min(minX, p.x);
    maxX = i == 0 ? p.x : std::max(maxX, p.x);
    minY = i == 0 ? p.y : std::min(minY, p.y);
    maxY = i == 0 ? p.y : std::max(maxY, p.y);
  }
  const double width = maxX - minX, height = maxY - minY;
  const double n = std::max<double>(1, static_cast<double>(vertices_.size()));
  double cell = std::sqrt(width * height / n);
  if (!(cell > 0)) cell = std::max(width, height) / n;
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
  grid_.x0 = std::isfinite(minX) ? minX : 0;
  grid_.y0 = std::isfinite(minY) ? minY : 0;
  grid_.cell = cell;
  // A side that is no number (a coordinate that is none) gets one cell.
  auto cellsAlong = [&](double extent) {
    const double c = extent / cell;
    return static_cast<int>(c >= 0 ? std::min(c, 2048.0) : 0) + 1;
  };
  grid_.cols = cellsAlong(width);
  grid_.rows = cellsAlong(height);
  margin_ = cell / 4;
  const std::size_t cells = static_cast<std::size_t>(grid_.cols) * static_cast<std::size_t>(grid_.rows);
  vertexCells_.resize(cells);
  edgeCells_.resize(cells);
  for (std::size_t i = 0; i < vertices_.size(); ++i)
    vertexCells_[static_cast<std::size_t>(grid_.row(vertices_[i].y)) * static_cast<std::size_t>(grid_.cols) +
                 static_cast<std::size_t>(grid_.column(vertices_[i].x))]
        .push_back(static_cast<int>(i));
  for (std::size_t e = 0; e < constraintLines_.size(); ++e)
    corridor(constraintLines_[e].a, constraintLines_[e].b, [&](std::size_t c) {
      edgeCells_[c].push_back(static_cast<int>(e));
      return true;
    });

  for (std::size_t i = 0; i < vertices_.size() && positionsAreKeys_; ++i) {
    const Vector2f& p = vertices_[i];
    for (int col = grid_.column(p.x - EPSILON); col <= grid_.column(p.x + EPSILON) && positionsAreKeys_; ++col)
      for (int r = grid_.row(p.y - EPSILON); r <= grid_.row(p.y + EPSILON) && positionsAreKeys_; ++r)
        for (int j : vertexCells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid_.cols) + col])
          if (static_cast<std::size_t>(j) != i && vec_equal(p, vertices_[static_cast<std::size_t>(j)]))
            positionsAreKeys_ = false;
  }
  for (const Edge& e : constraintEdges_) constraintKeys_[key(e.a, e.b)] = true;

  visibleStamp_.assign(vertices_.size(), 0);
  visible_.assign(vertices_.size(), false);
  edgeStamp_.assign(constraintLines_.size(), 0);
}

// ---- Steps ----

std::optional<Triangulation::Edge> Triangulation::getInitOutEdge() const {
  if (outerCount_ < 3) return std::nullopt;
  return constraintEdges_[startEdge(vertices_, constraintLines_, outerCount_)];
}

bool Triangulation::isVisibleIn2Point(const Vector2f& a, const Vector2f& b) {
  Blockers none;
  none.fill(-1);
  return clearSight(a, b, none);
}

bool Triangulation::clearSight(const Vector2f& a, const Vector2f& b, Blockers& blockers) {
  if (++query_ == 0) {
    std::fill(edgeStamp_.begin(), edgeStamp_.end(), 0);
    query_ = 1;
  }
  auto blocks = [&](int e) {
    const LineCrossing cross = line_intersection({a, b}, constraintLines_[static_cast<std::size_t>(e)]);
    return cross.pos == SEGMENTS_INTERSECT && !vec_equal(cross.point, a) && !vec_equal(cross.point, b);
  };
  // Any one blocking edge answers; the few that blocked the last sight lines
  // from this end often block the next one too.
  for (std::size_t i = 0; i < blockers.size(); ++i) {
    const int e = blockers[i];
    if (e < 0) break;
    if (blocks(e)) {
      std::rotate(blockers.begin(), blockers.begin() + static_cast<std::ptrdiff_t>(i),
                  blockers.begin() + static_cast<std::ptrdiff_t>(i + 1));
      return false;
    }
  }
  int blocker = -1;
  corridor(a, b, [&](std::size_t c) {
    for (int e : edgeCells_[c]) {
      auto& stamp = edgeStamp_[static_cast<std::size_t>(e)];
      if (stamp == query_) continue;
      stamp = query_;
      if (blocks(e)) {
        blocker = e;
        return false;
      }
    }
    return true;
  });
  if (blocker < 0) return true;
  std::rotate(blockers.begin(), blockers.end() - 1, blockers.end());
  blockers[0] = blocker;
  return false;
}

bool Triangulation::isVisiblePointOfLine(int p, Edge edge) {
  const auto at = static_cast<std::size_t>(p);
  if (visibleStamp_[at] == call_) return visible_[at];
  const Vector2f& v = vertices_[at];
  const Vector2f& a = vertices_[static_cast<std::size_t>(edge.a)];
  const Vector2f& b = vertices_[static_cast<std::size_t>(edge.b)];
  const bool visible = !vec_equal(v, a) && !vec_equal(v, b) && line_classify_point({a, b}, v, EPSILON).pos == RIGHT &&
                       sight(rowFor(edge.a), p) && sight(rowFor(edge.b), p);
  visibleStamp_[at] = call_;
  visible_[at] = visible;
  return visible;
}

// Consecutive edges share an end, so the sight lines from the last few ends
// are kept by vertex.
Triangulation::SightRow& Triangulation::rowOf(int from) {
  for (SightRow& r : sightRows_)
    if (r.from == from) {
      r.used = ++sightUse_;
      return r;
    }
  SightRow& row = *std::min_element(sightRows_.begin(), sightRows_.end(),
                                    [](const SightRow& x, const SightRow& y) { return x.used < y.used; });
  row.from = from;
  row.state.assign(vertices_.size(), 0);
  row.shadowed.assign(spans_.size(), false);
  row.blockers.fill(-1);
  row.used = ++sightUse_;
  return row;
}

// The row of an end of the edge being searched, found once a search.
Triangulation::SightRow& Triangulation::rowFor(int from) {
  for (SightRow* row : {searchRows_[0], searchRows_[1]})
    if (row && row->from == from) return *row;
  return rowOf(from);
}

bool Triangulation::sight(SightRow& row, int to) {
  std::uint8_t& state = row.state[static_cast<std::size_t>(to)];
  if (state == 0)
    state =
        clearSight(vertices_[static_cast<std::size_t>(row.from)], vertices_[static_cast<std::size_t>(to)], row.blockers)
            ? 1
            : 2;
  return state == 1;
}

// Whether no vertex of the polygon can be a candidate of edge a-b, told from
// its bounding box alone, with margins far above the tolerance so that the
// per-vertex tests could only agree: the box lies left of the edge, or one
// recent blocker of a sight line from a or b crosses every sight line from
// that end into the box (the box lies in the blocker's shadow).
bool Triangulation::outOfSight(std::size_t polygon, Edge edge) {
  const Span& span = spans_[polygon];
  constexpr double kMargin = 0.001;
  const Vector2f corners[4] = {
      {span.minX, span.minY}, {span.minX, span.maxY}, {span.maxX, span.minY}, {span.maxX, span.maxY}};
  const Vector2f& a = vertices_[static_cast<std::size_t>(edge.a)];
  const Vector2f& b = vertices_[static_cast<std::size_t>(edge.b)];
  bool left = true;
  for (const Vector2f& c : corners) left = left && line_classify_point({a, b}, c).value < -kMargin;
  if (left) return true;
  // A shadow depends on the end, the box and the blocker only: once found
  // it holds for every later edge from that end.
  SightRow* rows[2] = {&rowFor(edge.a), &rowFor(edge.b)};
  if (rows[0]->shadowed[polygon] || rows[1]->shadowed[polygon]) return true;
  for (SightRow* row : rows) {
    const Vector2f& o = vertices_[static_cast<std::size_t>(row->from)];
    const Blockers& blockers = row->blockers;
    // The most recent half: older blockers rarely shadow a whole polygon.
    for (std::size_t k = 0; k < blockers.size() / 2 && blockers[k] >= 0; ++k) {
      const Line2D& e = constraintLines_[static_cast<std::size_t>(blockers[k])];
      // |dx| + |dy| bounds a length from above: a wider margin, no root.
      const double across = kMargin * (1 + std::abs(e.b.x - e.a.x) + std::abs(e.b.y - e.a.y));
      // o on one side of the blocker's line, the whole box on the other.
      const double so = line_classify_point(e, o).value;
      if (std::abs(so) <= across) continue;
      bool shadow = true;
      for (const Vector2f& c : corners) {
        const double sc = line_classify_point(e, c).value;
        if ((sc > 0) == (so > 0) || std::abs(sc) <= across) {
          shadow = false;
          break;
        }
      }
      // The blocker's ends on either side of every sight line from o into
      // the box: their sides are linear in the box point, so they keep
      // their signs over the box when they do at its corners.
      bool firstPositive = false;
      for (std::size_t i = 0; i < 4 && shadow; ++i) {
        const Vector2f& c = corners[i];
        const double ea = line_classify_point({o, c}, e.a).value, eb = line_classify_point({o, c}, e.b).value;
        const double reach = kMargin * (1 + std::abs(c.x - o.x) + std::abs(c.y - o.y));
        if (i == 0) firstPositive = ea > 0;
        shadow = (ea > 0) == firstPositive && (eb > 0) != firstPositive && std::abs(ea) > reach && std::abs(eb) > reach;
      }
      if (shadow) {
        row->shadowed[polygon] = true;
        return true;
      }
    }
  }
  return false;
}

int Triangulation::findDT(Edge edge) {
  if (++call_ == 0) {
    std::fill(visibleStamp_.begin(), visibleStamp_.end(), 0);
    call_ = 1;
  }
  const Vector2f& a = vertices_[static_cast<std::size_t>(edge.a)];
  const Vector2f& b = vertices_[static_cast<std::size_t>(edge.b)];
  searchRows_ = {&rowOf(edge.a), &rowOf(edge.b)};
  int p3 = -1;
  for (std::size_t polygon = 0; polygon < spans_.size(); ++polygon) {
    if (outOfSight(polygon, edge)) continue;
    const Span& span = spans_[polygon];
    for (int v = span.first; v < span.end && p3 < 0; ++v)
      if (isVisiblePointOfLine(v, edge)) p3 = v;
    if (p3 >= 0) break;
  }
  if (p3 < 0) return -1;
  for (;;) {
    const Vector2f p = vertices_[static_cast<std::size_t>(p3)];
    const std::optional<Circle> circle = circumCircle(a, b, p);
    if (!circle) return p3;  // no circle to widen: keep what was found
    const Rect square = circleBounds(*circle);
    const double angle = std::abs(lineAngle(a, p, b));
    // The scan's next p3 is the first candidate in list order inside the
    // square that sees the edge under a larger angle: the least position
    // among the square's vertices that pass.
    found_.clear();
    const int c0 = grid_.column(square.x), c1 = grid_.column(square.x + square.width);
    const int r0 = grid_.row(square.y), r1 = grid_.row(square.y + square.height);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        for (int v : vertexCells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid_.cols) + c]) {
          const Vector2f& q = vertices_[static_cast<std::size_t>(v)];
          // Only a vertex right of the edge can be visible: tested before
          // the angle, which costs more.
          if (square.containsPoint(q) && !vec_equal(q, a) && !vec_equal(q, b) && !vec_equal(q, p) &&
              line_classify_point({a, b}, q, EPSILON).pos == RIGHT && std::abs(lineAngle(a, q, b)) > angle)
            found_.push_back(v);
        }
    std::sort(found_.begin(), found_.end());
    int next = -1;
    for (int v : found_)
      if (isVisiblePointOfLine(v, edge)) {
        next = v;
        break;
      }
    if (next < 0) return p3;
    p3 = next;
  }
}

bool Triangulation::isConstraint(Edge e) const {
  if (positionsAreKeys_) return constraintKeys_.count(key(e.a, e.b)) != 0;
  return indexOfVector({vertices_[static_cast<std::size_t>(e.a)], vertices_[static_cast<std::size_t>(e.b)]},
                       constraintLines_) != -1;
}

void Triangulation::pushOrCancel(Edge e) {
  if (positionsAreKeys_) {
    auto it = waiting_.find(key(e.a, e.b));
    if (it != waiting_.end()) {
      stack_[it->second].alive = false;
      waiting_.erase(it);
      return;
    }
    waiting_[key(e.a, e.b)] = stack_.size();
  } else {
    const Line2D line{vertices_[static_cast<std::size_t>(e.a)], vertices_[static_cast<std::size_t>(e.b)]};
    for (StackEntry& entry : stack_)
      if (entry.alive && line_equal(line, {vertices_[static_cast<std::size_t>(entry.edge.a)],
                                           vertices_[static_cast<std::size_t>(entry.edge.b)]})) {
        entry.alive = false;
        return;
      }
  }
  stack_.push_back({e, true});
}

std::vector<Triangle> Triangulation::run() {
  std::vector<Triangle> output;
  const std::optional<Edge> start = getInitOutEdge();
  if (!start) return output;
  stack_.push_back({*start, true});
  if (positionsAreKeys_) waiting_[key(start->a, start->b)] = 0;
  const std::size_t limit = vertices_.size() * 2;
  for (;;) {
    while (!stack_.empty() && !stack_.back().alive) stack_.pop_back();
    if (stack_.empty()) break;
    const Edge e = stack_.back().edge;
    stack_.pop_back();
    if (positionsAreKeys_) waiting_.erase(key(e.a, e.b));
    const Vector2f& a = vertices_[static_cast<std::size_t>(e.a)];
    const Vector2f& b = vertices_[static_cast<std::size_t>(e.b)];
    kLog.debug("edge (%.1f, %.1f)-(%.1f, %.1f)", a.x, a.y, b.x, b.y);
    const int p3 = findDT(e);
    if (p3 < 0) continue;
    const Vector2f& p = vertices_[static_cast<std::size_t>(p3)];
    kLog.debug("findDT p3(%.1f, %.1f)", p.x, p.y);
    output.push_back({{a, b, p}});
    if (output.size() > limit) {
      kLog.printError("Delaunay: more than %zu triangles for %zu vertices, the polygons bound no region", limit,
                      vertices_.size());
      return {};
    }
    for (const Edge& next : {Edge{e.a, p3}, Edge{p3, e.b}})
      if (!isConstraint(next)) pushOrCancel(next);
    if (kLog.enabled(core::LogLevel::Debug))
      logStack(stack_, [&](const StackEntry& entry) {
        return std::pair{vertices_[static_cast<std::size_t>(entry.edge.a)],
                         vertices_[static_cast<std::size_t>(entry.edge.b)]};
      });
  }
  return output;
}

}  // namespace Delaunay
}  // namespace worldmap
