// Building the mesh: the insertion order, the walk, the cavity, the flips and
// the constraint segments.

#include "app/models/worldmap/navmesh/triangle_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "app/models/worldmap/navmesh/exact_predicates.hpp"

namespace worldmap {
namespace {

// Position along a Hilbert curve over a 2^16 by 2^16 grid: consecutive
// points lie close, so each walk is short.
std::uint64_t hilbert(std::uint32_t x, std::uint32_t y) {
  constexpr std::uint32_t kSide = 1u << 16;
  std::uint64_t d = 0;
  // Each round reads one bit of x and y, from the highest down. The quadrants (rx, ry) rank 0 for
  // (0,0), 1 for (0,1), 2 for (1,1) and 3 for (1,0), each worth s * s cells: x = 40000, y = 100
  // first adds 3 * 2^30.
  for (std::uint32_t s = kSide / 2; s > 0; s /= 2) {
    const std::uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
    d += static_cast<std::uint64_t>(s) * s * ((3 * rx) ^ ry);
    // In the two lower quadrants the curve lies turned, so the coordinates are swapped, and
    // mirrored too on the right, for the finer rounds. Without this the pieces of neighbouring
    // quadrants would not join.
    if (ry == 0) {
      if (rx == 1) {
        x = kSide - 1 - x;
        y = kSide - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return d;
}

// Coordinates past the largest make the exact products overflow, and ones
// nearer 0 than the smallest make them underflow.
constexpr double kLargest = 1e30;
constexpr double kSmallest = 1e-30;

// p on the line through a and b, strictly past a in b's direction.
bool aheadOnLine(const Vector2f& a, const Vector2f& b, const Vector2f& p) {
  // The longer axis decides, as the other coordinate may not change at all along the line. The
  // test against a itself is needed because the comparison alone lets p = a through when b has the
  // smaller coordinate.
  if (std::abs(b.x - a.x) >= std::abs(b.y - a.y)) return (b.x > a.x) == (p.x > a.x) && p.x != a.x;
  return (b.y > a.y) == (p.y > a.y) && p.y != a.y;
}

}  // namespace

// A ghost triangle stands for the outside beyond one hull edge. With ghosts each edge has a
// neighbour on both sides, so turning round a hull vertex needs no special case.
bool TriangleMesh::isGhost(int t) const {
  const Tri& x = tri(t);
  return x.v[0] == ghost() || x.v[1] == ghost() || x.v[2] == ghost();
}

// Takes the slot freed last before growing the array. Growing may move the storage, so hold no Tri
// reference across this call. The neighbours stay -1 until the caller links them.
int TriangleMesh::newTri(int a, int b, int c) {
  int t;
  if (!free_.empty()) {
    t = free_.back();
    free_.pop_back();
  } else {
    t = static_cast<int>(tris_.size());
    tris_.push_back({});
  }
  tri(t) = {{a, b, c}, {-1, -1, -1}, {false, false, false}};
  return t;
}

// Edge k lies opposite corner k and runs from corner next(k) to corner prev(k). The caller must
// pass two edges with the same ends, as nothing is checked here.
void TriangleMesh::link(int t, int k, int u, int j) {
  tri(t).n[static_cast<std::size_t>(k)] = u;
  tri(u).n[static_cast<std::size_t>(j)] = t;
}

// Keeps one current triangle per vertex, from which find and forceEdge start. It must run after
// triangles are made or changed, or they would start at one without the vertex.
void TriangleMesh::noteVertices(int t) {
  for (int v : tri(t).v)
    if (v != ghost()) vertexTri_[static_cast<std::size_t>(v)] = t;
}

// Turns round a until a triangle has a followed by b. Direction matters: find(b, a) gives the
// triangle on the other side. A negative t in the result means there is no such edge.
TriangleMesh::HalfEdge TriangleMesh::find(int a, int b) const {
  const int start = vertexTri_[static_cast<std::size_t>(a)];
  int t = start;
  for (std::size_t guard = 0; guard <= tris_.size(); ++guard) {
    const Tri& x = tri(t);
    const int i = x.v[0] == a ? 0 : x.v[1] == a ? 1 : 2;
    if (x.v[static_cast<std::size_t>(next(i))] == b) return {t, prev(i)};
    t = x.n[static_cast<std::size_t>(next(i))];  // across the edge back to a: the next one round a
    if (t == start) break;
  }
  return {};
}

// The neighbour holds the shared edge in the opposite direction, so it is recognised by its
// swapped ends.
TriangleMesh::HalfEdge TriangleMesh::twin(HalfEdge e) const {
  const Tri& x = tri(e.t);
  const int from = x.v[static_cast<std::size_t>(next(e.k))], to = x.v[static_cast<std::size_t>(prev(e.k))];
  const int u = x.n[static_cast<std::size_t>(e.k)];
  const Tri& y = tri(u);
  for (int j = 0; j < 3; ++j)
    if (y.v[static_cast<std::size_t>(next(j))] == to && y.v[static_cast<std::size_t>(prev(j))] == from) return {u, j};
  return {};
}

bool TriangleMesh::conflicts(int t, const Vector2f& p) const {
  const Tri& x = tri(t);
  for (int k = 0; k < 3; ++k) {
    if (x.v[static_cast<std::size_t>(k)] != ghost()) continue;
    // Beyond the hull edge, or inside it.
    const Vector2f& a = at(x.v[static_cast<std::size_t>(next(k))]);
    const Vector2f& b = at(x.v[static_cast<std::size_t>(prev(k))]);
    const int o = exact::orient(a, b, p);
    if (o != 0) return o > 0;
    // On the hull line only a point strictly between the ends conflicts: for the edge (0,0)-(4,0),
    // (2,0) does and (5,0) does not.
    return aheadOnLine(a, b, p) && aheadOnLine(b, a, p);
  }
  return exact::incircle(at(x.v[0]), at(x.v[1]), at(x.v[2]), p) > 0;
}

// Steps across an edge that has p strictly on its far side until there is none. The result holds p
// inside or on its border, or is a ghost when p lies strictly beyond that hull edge; -1 means the
// step limit ran out.
int TriangleMesh::locate(const Vector2f& p, int start) {
  int t = start, from = -1;
  const std::size_t limit = tris_.size() * 4 + 16;
  for (std::size_t step = 0; step < limit; ++step) {
    const Tri& x = tri(t);
    if (isGhost(t)) {
      const int k = x.v[0] == ghost() ? 0 : x.v[1] == ghost() ? 1 : 2;
      if (exact::orient(at(x.v[static_cast<std::size_t>(next(k))]), at(x.v[static_cast<std::size_t>(prev(k))]), p) > 0)
        return t;
      from = t;
      t = x.n[static_cast<std::size_t>(k)];
      continue;
    }
    // The first edge tried turns, so a walk cannot circle.
    const int base = static_cast<int>(walkTurn_++ % 3);
    int to = -1;
    for (int i = 0; i < 3 && to < 0; ++i) {
      const int k = (base + i) % 3;
      const int n = x.n[static_cast<std::size_t>(k)];
      // The edge just crossed already has p on this side.
      if (n == from) continue;
      if (exact::orient(at(x.v[static_cast<std::size_t>(next(k))]), at(x.v[static_cast<std::size_t>(prev(k))]), p) < 0)
        to = n;
    }
    if (to < 0) return t;
    from = t;
    t = to;
  }
  return -1;
}

bool TriangleMesh::insert(int p) {
  const Vector2f& point = at(p);
  const int found = locate(point, last_);
  if (found < 0) return false;
  if (!isGhost(found))
    for (int v : tri(found).v)
      if (at(v) == point) return false;
  if (mark_.size() < tris_.size()) mark_.resize(tris_.size() * 2, 0);
  // A new stamp makes all earlier marks stale at once, so the array need not be cleared.
  ++stamp_;
  cavity_.assign(1, found);
  mark_[static_cast<std::size_t>(found)] = stamp_;
  rim_.clear();
  // The cavity is its own queue and grows while it is walked. Neighbours in conflict with the
  // point join it; an edge towards any other neighbour becomes part of the rim.
  for (std::size_t i = 0; i < cavity_.size(); ++i) {
    const int c = cavity_[i];
    for (int k = 0; k < 3; ++k) {
      const int n = tri(c).n[static_cast<std::size_t>(k)];
      if (mark_[static_cast<std::size_t>(n)] == stamp_) continue;
      if (conflicts(n, point)) {
        mark_[static_cast<std::size_t>(n)] = stamp_;
        cavity_.push_back(n);
      } else {
        rim_.push_back({c, k});
      }
    }
  }
  // The rim as (y, z, outside neighbour) before the cavity is reused.
  struct Side {
    int y, z, out;
  };
  std::vector<Side> sides;
  sides.reserve(rim_.size());
  for (const HalfEdge& e : rim_) {
    const Tri& c = tri(e.t);
    sides.push_back({c.v[static_cast<std::size_t>(next(e.k))], c.v[static_cast<std::size_t>(prev(e.k))],
                     c.n[static_cast<std::size_t>(e.k)]});
  }
  // These slots are reused by newTri, which is why the sides were copied out first. A cavity of
  // one triangle has three sides, so its point takes the old slot and two more.
  for (int c : cavity_) {
    tri(c).v[0] = -1;
    free_.push_back(c);
  }
  std::vector<int> made(sides.size());
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const Side& s = sides[i];
    const int t = newTri(p, s.y, s.z);
    made[i] = t;
    // The outside neighbour's pointer to the cavity now goes to t.
    Tri& o = tri(s.out);
    for (int j = 0; j < 3; ++j)
      if (o.v[static_cast<std::size_t>(next(j))] == s.z && o.v[static_cast<std::size_t>(prev(j))] == s.y)
        link(t, 0, s.out, j);
  }
  // New triangles meet along the spokes from p: (p, y, z) and (p, z, w).
  if (spoke_.size() < points_.size() + 1) spoke_.resize(points_.size() + 1, -1);
  // The rim is a closed loop in which each vertex begins one side, so the triangle ending at z
  // meets the one beginning at z. Entries left from earlier points are overwritten before they are
  // read.
  for (std::size_t i = 0; i < sides.size(); ++i) spoke_[static_cast<std::size_t>(sides[i].y)] = made[i];
  for (std::size_t i = 0; i < sides.size(); ++i) link(made[i], 1, spoke_[static_cast<std::size_t>(sides[i].z)], 2);
  for (int t : made) {
    noteVertices(t);
    if (!isGhost(t)) last_ = t;
  }
  if (mark_.size() < tris_.size()) mark_.resize(tris_.size() * 2, 0);
  return true;
}

void TriangleMesh::flip(int t, int k) {
  // t = (p, a, b) and across a-b u = (q, b, a) become (p, a, q) and (q, b, p).
  Tri& x = tri(t);
  const int u = x.n[static_cast<std::size_t>(k)];
  Tri& y = tri(u);
  const int p = x.v[static_cast<std::size_t>(k)], a = x.v[static_cast<std::size_t>(next(k))],
            b = x.v[static_cast<std::size_t>(prev(k))];
  int j = 0;
  while (y.n[static_cast<std::size_t>(j)] != t || y.v[static_cast<std::size_t>(next(j))] != b) ++j;
  const int q = y.v[static_cast<std::size_t>(j)];
  const int nA = x.n[static_cast<std::size_t>(prev(k))], nB = x.n[static_cast<std::size_t>(next(k))];
  const bool fA = x.fixed[static_cast<std::size_t>(prev(k))], fB = x.fixed[static_cast<std::size_t>(next(k))];
  const int nC = y.n[static_cast<std::size_t>(prev(j))], nD = y.n[static_cast<std::size_t>(next(j))];
  const bool fC = y.fixed[static_cast<std::size_t>(prev(j))], fD = y.fixed[static_cast<std::size_t>(next(j))];
  // Outer edges take their neighbours and fixed marks along; the new diagonal starts unfixed. nA
  // stays with t and nC with u, so only nD and nB need repointing.
  x = {{p, a, q}, {nD, u, nA}, {fD, false, fA}};
  y = {{q, b, p}, {nB, t, nC}, {fB, false, fC}};
  auto repoint = [&](int n, int old, int now, int from, int to) {
    Tri& z = tri(n);
    for (int i = 0; i < 3; ++i)
      if (z.n[static_cast<std::size_t>(i)] == old && z.v[static_cast<std::size_t>(next(i))] == from &&
          z.v[static_cast<std::size_t>(prev(i))] == to)
        z.n[static_cast<std::size_t>(i)] = now;
  };
  repoint(nD, u, t, q, a);
  repoint(nB, t, u, p, b);
  // a has left u and b has left t, so their entries may name a triangle that no longer holds them.
  noteVertices(t);
  noteVertices(u);
}

// Edges are kept as vertex pairs, since a flip changes which corners a triangle index stands for.
// A pair that is no longer an edge at its turn is skipped.
void TriangleMesh::restoreDelaunay(std::vector<std::pair<int, int>>& edges) {
  while (!edges.empty()) {
    const auto [u, w] = edges.back();
    edges.pop_back();
    const HalfEdge h = find(u, w);
    if (h.t < 0 || tri(h.t).fixed[static_cast<std::size_t>(h.k)]) continue;
    const int other = tri(h.t).n[static_cast<std::size_t>(h.k)];
    if (isGhost(h.t) || isGhost(other)) continue;
    const int x = tri(h.t).v[static_cast<std::size_t>(h.k)];
    const HalfEdge back = twin(h);
    const int y = tri(back.t).v[static_cast<std::size_t>(back.k)];
    // Four points on one circle give 0 and the edge stays; flipping then could swap the two
    // diagonals for ever.
    if (exact::incircle(at(x), at(u), at(w), at(y)) <= 0) continue;
    flip(h.t, h.k);
    edges.insert(edges.end(), {{x, u}, {u, y}, {y, w}, {w, x}});
  }
}

void TriangleMesh::fix(HalfEdge e) {
  // Both sides carry the mark, because a lookup may reach the edge from either triangle.
  tri(e.t).fixed[static_cast<std::size_t>(e.k)] = true;
  const HalfEdge back = twin(e);
  tri(back.t).fixed[static_cast<std::size_t>(back.k)] = true;
}

bool TriangleMesh::insertConstraint(int a, int b) {
  const HalfEdge present = find(a, b);
  if (present.t >= 0) {
    fix(present);
    return true;
  }
  std::vector<std::pair<int, int>> made;
  if (!forceEdge(a, b, nullptr, made)) return false;
  // Fixed before the repair, which could otherwise flip the constraint out again.
  fix(find(a, b));
  restoreDelaunay(made);
  return true;
}

// Makes a-b an edge by flipping the edges it crosses, and adds the new edges to made for a later
// Delaunay check. Triangles set in locked may not be entered. Flips done before a failure stay in
// the mesh.
bool TriangleMesh::forceEdge(int a, int b, const std::vector<bool>* locked, std::vector<std::pair<int, int>>& made) {
  if (find(a, b).t >= 0) return true;
  auto open = [&](int t) { return !locked || !(*locked)[static_cast<std::size_t>(t)]; };
  const Vector2f &pa = at(a), &pb = at(b);
  // The triangle at a whose far edge the segment leaves through.
  int t = vertexTri_[static_cast<std::size_t>(a)];
  const int start = t;
  int k = -1;
  for (std::size_t guard = 0; guard <= tris_.size() && k < 0; ++guard) {
    const Tri& x = tri(t);
    const int i = x.v[0] == a ? 0 : x.v[1] == a ? 1 : 2;
    const int p = x.v[static_cast<std::size_t>(next(i))], q = x.v[static_cast<std::size_t>(prev(i))];
    if (p != ghost() && q != ghost()) {
      const int op = exact::orient(pa, at(p), pb), oq = exact::orient(pa, at(q), pb);
      // A vertex on the way is refused, not used to split the segment: from (0,0) to (4,0) with a
      // neighbouring vertex at (2,0) the answer is false.
      if ((op == 0 && aheadOnLine(pa, pb, at(p))) || (oq == 0 && aheadOnLine(pa, pb, at(q)))) return false;
      if (op > 0 && oq < 0) {
        k = i;
        break;
      }
    }
    t = x.n[static_cast<std::size_t>(next(i))];
    if (t == start) return false;
  }
  if (k < 0 || !open(t)) return false;
  // Walk to b listing the crossed edges, right end first.
  std::vector<std::pair<int, int>> crossed;
  for (;;) {
    const Tri& x = tri(t);
    // A fixed edge in the way is an earlier constraint, and flipping it would destroy that one.
    if (x.fixed[static_cast<std::size_t>(k)] || crossed.size() > tris_.size()) return false;
    const int p = x.v[static_cast<std::size_t>(next(k))], q = x.v[static_cast<std::size_t>(prev(k))];
    crossed.push_back({p, q});
    const HalfEdge across = twin({t, k});
    if (across.t < 0 || isGhost(across.t) || !open(across.t)) return false;
    const int r = tri(across.t).v[static_cast<std::size_t>(across.k)];
    if (r == b) break;
    const int o = exact::orient(pa, pb, at(r));
    if (o == 0) return false;
    // across = (r, q, p): go on through p-r when r lies left, else r-q.
    t = across.t;
    k = o > 0 ? next(across.k) : prev(across.k);
  }
  std::size_t head = 0;
  const std::size_t limit = 64 + 16 * crossed.size() * crossed.size();
  for (std::size_t step = 0; head < crossed.size(); ++step) {
    if (step > limit) return false;
    const auto [u, w] = crossed[head++];
    const HalfEdge h = find(u, w);
    if (h.t < 0) return false;
    const int x = tri(h.t).v[static_cast<std::size_t>(h.k)];
    const HalfEdge back = twin(h);
    const int y = tri(back.t).v[static_cast<std::size_t>(back.k)];
    // u and w must lie strictly on opposite sides of x-y, or the flip would make flat or
    // overlapping triangles. Flips of other crossed edges can reshape the pair before its next
    // turn.
    if (exact::orient(at(x), at(y), at(u)) * exact::orient(at(x), at(y), at(w)) >= 0) {
      crossed.push_back({u, w});  // not convex yet: later
      continue;
    }
    flip(h.t, h.k);
    // With a = (0,0), b = (4,0) and the one crossed edge (2,-1)-(2,1), the flip yields a-b itself,
    // which goes to made. A new edge that still crosses is queued again.
    const bool stillCrosses =
        x != a && x != b && y != a && y != b && exact::orient(pa, pb, at(x)) * exact::orient(pa, pb, at(y)) < 0;
    (stillCrosses ? crossed : made).push_back({x, y});
  }
  return find(a, b).t >= 0;
}

bool TriangleMesh::build(const std::vector<Vector2f>& points, const std::vector<std::pair<int, int>>& constraints) {
  points_ = points;
  tris_.clear();
  free_.clear();
  mark_.clear();
  spoke_.clear();
  const std::size_t n = points_.size();
  if (n < 3) return false;
  double minX = points_[0].x, maxX = minX, minY = points_[0].y, maxY = minY;
  for (const Vector2f& p : points_) {
    for (double c : {p.x, p.y})
      if (!(std::abs(c) <= kLargest) || (c != 0 && std::abs(c) < kSmallest)) return false;  // NaN too
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Grid cells over the box; a box too thin to divide is one cell wide.
  auto scale = [](double extent) {
    // An extent of 100 gives 655.35 cells per unit, so an offset of 50 falls in cell 32767. A tiny
    // extent can make the quotient infinite, which then counts as 0.
    const double s = extent > 0 ? 65535 / extent : 0;
    return std::isfinite(s) ? s : 0;
  };
  auto cell = [](double offset, double s) {
    const double v = offset * s;
    return static_cast<std::uint32_t>(v >= 0 ? std::min(v, 65535.0) : 0);
  };
  const double sx = scale(maxX - minX), sy = scale(maxY - minY);
  std::vector<std::pair<std::uint64_t, int>> order(n);
  for (std::size_t i = 0; i < n; ++i)
    order[i] = {hilbert(cell(points_[i].x - minX, sx), cell(points_[i].y - minY, sy)), static_cast<int>(i)};
  std::sort(order.begin(), order.end());

  // The first triangle: two points of the order and the next one off their line.
  const int p0 = order[0].second, p1 = order[1].second;
  if (at(p0) == at(p1)) return false;
  std::size_t third = 2;
  while (third < n && exact::orient(at(p0), at(p1), at(order[third].second)) == 0) ++third;
  // All points lie on one line, so there is no triangle to start from.
  if (third == n) return false;
  int v[3] = {p0, p1, order[third].second};
  if (exact::orient(at(v[0]), at(v[1]), at(v[2])) < 0) std::swap(v[1], v[2]);
  vertexTri_.assign(n, -1);
  const int first = newTri(v[0], v[1], v[2]);
  int ghosts[3];
  for (int k = 0; k < 3; ++k) {
    // The hull edge is stored reversed, so the outside is on the positive side of orient, as
    // conflicts and locate expect.
    ghosts[k] = newTri(v[prev(k)], v[next(k)], ghost());
    link(first, k, ghosts[k], 2);
  }
  for (int k = 0; k < 3; ++k) link(ghosts[k], 0, ghosts[prev(k)], 1);
  noteVertices(first);
  last_ = first;
  // All points go in before any constraint, because insert makes its triangles with unfixed edges.
  for (std::size_t i = 1; i < n; ++i) {
    const int p = order[i].second;
    if (i == 1 || i == third) continue;
    if (!insert(p)) return false;
  }

  // Measured before constraints are forced in: the mesh is still Delaunay, so its shortest edge is
  // the least distance between any two points.
  shortest_ = -1;
  for (std::size_t t = 0; t < tris_.size(); ++t) {
    const int ti = static_cast<int>(t);
    if (!alive(ti) || isGhost(ti)) continue;
    for (int k = 0; k < 3; ++k) {
      const Vector2f& a = at(tri(ti).v[static_cast<std::size_t>(k)]);
      const Vector2f& b = at(tri(ti).v[static_cast<std::size_t>(next(k))]);
      const double d = std::hypot(b.x - a.x, b.y - a.y);
      if (shortest_ < 0 || d < shortest_) shortest_ = d;
    }
  }
  // A pair naming one point twice is skipped. The first constraint that cannot be forced ends the
  // build with false, leaving the earlier ones in the mesh.
  for (const auto& [a, b] : constraints)
    if (a != b && !insertConstraint(a, b)) return false;
  return true;
}

}  // namespace worldmap
