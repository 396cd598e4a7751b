#pragma once
// A constrained Delaunay triangulation of points held as triangles with
// their neighbours: points inserted along a space-filling curve, each found
// by a walk from the last and inserted by emptying the triangles whose
// circles hold it; then every constraint segment forced in by edge flips and
// the flipped area made Delaunay again. Signs come from exact predicates.
//
// Triangles are counter-clockwise (y up). A virtual vertex past the convex
// hull closes the mesh: every hull edge has a ghost triangle beyond it.
// Input the mesh does not take (repeated or all collinear points, a point
// inside a constraint, constraints that cross, coordinates out of range)
// makes build return false.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/models/worldmap/navmesh/shapelib.hpp"

namespace worldmap {

class TriangleMesh {
 public:
  struct Tri {
    std::array<int, 3> v;       // corners; the ghost is vertexCount()
    std::array<int, 3> n;       // neighbour across the edge opposite v[i]
    std::array<bool, 3> fixed;  // that edge is a constraint
  };
  // Edge from t.v[k+1] to t.v[k+2] (opposite t.v[k]), in that direction.
  struct HalfEdge {
    int t = -1;
    int k = 0;
  };

  bool build(const std::vector<Vector2f>& points, const std::vector<std::pair<int, int>>& constraints);

  static constexpr int next(int k) { return k == 2 ? 0 : k + 1; }
  static constexpr int prev(int k) { return k == 0 ? 2 : k - 1; }

  int vertexCount() const { return static_cast<int>(points_.size()); }
  int ghost() const { return vertexCount(); }
  const std::vector<Tri>& triangles() const { return tris_; }
  bool isGhost(int t) const;
  bool alive(int t) const { return tris_[static_cast<std::size_t>(t)].v[0] >= 0; }
  // The half-edge a→b; t < 0 when a-b is no edge.
  HalfEdge find(int a, int b) const;
  // The same edge seen from the triangle on its other side.
  HalfEdge twin(HalfEdge e) const;
  // The shortest edge of the mesh before the constraints went in.
  double shortestEdge() const { return shortest_; }
  // Makes a-b an edge by flipping the edges that cross it, each of them
  // neither fixed nor in a locked triangle (by triangle; none: no lock).
  // The edges flipped in that no longer cross go to made. False when a
  // vertex lies on a-b or the flips cannot finish.
  bool forceEdge(int a, int b, const std::vector<bool>* locked, std::vector<std::pair<int, int>>& made);

 private:
  const Vector2f& at(int v) const { return points_[static_cast<std::size_t>(v)]; }
  Tri& tri(int t) { return tris_[static_cast<std::size_t>(t)]; }
  const Tri& tri(int t) const { return tris_[static_cast<std::size_t>(t)]; }
  int newTri(int a, int b, int c);
  void link(int t, int k, int u, int j);
  bool conflicts(int t, const Vector2f& p) const;
  bool insert(int p);
  int locate(const Vector2f& p, int start);
  void flip(int t, int k);
  bool insertConstraint(int a, int b);
  void fix(HalfEdge e);
  void restoreDelaunay(std::vector<std::pair<int, int>>& edges);
  void noteVertices(int t);

  std::vector<Vector2f> points_;
  std::vector<Tri> tris_;
  std::vector<int> free_;
  std::vector<int> vertexTri_;  // some live triangle at each vertex
  int last_ = 0;
  double shortest_ = 0;
  // Scratch of one insertion.
  std::vector<std::uint32_t> mark_;
  std::uint32_t stamp_ = 0;
  std::vector<int> cavity_;
  std::vector<HalfEdge> rim_;
  std::vector<int> spoke_;  // by vertex: the new triangle leaving p toward it
  std::uint32_t walkTurn_ = 0;
};

}  // namespace worldmap
