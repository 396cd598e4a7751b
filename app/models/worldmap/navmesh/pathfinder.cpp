// The mesh path finder: its two file readers (whole files refused on the
// first bad value, named in the error), the backward A* over triangles and
// border nodes, and the funnel over the found triangles' portals.

#include "app/models/worldmap/navmesh/pathfinder.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <queue>
#include <set>
#include <tuple>
#include <utility>

#include "core/document.hpp"
#include "core/json.hpp"
#include "core/log.hpp"

namespace worldmap::navmesh {
namespace {

const core::LogDomain kLog("worldmap");

using ShapeLib::line_classify_point;
using ShapeLib::triangle_side;
using ShapeLib::vec_distance;
using ShapeLib::vec_equal;

// Bounds the walk along parents in Search::build. The test there is inclusive, so a path may hold
// up to 1001 steps before the search gives up.
constexpr int kMostSteps = 1000;

// ---- Reading ----

const core::DataNode& list(const core::DataNode& node, std::size_t least) {
  // The least length is only a lower bound: extra entries pass, which is how a triangle entry can
  // carry an optional fifth value for its outpost.
  if (!node.isArray()) node.fail(std::string("expected an array, got ") + node.kindText());
  if (node.length() < least) node.fail("expected at least " + std::to_string(least) + " entries");
  // This is the argument itself, not a copy. A caller that passes a temporary has to copy the
  // result within the same expression, as the loaders do by storing it in a DataNode value.
  return node;
}

double number(const core::DataNode& node) {
  if (!node.isNumber() || !std::isfinite(node.number()))
    node.fail(std::string("expected a number, got ") + node.kindText());
  return node.number();
}

// Search::visit takes a node up again whenever a smaller cost turns up. A link with a negative
// cost could be crossed back and forth with the sum falling each time, so such costs are refused
// at reading.
double cost(const core::DataNode& node) {
  const double c = number(node);
  if (c < 0) node.fail("a cost is not negative");
  return c;
}

int whole(const core::DataNode& node) {
  const double v = number(node);
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined. 5.0 passes as 5, while 5.5 and 3e9 are refused.
  if (v != std::floor(v) || v < INT_MIN || v > INT_MAX) node.fail("expected a whole number");
  return static_cast<int>(v);
}

// A position into a list of n entries, counted from 1; gives it from 0.
std::size_t position(const core::DataNode& node, std::size_t n) {
  const int v = whole(node);
  // The test for v < 1 comes first, so the cast to an unsigned type never sees a negative number.
  // With n = 4 the positions 1 to 4 become 0 to 3; with an empty list no position is valid.
  if (v < 1 || static_cast<std::size_t>(v) > n) node.fail("expected a position from 1 to " + std::to_string(n));
  return static_cast<std::size_t>(v - 1);
}

Vector2f point(const core::DataNode& node) {
  list(node, 2);
  return {number(node.at(0)), number(node.at(1))};
}

bool parseInt(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character it can't use, so reaching the end is what refuses
  // "12x". Leading blanks and a plus sign are refused as well.
  return ec == std::errc() && at == end && !text.empty();
}

// "column_row", both whole numbers.
bool parseGridKey(std::string_view key, int& column, int& row) {
  // Cuts at the first underscore: "-3_7" gives column -3 and row 7. "1_2_3" fails because "2_3" is
  // not a whole number, and "4_" fails on its empty row.
  const std::size_t cut = key.find('_');
  return cut != std::string_view::npos && parseInt(key.substr(0, cut), column) && parseInt(key.substr(cut + 1), row);
}

// A parse failure is logged here, so the loaders just return when they get nothing.
std::optional<core::Document> readDocument(const std::string& text, const std::string& path) {
  core::Decoded<core::Document> doc = core::readJson(text, path);
  if (!doc) {
    kLog.printError("navmesh file refused: %s", doc.errorText().c_str());
    return std::nullopt;
  }
  return std::move(doc.value());
}

// Keeps the cast defined for cell numbers worked out from far-off points or huge ranges. The first
// test is written as a negation because comparisons with NaN are false, which sends NaN to
// INT_MIN.
int clampToInt(double v) {
  if (!(v > INT_MIN)) return INT_MIN;  // NaN too
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

// Measures corner to corner only, not to the sides. It gives the search its estimate of what is
// left to the start triangle; an empty list would give infinity.
double smallestDistance(const std::vector<Vector2f>& from, const Triangle& to) {
  double best = INFINITY;
  for (const Vector2f& p : from)
    for (const Vector2f& q : to.p) best = std::min(best, vec_distance(p, q));
  return best;
}

}  // namespace

// Weights each corner by the length of the opposite side to get the centre, and takes the radius
// as twice the area (Heron's formula) over the perimeter. Corners (0,0), (4,0), (0,3) give a = 5,
// b = 3, c = 4, so the centre is (12/12, 12/12) = (1,1) and the radius 2 * 6 / 12 = 1.
std::optional<Circle> inscribedCircle(const Vector2f& p1, const Vector2f& p2, const Vector2f& p3) {
  // Three corners at nearly the same height give no circle. This also catches three equal points,
  // whose perimeter of zero would be divided by below.
  if (std::abs(p1.y - p2.y) < 0.000001 && std::abs(p2.y - p3.y) < 0.000001) {
    kLog.debug("CircumCircle: Points are coincident.");
    return std::nullopt;
  }
  const double a = vec_distance(p2, p3), b = vec_distance(p1, p3), c = vec_distance(p1, p2);
  const double sum = a + b + c, s = sum / 2;
  const Vector2f centre{(a * p1.x + b * p2.x + c * p3.x) / sum, (a * p1.y + b * p2.y + c * p3.y) / sum};
  return Circle{centre, 2 * std::sqrt(s * (s - a) * (s - b) * (s - c)) / sum};
}

// Floors rather than truncates, so cells left of or below the origin get their own numbers: with
// cells of 10 by 10 the point (-5, 25) gives "-1_2", not "0_2". Both cell sizes must be above
// zero, which LoadEdgeNodes checks. Two ints of at most 11 characters, the underscore and the end
// mark fit the buffer.
std::string gridKeyOf(const Vector2f& p, const Vector2f& cellSize) {
  char key[32];
  std::snprintf(key, sizeof key, "%d_%d", clampToInt(std::floor(p.x / cellSize.x)),
                clampToInt(std::floor(p.y / cellSize.y)));
  return key;
}

namespace {

// The link's position, appended when absent; its cost set either way.
std::size_t setLink(std::vector<int>& link, std::vector<double>& linkCost, int other, double cost) {
  std::size_t at = 0;
  while (at < link.size() && link[at] != other) ++at;
  if (at == link.size()) {
    link.push_back(other);
    linkCost.push_back(cost);
  }
  linkCost[at] = cost;
  return at;
}

}  // namespace

// link, linkCost and linkEdge run in parallel, one entry per neighbour. The position equals
// linkEdge's size just when setLink has appended, so the push keeps the three equally long; for a
// known neighbour the cost and side are overwritten.
void TriangleNode::AddLink(int other, double cost, int side) {
  const std::size_t at = setLink(link, linkCost, other, cost);
  if (at == linkEdge.size()) linkEdge.push_back(side);
  linkEdge[at] = side;
}

// Falls back on the mean of the corners when inscribedCircle gave nothing at loading.
Vector2f TriangleNode::centre() const {
  if (inCircle) return inCircle->center;
  const auto& p = triangle.p;
  return {(p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3};
}

// Border nodes record no side, since a hop between them crosses no single triangle side. Linking
// the same pair again keeps the later cost.
void EdgeNode::AddLink(int other, double cost) { setLink(link, linkCost, other, cost); }

// ---- Loading ----

PathFinder::PathFinder(std::string id, FileReader read, OutpostTest isOutpostOpen)
    : mapId(std::move(id)), read_(std::move(read)), isOutpostOpen_(std::move(isOutpostOpen)) {
  // Only the border graph is read up front; grid cells are loaded when a path needs them. The call
  // uses mapId and read_, so it has to follow their initialisation.
  LoadEdgeNodes();
}

// Reads three entries: the border nodes, the links between them and the cell size. The work is
// done on locals that are stored at the very end, so a refused file leaves no half-built graph.
// Without a cell size FindPath returns nothing.
void PathFinder::LoadEdgeNodes() {
  const std::string path = "worldmap/navmesh/" + mapId + "/edges.json";
  const std::string text = read_ ? read_(path) : std::string();
  if (text.empty()) {
    kLog.printError("no edge data for map %s", mapId.c_str());
    return;
  }
  const std::optional<core::Document> doc = readDocument(text, path);
  if (!doc) return;
  try {
    const core::DataNode root(*doc);
    list(root, 3);
    std::map<int, EdgeNode> nodes;
    // Links name border nodes by their place in the list, while the map is keyed by triangle
    // index; this translates. If the list holds triangles 40 and 7, the link [1, 2, 5] joins 40
    // and 7 at cost 5.
    std::vector<int> byPosition;
    const core::DataNode borders = list(root.at(0), 0);
    for (std::size_t i = 0; i < borders.length(); ++i) {
      const core::DataNode entry = list(borders.at(i), 3);
      EdgeNode node;
      node.triIdx = whole(entry.at(0));
      const core::DataNode key = entry.at(1);
      int column = 0, row = 0;
      if (!key.isText() || !parseGridKey(key.text(), column, row)) key.fail("expected a grid key \"column_row\"");
      node.gridKey = key.string();
      node.center = point(entry.at(2));
      // The map holds one node per triangle, and emplace would quietly drop a second one while
      // byPosition still counted it.
      if (nodes.count(node.triIdx)) entry.at(0).fail("border triangle " + std::to_string(node.triIdx) + " given twice");
      byPosition.push_back(node.triIdx);
      nodes.emplace(node.triIdx, std::move(node));
    }
    const core::DataNode links = list(root.at(1), 0);
    for (std::size_t i = 0; i < links.length(); ++i) {
      const core::DataNode entry = list(links.at(i), 3);
      const int a = byPosition[position(entry.at(0), byPosition.size())];
      const int b = byPosition[position(entry.at(1), byPosition.size())];
      const double c = cost(entry.at(2));
      // Entered in both directions, because the search runs from the end back to the start and may
      // cross a link either way.
      nodes.at(a).AddLink(b, c);
      nodes.at(b).AddLink(a, c);
    }
    const core::DataNode size = root.at(2);
    const Vector2f cell = point(size);
    // gridKeyOf and ClearGridMesh divide by these sizes.
    if (!(cell.x > 0) || !(cell.y > 0)) size.fail("a cell has a width and a height");
    m_tEdgeNodes = std::move(nodes);
    m_tGridSize = cell;
  } catch (const core::DataFailure& f) {
    kLog.printError("navmesh file refused: %s", f.what());
  }
}

// Works in two passes: the file is first read in full into areas, then stored. A bad value in the
// last area therefore adds no triangle from the earlier ones, and the cell stays registered as
// empty.
void PathFinder::CheckAndLoadGridMesh(const std::string& gridKey) {
  if (m_tGridNodes.count(gridKey)) return;
  // Registered before reading, so a missing or bad file is asked for once.
  std::vector<int>& cell = m_tGridNodes[gridKey];
  const std::string path = "worldmap/navmesh/" + mapId + "/" + gridKey + ".json";
  const std::string text = read_ ? read_(path) : std::string();
  if (text.empty()) {
    kLog.printError("no navmesh for map %s grid %s", mapId.c_str(), gridKey.c_str());
    return;
  }
  const std::optional<core::Document> doc = readDocument(text, path);
  if (!doc) return;

  struct Area {
    int id;
    std::vector<TriangleNode> triangles;
    std::vector<std::tuple<int, int, double>> links;
    std::vector<int> borders;
  };
  std::vector<Area> areas;
  try {
    const core::DataNode root(*doc);
    list(root, 2);
    std::vector<Vector2f> vertices;
    const core::DataNode vertexList = list(root.at(0), 0);
    for (std::size_t i = 0; i < vertexList.length(); ++i) vertices.push_back(point(vertexList.at(i)));
    const core::DataNode areaMap = root.at(1);
    if (!areaMap.isTable())
      areaMap.fail(std::string("expected an object or an array of areas, got ") + areaMap.kindText());
    std::set<int> seen;
    areaMap.forEach([&](const core::Value& key, const core::DataNode& node) {
      Area area;
      // An area id may come as a number or as text that parses as a whole number.
      if (key.isNumber())
        area.id = clampToInt(key.asNumber());
      else if (!key.isText() || !parseInt(key.asText(), area.id))
        node.fail("an area id is a whole number");
      list(node, 3);
      const core::DataNode triangles = list(node.at(0), 0);
      for (std::size_t i = 0; i < triangles.length(); ++i) {
        const core::DataNode entry = list(triangles.at(i), 4);
        TriangleNode t;
        for (std::size_t k = 0; k < 3; ++k) t.triangle.p[k] = vertices[position(entry.at(k), vertices.size())];
        t.index = whole(entry.at(3));
        if (entry.length() > 4) t.outpostId = whole(entry.at(4));
        // Triangle indices are shared by all loaded cells, so a new one is checked against
        // m_tPathNodes and, through seen, against the rest of this file. A repeat would otherwise
        // be dropped by emplace yet listed in the cell.
        if (m_tPathNodes.count(t.index) || !seen.insert(t.index).second)
          entry.at(3).fail("triangle " + std::to_string(t.index) + " is loaded already");
        t.inCircle = inscribedCircle(t.triangle.p[0], t.triangle.p[1], t.triangle.p[2]);
        t.areaId = area.id;
        t.gridKey = gridKey;
        area.triangles.push_back(std::move(t));
      }
      const core::DataNode links = list(node.at(1), 0);
      for (std::size_t i = 0; i < links.length(); ++i) {
        // These links name triangles by index, unlike the positions used in edges.json.
        const core::DataNode entry = list(links.at(i), 3);
        area.links.emplace_back(whole(entry.at(0)), whole(entry.at(1)), cost(entry.at(2)));
      }
      const core::DataNode borders = list(node.at(2), 0);
      for (std::size_t i = 0; i < borders.length(); ++i) area.borders.push_back(whole(borders.at(i)));
      areas.push_back(std::move(area));
    });
  } catch (const core::DataFailure& f) {
    kLog.printError("navmesh file refused: %s", f.what());
    return;
  }

  // An area's triangles go in before its links and borders, which look them up in m_tPathNodes. A
  // link is passed over when either triangle is not there yet, so it can reach cells loaded before
  // and areas stored before its own.
  for (Area& area : areas) {
    for (TriangleNode& t : area.triangles) {
      cell.push_back(t.index);
      m_tPathNodes.emplace(t.index, std::move(t));
    }
    for (const auto& [a, b, c] : area.links) {
      auto na = m_tPathNodes.find(a), nb = m_tPathNodes.find(b);
      if (na == m_tPathNodes.end() || nb == m_tPathNodes.end() || a == b) continue;
      // The two triangles number the shared side differently, so each direction stores the side as
      // its own triangle counts it. That number later becomes arriveIndex and picks the portal in
      // FindNextWayPoint.
      const Adjacency adj = ShapeLib::triangle_is_adjacent(na->second.triangle, nb->second.triangle);
      if (!adj.adjacent) {
        kLog.printError("navmesh data error: triangles %d and %d of map %s grid %s are linked but share no side", a, b,
                        mapId.c_str(), gridKey.c_str());
        continue;
      }
      na->second.AddLink(b, c, adj.sideA);
      nb->second.AddLink(a, c, adj.sideB);
    }
    for (int index : area.borders) {
      auto t = m_tPathNodes.find(index);
      if (t == m_tPathNodes.end()) continue;
      // The flag is set only when a border node exists under the same index, so a triangle without
      // one stays an ordinary triangle.
      if (!m_tEdgeNodes.count(index)) {
        kLog.printError("can't find edge node!!! navmesh data error!!!! triIdx:%d", index);
        continue;
      }
      t->second.isEdge = true;
    }
  }
}

// Keeps the cells touched by the square of half-width range around p and drops the rest. With
// cells 10 wide, p.x = 25 and range 10, columns 1 to 3 stay. A dropped cell loses its registration
// too, so it is read again when next needed. Pointers from GetNodeByPoint into dropped cells
// become invalid.
void PathFinder::ClearGridMesh(const Vector2f& p, double range) {
  std::set<int> dropped;
  for (auto it = m_tGridNodes.begin(); it != m_tGridNodes.end();) {
    int column = 0, row = 0;
    // Without a cell size, or with a key that does not parse, the cell can't be placed and is
    // dropped.
    bool keep = m_tGridSize && parseGridKey(it->first, column, row);
    if (keep) {
      const Vector2f& size = *m_tGridSize;
      keep = column >= clampToInt(std::floor((p.x - range) / size.x)) &&
             column <= clampToInt(std::floor((p.x + range) / size.x)) &&
             row >= clampToInt(std::floor((p.y - range) / size.y)) &&
             row <= clampToInt(std::floor((p.y + range) / size.y));
    }
    if (keep) {
      ++it;
      continue;
    }
    for (int index : it->second) {
      m_tPathNodes.erase(index);
      dropped.insert(index);
    }
    it = m_tGridNodes.erase(it);
  }
  if (dropped.empty()) return;
  // No link may lead into a triangle that is gone.
  for (auto& [index, node] : m_tPathNodes) {
    // Runs from the back so that an erase shifts only entries already looked at. The three
    // parallel lists must lose the same position, or costs and sides would belong to the wrong
    // neighbour.
    for (std::size_t i = node.link.size(); i-- > 0;) {
      if (!dropped.count(node.link[i])) continue;
      node.link.erase(node.link.begin() + static_cast<std::ptrdiff_t>(i));
      node.linkCost.erase(node.linkCost.begin() + static_cast<std::ptrdiff_t>(i));
      node.linkEdge.erase(node.linkEdge.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// ---- Open test ----

// The outposts asked about in one search, each asked once.
class PathFinder::OutpostMemo {
 public:
  // Keeps a reference, so the test must outlive the memo; the callers pass the finder's own
  // isOutpostOpen_.
  explicit OutpostMemo(const OutpostTest& test) : test_(test) {}
  bool open(const TriangleNode& node) {
    if (!node.outpostId) return true;
    auto it = known_.find(*node.outpostId);
    // With no test given, a triangle that belongs to an outpost counts as closed. The answer is
    // kept for the memo's life, so one search sees an outpost in one state throughout.
    if (it == known_.end()) it = known_.emplace(*node.outpostId, test_ && test_(*node.outpostId)).first;
    return it->second;
  }

 private:
  const OutpostTest& test_;
  std::map<int, bool> known_;
};

bool PathFinder::IsNodeOpen(const TriangleNode& node) const {
  OutpostMemo memo(isOutpostOpen_);
  return memo.open(node);
}

// A border node whose triangle is not loaded counts as open, because its outpost is not known yet.
// expandBorder follows the same rule.
bool PathFinder::IsNodeOpen(const EdgeNode& node) const {
  auto tri = m_tPathNodes.find(node.triIdx);
  return tri == m_tPathNodes.end() || IsNodeOpen(tri->second);
}

// Goes through the loaded triangles and takes the first open one that contains p. A closed
// triangle is passed over, so a point on a shared side may still be found in the open neighbour.
const TriangleNode* PathFinder::nodeByPoint(const Vector2f& p, OutpostMemo& memo) const {
  for (const auto& [index, node] : m_tPathNodes)
    if (ShapeLib::triangle_ispointin(node.triangle, p) && memo.open(node)) return &node;
  kLog.debug("can't find node for pt(%.1f, %.1f)", p.x, p.y);
  return nullptr;
}

const TriangleNode* PathFinder::GetNodeByPoint(const Vector2f& p) const {
  OutpostMemo memo(isOutpostOpen_);
  return nodeByPoint(p, memo);
}

// ---- Search ----

class PathFinder::Search {
 public:
  // The search runs from the end towards the start, so each parent is the next step towards the
  // end and build can list the path forwards without reversing it. It holds references into the
  // finder's maps, so no cell may be loaded or cleared while it runs.
  Search(const PathFinder& finder, const TriangleNode& start, bool ignoreBorders, OutpostMemo& memo)
      : f_(finder), start_(start), ignore_(ignoreBorders), memo_(memo) {}

  std::optional<NodePath> run(const TriangleNode& end) {
    visit({false, end.index}, 0, 0, std::nullopt, -1);
    // A coarse path ends at the end triangle's border node.
    if (end.isEdge && !ignore_ && f_.m_tEdgeNodes.count(end.index)) state_[{true, end.index}] = {0, 0, true, {}, -1};
    while (!open_.empty()) {
      // A node reached more cheaply is pushed again and its old entry stays in the queue. Popping
      // the old one later does little, since it expands with the current cost and finds nothing
      // strictly cheaper.
      const Key x = std::get<2>(open_.top());
      open_.pop();
      if (!x.edge && x.index == start_.index) return build(end);
      if (x.edge) {
        const EdgeNode& e = f_.m_tEdgeNodes.at(x.index);
        const TriangleNode* tri = loaded(e.triIdx);
        // The start was reached through its border node. build begins at the triangle's key, so
        // that key takes over the border node's parent.
        if (e.triIdx == start_.index) {
          state_[{false, start_.index}].parent = state_[x].parent;
          return build(end);
        }
        // Inside the start's own area the search goes down to triangles; elsewhere it stays on the
        // coarse border graph, which needs no loaded cells.
        if (tri && tri->areaId == start_.areaId)
          expandTriangle(*tri, x);
        else
          expandBorder(e, x);
      } else {
        const TriangleNode& t = f_.m_tPathNodes.at(x.index);
        expandTriangle(t, x);
        auto e = f_.m_tEdgeNodes.find(t.index);
        // The border key is passed as the parent, so the path records a step between border nodes
        // here, to be filled in later by refineHop.
        if (t.isEdge && !ignore_ && e != f_.m_tEdgeNodes.end()) expandBorder(e->second, {true, t.index});
      }
    }
    kLog.debug("path not find!");
    return std::nullopt;
  }

 private:
  // One index can stand for both a triangle and its border node, so the flag is part of the key
  // and the two keep separate states.
  struct Key {
    bool edge;
    int index;
    bool operator<(const Key& o) const { return std::tie(edge, index) < std::tie(o.edge, o.index); }
    bool operator==(const Key& o) const { return edge == o.edge && index == o.index; }
  };
  // parent is the next step towards the end, and arrive is the side of that parent's triangle
  // which is crossed to get there, or -1 when there is none.
  struct State {
    double g = 0;
    double f = 0;
    bool visited = false;
    std::optional<Key> parent;
    int arrive = -1;
  };
  // Smallest F first, the earlier of equal ones first.
  using Entry = std::tuple<double, std::uint64_t, Key>;
  struct Later {
    // priority_queue puts the greatest entry on top, so the comparison is turned round. Of (5, 0)
    // and (5, 1) the first comes out first, which keeps equal choices in a fixed order.
    bool operator()(const Entry& a, const Entry& b) const {
      return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) > std::get<0>(b) : std::get<1>(a) > std::get<1>(b);
    }
  };

  const TriangleNode* loaded(int index) const {
    auto it = f_.m_tPathNodes.find(index);
    return it == f_.m_tPathNodes.end() ? nullptr : &it->second;
  }
  double g(const Key& k) const {
    auto it = state_.find(k);
    return it == state_.end() ? 0 : it->second.g;
  }
  double estimate(const std::vector<Vector2f>& points) const { return smallestDistance(points, start_.triangle); }
  void visit(const Key& k, double g, double f, std::optional<Key> parent, int arrive) {
    State& s = state_[k];
    s.visited = true;
    s.g = g;
    s.f = f;
    s.parent = parent;
    if (!k.edge) s.arrive = arrive;
    open_.emplace(f, seq_++, k);
  }

  // parent is passed apart from l because l may be expanded in the name of its border node; the
  // cost so far is then that node's.
  void expandTriangle(const TriangleNode& l, const Key& parent) {
    for (std::size_t i = 0; i < l.link.size(); ++i) {
      const TriangleNode* n = loaded(l.link[i]);
      if (!n || !memo_.open(*n)) continue;
      const double cost = g(parent) + l.linkCost[i];
      auto s = state_.find({false, n->index});
      // Only a strictly smaller cost takes a node up again: with 4 so far and a link of 3, a
      // neighbour already at 7 is left alone. Without this, equal routes would keep queueing each
      // other.
      if (s != state_.end() && s->second.visited && !(cost < s->second.g)) continue;
      const double f = cost + estimate({n->triangle.p.begin(), n->triangle.p.end()});
      visit({false, n->index}, cost, f, parent, l.linkEdge[i]);
      // Reaching a border triangle also reaches its border node at the same cost and with the same
      // parent, which opens the coarse graph from there.
      if (n->isEdge && !ignore_ && f_.m_tEdgeNodes.count(n->index)) {
        auto b = state_.find({true, n->index});
        if (b == state_.end() || !b->second.visited || cost < b->second.g) visit({true, n->index}, cost, f, parent, -1);
      }
    }
  }

  void expandBorder(const EdgeNode& l, const Key& parent) {
    for (std::size_t i = 0; i < l.link.size(); ++i) {
      auto n = f_.m_tEdgeNodes.find(l.link[i]);
      if (n == f_.m_tEdgeNodes.end()) continue;
      const TriangleNode* tri = loaded(n->second.triIdx);
      if (tri && !memo_.open(*tri)) continue;
      const double cost = g(parent) + l.linkCost[i];
      auto s = state_.find({true, n->first});
      if (s != state_.end() && s->second.visited && !(cost < s->second.g)) continue;
      visit({true, n->first}, cost, cost + estimate({n->second.center}), parent, -1);
    }
  }

  PathStep step(const Key& k) const {
    PathStep s;
    s.isEdge = k.edge;
    s.index = k.index;
    auto st = state_.find(k);
    if (k.edge) {
      const EdgeNode& e = f_.m_tEdgeNodes.at(k.index);
      s.gridKey = e.gridKey;
      s.centre = e.center;
      // Its triangle's portal holds only while both were reached together.
      auto ts = state_.find({false, k.index});
      if (st != state_.end() && ts != state_.end() && ts->second.parent && st->second.parent &&
          *ts->second.parent == *st->second.parent)
        s.arriveIndex = ts->second.arrive;
    } else {
      const TriangleNode& t = f_.m_tPathNodes.at(k.index);
      s.gridKey = t.gridKey;
      s.triangle = t.triangle;
      s.centre = t.centre();
      if (st != state_.end()) s.arriveIndex = st->second.arrive;
    }
    return s;
  }

  std::optional<NodePath> build(const TriangleNode& end) {
    NodePath path;
    Key x{false, start_.index};
    for (int steps = 0; steps <= kMostSteps; ++steps) {
      path.push_back(step(x));
      // Comparing the index alone lets the path end at either form of the end node.
      if (x.index == end.index) return path;  // the end, or its border node
      auto s = state_.find(x);
      if (s == state_.end() || !s->second.parent) break;
      auto p = state_.find(*s->second.parent);
      if (p == state_.end() || !p->second.visited) break;
      x = *s->second.parent;
    }
    kLog.debug("path not find!");
    return std::nullopt;
  }

  const PathFinder& f_;
  const TriangleNode& start_;
  bool ignore_;
  OutpostMemo& memo_;
  std::map<Key, State> state_;
  std::priority_queue<Entry, std::vector<Entry>, Later> open_;
  std::uint64_t seq_ = 0;
};

std::optional<NodePath> PathFinder::buildNodePath(int startTriangle, int endTriangle, bool ignoreBorders,
                                                  OutpostMemo& memo) const {
  auto start = m_tPathNodes.find(startTriangle), end = m_tPathNodes.find(endTriangle);
  if (start == m_tPathNodes.end() || end == m_tPathNodes.end()) {
    kLog.debug("no start node or end node");
    return std::nullopt;
  }
  // Equal start and end give a path of one step, since the end is the first node popped.
  return Search(*this, start->second, ignoreBorders, memo).run(end->second);
}

std::optional<NodePath> PathFinder::BuildNodePath(int startTriangle, int endTriangle, bool ignoreBorders) const {
  OutpostMemo memo(isOutpostOpen_);
  return buildNodePath(startTriangle, endTriangle, ignoreBorders, memo);
}

std::optional<NodePath> PathFinder::FindPath(const Vector2f& start, const Vector2f& end,
                                             std::optional<double> greatestLength) {
  // Compares the straight distance, before any file is read. The length of the path found is not
  // limited by it.
  if (greatestLength && vec_distance(start, end) > *greatestLength) {
    kLog.debug("reach max length");
    return std::nullopt;
  }
  if (!m_tGridSize) return std::nullopt;
  // Only the cells of the two end points are loaded. Whatever lies between may come back as border
  // steps, which refineHop turns into triangles as the walk gets there.
  CheckAndLoadGridMesh(gridKeyOf(start, *m_tGridSize));
  CheckAndLoadGridMesh(gridKeyOf(end, *m_tGridSize));
  OutpostMemo memo(isOutpostOpen_);
  const TriangleNode* endNode = nodeByPoint(end, memo);
  const TriangleNode* startNode = nodeByPoint(start, memo);
  if (!startNode || !endNode) {
    kLog.debug("no start node or end node");
    return std::nullopt;
  }
  return buildNodePath(startNode->index, endNode->index, false, memo);
}

// ---- Way points ----

bool PathFinder::refineHop(NodePath& path, std::size_t at) {
  // Swaps the step at this position and the border step after it for the triangles between them:
  // triangle 1, border 9, border 20 may become 1, 4, 9, border 20. It loops because a hop inside
  // one triangle yields a single step, leaving the next border step right behind it. On failure
  // the path is cut after the position; true means another step follows.
  bool replaced = false;
  while (at + 1 < path.size() && path[at + 1].isEdge) {
    if (replaced) kLog.printError("still have edgeNode in triNode Path");
    // Copied because the erase below would leave a reference into the path dangling.
    const PathStep border = path[at + 1];
    CheckAndLoadGridMesh(border.gridKey);
    std::optional<NodePath> hop = BuildNodePath(path[at].index, border.index, true);
    if (!hop) {
      path.resize(at + 1);
      return false;
    }
    // The hop was searched with the border triangle as its end, so its last step has no side of
    // its own. The side known from the coarse path is carried over, or the portal to the following
    // step would be lost.
    if (hop->back().arriveIndex < 0) hop->back().arriveIndex = border.arriveIndex;
    path.erase(path.begin() + static_cast<std::ptrdiff_t>(at), path.begin() + static_cast<std::ptrdiff_t>(at + 2));
    path.insert(path.begin() + static_cast<std::ptrdiff_t>(at), hop->begin(), hop->end());
    replaced = true;
  }
  return at + 1 < path.size();
}

WayPoint PathFinder::FindNextWayPoint(const Vector2f& current, std::size_t currentNode, NodePath& path,
                                      Vector2f& endPoint) {
  // Funnel over the portals: two lines from the current point narrow portal by portal until one
  // side crosses the other, and the corner crossed is the next point to walk to. The second value
  // returned is the path position to go on from. Both path and endPoint may be changed, the path
  // by refining or cutting it.
  if (path.empty()) return {endPoint, 0};
  if (currentNode >= path.size()) currentNode = path.size() - 1;
  if (path.size() == 1) return {endPoint, 0};
  // A blocked way ends in the middle of the node it reached.
  auto blocked = [&](std::size_t at) {
    path.resize(at + 1);
    endPoint = path[at].centre;
    return WayPoint{endPoint, at};
  };
  auto portal = [&](std::size_t at) -> std::optional<Line2D> {
    // arriveIndex counts the sides of the next step's triangle, not of this one, so that step must
    // already be a triangle. This is why refineHop runs before portal.
    if (path[at].arriveIndex < 0 || path[at].arriveIndex > 2 || path[at + 1].isEdge) return std::nullopt;
    return triangle_side(path[at + 1].triangle, path[at].arriveIndex);
  };
  if (!refineHop(path, currentNode)) return blocked(currentNode);
  const std::optional<Line2D> first = portal(currentNode);
  if (!first) return blocked(currentNode);
  Vector2f left = first->b, right = first->a;
  std::size_t leftNode = currentNode, rightNode = currentNode;
  Line2D leftLine{current, left}, rightLine{current, right};
  // The size is read afresh on each round because refineHop may lengthen the path.
  for (std::size_t n = currentNode + 1; n + 1 < path.size(); ++n) {
    if (!refineHop(path, n)) return blocked(n);
    Vector2f leftTest = endPoint, rightTest = endPoint;
    if (n + 2 < path.size()) {
      const std::optional<Line2D> next = portal(n);
      if (!next) return blocked(n);
      leftTest = next->b;
      rightTest = next->a;
    }
    // A corner shared with the last portal moves nothing on this side. Otherwise, a new left point
    // right of the right line means the way bends round the right corner. If it is not left of the
    // left line it narrows the funnel; a point further out is ignored.
    if (!vec_equal(leftTest, left)) {
      if (line_classify_point(rightLine, leftTest).pos == RIGHT) return {right, rightNode};
      if (line_classify_point(leftLine, leftTest).pos != LEFT) {
        left = leftTest;
        leftNode = n;
        leftLine.b = left;
      }
    }
    // The mirror image for the right side, tested against the left line as it stands after the
    // step above.
    if (!vec_equal(rightTest, right)) {
      if (line_classify_point(leftLine, rightTest).pos == LEFT) return {left, leftNode};
      if (line_classify_point(rightLine, rightTest).pos != RIGHT) {
        right = rightTest;
        rightNode = n;
        rightLine.b = right;
      }
    }
  }
  // No corner got in the way, so the end point can be walked to directly.
  kLog.debug("FindNextWayPoint reach endPoint");
  return {endPoint, path.size() - 1};
}

}  // namespace worldmap::navmesh
