#pragma once
// Constrained Delaunay triangulation of a polygonal region with holes, by
// edge advancing: an edge is popped, the vertex on its right that completes
// it to a Delaunay triangle is found, and the triangle's two new edges are
// pushed or cancel an equal edge already waiting.
//
// The first polygon is the outer boundary, clockwise (y up); the others are
// holes in any orientation. The triangles are clockwise and their corners are
// exact copies of input vertices.
//
// Two routes give the same triangles in the same order. The mesh route
// builds the constrained Delaunay triangulation first and replays the edge
// stack on it, asking the step-by-step search only where a tie or the
// tolerance could make it choose otherwise. The step-by-step route searches
// each edge's point with a grid over the vertices and one over the
// constraint edges, testing only nearby candidates and crossing edges in the
// same order and with the same tests as a scan of every vertex and edge, so
// the choice is the scan's own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/models/worldmap/navmesh/shapelib.hpp"

namespace worldmap {

struct Circle {
  Vector2f center;
  double r = 0;
};

namespace Delaunay {

inline constexpr double EPSILON = 0.000001;

// The triangles of one region; empty when the outer ring has fewer than 3
// vertices or its starting edge sees no vertex. Input that is no region
// (more than 2 triangles a vertex) stops with an error line and gives none.
std::vector<Triangle> create(const std::vector<Polygon>& polygons);
// The same triangles found on a constrained Delaunay mesh; none when the
// input needs the step-by-step search (ties the mesh cannot settle,
// vertices within the tolerance, a vertex inside a constraint, crossing
// constraints, coordinates too large for the tolerance).
std::optional<std::vector<Triangle>> createOnMesh(const std::vector<Polygon>& polygons);

void putVertex(std::vector<Vector2f>& dest, const std::vector<Vector2f>& points);
void putEdge(std::vector<Line2D>& dest, const std::vector<Vector2f>& points);
// Counted from 1 (either direction), -1 when absent.
int indexOfVector(const Line2D& line, const std::vector<Line2D>& lines);
double lineAngle(const Vector2f& s, const Vector2f& o, const Vector2f& e);
Rect circleBounds(const Circle& circle);
std::optional<Circle> circumCircle(const Vector2f& p1, const Vector2f& p2, const Vector2f& p3);

// The step-by-step route: the state of one triangulation, its vertex and
// constraint-edge lists, the edge stack, the output and the grids. create
// runs one when the mesh route gives none; the mesh route asks its findDT.
class Triangulation {
 public:
  explicit Triangulation(const std::vector<Polygon>& polygons);

  // Positions in the vertex list; the constraint edges name their ends so.
  struct Edge {
    int a;
    int b;
  };

  const std::vector<Vector2f>& vertices() const { return vertices_; }
  const std::vector<Line2D>& constraints() const { return constraintLines_; }
  // The starting edge; none when the outer ring has fewer than 3 vertices.
  std::optional<Edge> getInitOutEdge() const;
  // The vertex completing a→b to a Delaunay triangle, or -1.
  int findDT(Edge edge);
  bool isVisiblePointOfLine(int p, Edge edge);
  bool isVisibleIn2Point(const Vector2f& a, const Vector2f& b);
  std::vector<Triangle> run();

 private:
  struct Grid {
    double x0 = 0, y0 = 0, cell = 1;
    int cols = 1, rows = 1;
    int column(double x) const;
    int row(double y) const;
  };
  // Calls fn with every cell that passes within margin of segment a-b,
  // from a's end, until fn returns false.
  template <class F>
  void corridor(const Vector2f& a, const Vector2f& b, F&& fn) const;
  static std::uint64_t key(int a, int b);
  bool isConstraint(Edge e) const;
  // The stack: alive entries only are edges; `waiting_` finds an entry by its
  // undirected key when vertex positions name edges uniquely.
  void pushOrCancel(Edge e);

  std::vector<Vector2f> vertices_;
  std::vector<Edge> constraintEdges_;
  std::vector<Line2D> constraintLines_;
  int outerCount_ = 0;

  Grid grid_;
  std::vector<std::vector<int>> vertexCells_;
  std::vector<std::vector<int>> edgeCells_;
  double margin_ = 0;
  // Two vertices within the tolerance make line_equal differ from equal
  // positions: then edges are compared by their points, as the scan does.
  bool positionsAreKeys_ = true;
  std::unordered_map<std::uint64_t, bool> constraintKeys_;  // looked up only

  struct StackEntry {
    Edge edge;
    bool alive;
  };
  std::vector<StackEntry> stack_;
  std::unordered_map<std::uint64_t, std::size_t> waiting_;  // looked up only

  // Per findDT: a vertex's visibility, valid when its stamp is the call's.
  std::vector<std::uint32_t> visibleStamp_;
  std::vector<bool> visible_;
  std::uint32_t call_ = 0;
  std::vector<std::uint32_t> edgeStamp_;
  using Blockers = std::array<int, 16>;
  bool clearSight(const Vector2f& a, const Vector2f& b, Blockers& blockers);
  struct SightRow {
    int from = -1;
    Blockers blockers;
    std::uint64_t used = 0;
    std::vector<std::uint8_t> state;  // by vertex: 0 not known, 1 clear, 2 blocked
    std::vector<bool> shadowed;       // by polygon: hidden whole from this end
  };
  SightRow& rowOf(int from);
  SightRow& rowFor(int from);
  bool sight(SightRow& row, int to);
  std::array<SightRow*, 2> searchRows_ = {nullptr, nullptr};
  // One input polygon's stretch of the vertex list and its bounding box.
  struct Span {
    int first, end;
    double minX, minY, maxX, maxY;
  };
  bool outOfSight(std::size_t polygon, Edge edge);
  std::vector<Span> spans_;
  std::array<SightRow, 8> sightRows_;
  std::uint64_t sightUse_ = 0;
  std::uint32_t query_ = 0;
  std::vector<int> found_;
};

}  // namespace Delaunay
}  // namespace worldmap
