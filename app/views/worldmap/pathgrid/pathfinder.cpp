/*
 * Finds walking routes over a tile grid whose building tiles may be open or closed, and
 * straightens them into legs between corners. create checks a map description and builds the
 * finder. FindPath turns two points into tiles, runs a Search and, for a closed target building,
 * trims the route to stop in front of it. FindNextWayPoint then takes that node path and gives one
 * leg at a time, its result serving as the start of the next call. A Search borrows its marks and
 * costs from the finder's pool and gives them back when it is destroyed, so overlapping calls work
 * on separate states.
 */
#include "app/views/worldmap/pathgrid/pathfinder.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/log.hpp"

namespace worldmap::pathgrid {
namespace {

const core::LogDomain kLog("pathgrid");

// A path walk longer than this is taken for a broken chain of links.
constexpr std::size_t kMaxPathLinks = 100000;

// The side test and point comparison of the funnel: the side value is the
// unnormalised cross product, so the band of points on a line narrows as the
// line grows.
constexpr double kEpsilon = 0.000001;
enum class POINT_POS { LEFT = 1, RIGHT = 2, ONLINE = 3 };

// Side of p as seen looking from a towards b, with y growing upwards: a (0,0), b (0,1), p (1,0)
// gives side 1, so RIGHT. When a and b coincide the product is 0 and the answer is ONLINE for any
// p, which FindNextWayPoint relies on when it starts from a corner.
POINT_POS classify(const Vector2f& a, const Vector2f& b, const Vector2f& p) {
  const double side = (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
  if (side > kEpsilon) return POINT_POS::RIGHT;
  if (side < -kEpsilon) return POINT_POS::LEFT;
  return POINT_POS::ONLINE;
}

bool samePoint(const Vector2f& p, const Vector2f& q) {
  return std::abs(p.x - q.x) < kEpsilon && std::abs(p.y - q.y) < kEpsilon;
}

double distance(const Vector2f& p, const Vector2f& q) {
  const double dx = p.x - q.x;
  const double dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Neighbours are pushed in this order and ties in F go to the newest entry, so reordering the list
// can change which of several equally short routes is found.
constexpr DIRECTION kDirections[] = {DIRECTION::RIGHT, DIRECTION::DOWN, DIRECTION::LEFT, DIRECTION::UP};
// Both tables are indexed by the DIRECTION value, with slot 0 for no step. UP raises y and DOWN
// lowers it; GetGridSide and the funnel's left and right depend on the same orientation.
constexpr int kStepX[] = {0, 1, 0, -1, 0};
constexpr int kStepY[] = {0, 0, -1, 0, 1};

// The direction of the step from `from` to its neighbour `to`.
DIRECTION stepDirection(TileCoord from, TileCoord to) {
  for (DIRECTION d : kDirections) {
    const int i = static_cast<int>(d);
    if (from.x + kStepX[i] == to.x && from.y + kStepY[i] == to.y) return d;
  }
  return DIRECTION::NONE;
}

// An open-list entry. Lower F first; among equal F the entry added last.
struct HeapEntry {
  double f;
  double g;
  std::uint32_t seq;
  std::int32_t key;
};
struct LaterFirst {
  // The standard heap functions keep the largest element on top, so this must say that p ranks
  // below q when p has the higher F, or the same F and the lower seq.
  bool operator()(const HeapEntry& p, const HeapEntry& q) const { return p.f > q.f || (p.f == q.f && p.seq < q.seq); }
};

}  // namespace

// One search's marks, costs and links, by tile key; a mark counts only when
// it carries this search's generation, so a reused state needs no clearing.
struct PathFinder::SearchState {
  std::vector<std::uint32_t> stamp;
  std::vector<double> g;
  // The next tile on the way to the end, because the search spreads from the end; -1 at the end
  // tile.
  std::vector<std::int32_t> parent;
  // Index of the step from the parent to this tile, so it points against the walking direction.
  std::vector<std::uint8_t> arrive;
  std::vector<HeapEntry> heap;
  std::vector<std::int8_t> opened;  // per obsid position: -1 not asked yet
  std::uint32_t generation = 0;

  SearchState(std::size_t tiles, std::size_t buildings)
      : stamp(tiles, 0), g(tiles, 0), parent(tiles, -1), arrive(tiles, 0), opened(buildings, -1) {}

  // Must run before a state is used. The building answers are reset for each search because a
  // building may open or close between calls. Generation 0 is skipped on wrap-around: it is the
  // value of untouched stamps, which would otherwise all read as visited.
  void begin() {
    if (++generation == 0) {
      std::fill(stamp.begin(), stamp.end(), 0);
      generation = 1;
    }
    heap.clear();
    std::fill(opened.begin(), opened.end(), -1);
  }
  bool visited(std::size_t key) const { return stamp[key] == generation; }
};

class PathFinder::StatePool {
 public:
  // The sizes count only for a new state; a reused one keeps the size it was made with. That holds
  // because a pool belongs to one finder and moves along with its grid. The pool grows to the
  // largest number of searches that ran at the same time.
  std::unique_ptr<SearchState> take(std::size_t tiles, std::size_t buildings) {
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::unique_ptr<SearchState> s = std::move(free_.back());
        free_.pop_back();
        return s;
      }
    }
    return std::make_unique<SearchState>(tiles, buildings);
  }
  void give(std::unique_ptr<SearchState> s) {
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(s));
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<SearchState>> free_;
};

// One call's search: a state of its own, taken from the pool and given back.
class PathFinder::Search {
 public:
  // The finder is held by reference and must outlive the search, since the destructor returns the
  // state to its pool.
  explicit Search(const PathFinder& finder)
      : f_(finder),
        s_(finder.pool_->take(static_cast<std::size_t>(finder.columns()) * finder.rows(),
                              finder.grid_.obsid().size())) {
    s_->begin();
  }
  ~Search() { f_.pool_->give(std::move(s_)); }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // Row by row numbering: with 10 columns, tile (3,2) has key 23, and 23 % 10 and 23 / 10 give the
  // tile back. The tile must lie on the grid.
  std::size_t key(TileCoord t) const { return static_cast<std::size_t>(t.y) * f_.columns() + t.x; }

  // Code 0 is free ground, a negative code is blocked, and a positive code is a position in obsid
  // counted from 1.
  bool open(TileCoord t, std::optional<std::int64_t> target) {
    const std::int32_t code = f_.grid_.code(key(t));
    if (code <= 0) return code == 0;
    const std::int64_t id = f_.grid_.obsid()[code - 1];
    // The target is let through before the cache is touched, so the cached answer never depends on
    // it. FindPath needs this when it later asks about the same tiles without a target.
    if (target && *target == id) return true;
    std::int8_t& known = s_->opened[code - 1];
    // Asks the callback at most once per building and search. Without a callback a building counts
    // as closed.
    if (known < 0) known = f_.opened_ && f_.opened_(id) ? 1 : 0;
    return known == 1;
  }

  // A* from the end tile towards the start, so that following the parent links from the start
  // yields the nodes in walking order without a reversal. The straight-line distance between
  // centres never exceeds the cost of the remaining steps, so the first time the start is taken
  // from the heap its route is a shortest one. Gives nullopt when the start can't be reached.
  std::optional<NodePath> run(TileCoord start, TileCoord end, std::optional<std::int64_t> target) {
    SearchState& s = *s_;
    const int columns = f_.columns();
    const int rows = f_.rows();
    const double w = f_.tileWidth_;
    const double h = f_.tileHeight_;
    const Vector2f goal = f_.center(start);
    const std::size_t startKey = key(start);
    const std::size_t endKey = key(end);
    std::uint32_t seq = 0;

    // The end tile is seeded without an open test; a caller that cares must check it first, as
    // FindPath does. Its F of 0 does no harm, as it is alone in the heap.
    s.stamp[endKey] = s.generation;
    s.g[endKey] = 0;
    s.parent[endKey] = -1;
    s.heap.push_back({0, 0, seq++, static_cast<std::int32_t>(endKey)});
    bool reached = false;
    while (!s.heap.empty()) {
      std::pop_heap(s.heap.begin(), s.heap.end(), LaterFirst{});
      const HeapEntry e = s.heap.back();
      s.heap.pop_back();
      const std::size_t cur = static_cast<std::size_t>(e.key);
      // An entry whose node has since been reached more cheaply: its node
      // was taken (or will be) through the cheaper entry.
      if (e.g > s.g[cur]) continue;
      if (cur == startKey) {
        reached = true;
        break;
      }
      const int cx = static_cast<int>(cur % columns);
      const int cy = static_cast<int>(cur / columns);
      for (DIRECTION d : kDirections) {
        const int i = static_cast<int>(d);
        const int nx = cx + kStepX[i];
        const int ny = cy + kStepY[i];
        // Has to come before open, because a key doesn't show that a column is out of range: with
        // 10 columns, (10,2) would give key 30, which is tile (0,3).
        if (nx < 0 || nx >= columns || ny < 0 || ny >= rows) continue;
        if (!open({nx, ny}, target)) continue;
        const std::size_t next = static_cast<std::size_t>(ny) * columns + nx;
        const double cost = s.g[cur] + (d == DIRECTION::RIGHT || d == DIRECTION::LEFT ? w : h);
        // A tile may be entered again at a lower cost; at equal cost the first link stays. The old
        // heap entry is left in place and dropped when it is popped.
        if (s.visited(next) && !(cost < s.g[next])) continue;
        s.stamp[next] = s.generation;
        s.g[next] = cost;
        s.parent[next] = static_cast<std::int32_t>(cur);
        s.arrive[next] = static_cast<std::uint8_t>(i);
        const double f = cost + distance({nx * w + w / 2, ny * h + h / 2}, goal);
        s.heap.push_back({f, cost, seq++, static_cast<std::int32_t>(next)});
        std::push_heap(s.heap.begin(), s.heap.end(), LaterFirst{});
      }
    }
    if (!reached) return std::nullopt;

    NodePath path;
    std::size_t at = startKey;
    for (;;) {
      const TileCoord tile{static_cast<int>(at % columns), static_cast<int>(at / columns)};
      // Dereferencing is fine here because a tile computed from a key of this grid is on the grid.
      PathNode n = *f_.node(tile);
      if (at == endKey) {
        path.push_back(n);
        return path;
      }
      const std::int32_t up = s.parent[at];
      if (up < 0 || !s.visited(static_cast<std::size_t>(up)) || path.size() >= kMaxPathLinks) return std::nullopt;
      n.parent = TileCoord{static_cast<int>(up % columns), static_cast<int>(up / columns)};
      n.arriveIndex = static_cast<DIRECTION>(s.arrive[at]);
      path.push_back(n);
      at = static_cast<std::size_t>(up);
    }
  }

 private:
  const PathFinder& f_;
  std::unique_ptr<SearchState> s_;
};

// Builds a finder, or gives an error naming the field at fault. Width and height must divide into
// whole tiles: 960 by 64 gives 15 columns, while 1000 by 64 gives 15.625 and is refused.
core::Decoded<PathFinder> PathFinder::create(const nlohmann::json& description, const std::string& file,
                                             BuildingOpened opened) {
  auto bad = [&](const std::string& path, const std::string& message) -> core::DataError {
    return {file, 0, path, message};
  };
  if (!description.is_object()) return bad("", "expected a map description object");
  double size[4];
  const char* names[4] = {"width", "height", "tilewidth", "tileheight"};
  for (int i = 0; i < 4; ++i) {
    auto it = description.find(names[i]);
    if (it == description.end()) return bad(names[i], "missing");
    if (!it->is_number()) return bad(names[i], "expected a number");
    size[i] = it->get<double>();
    // Written as a negated comparison so that NaN is refused as well.
    if (!(size[i] > 0) || !std::isfinite(size[i])) return bad(names[i], "expected a number above 0");
  }
  const double columns = size[0] / size[2];
  const double rows = size[1] / size[3];
  if (std::floor(columns) != columns || std::floor(rows) != rows)
    return bad("", "width and height must be whole numbers of tiles");
  // Compared as doubles, before the casts to int below, so a huge map is refused rather than
  // overflowing.
  if (columns * rows > static_cast<double>(kMaxGridTiles))
    return bad("", "the map has more than " + std::to_string(kMaxGridTiles) + " tiles");
  auto grid = description.find("pathminigrid");
  if (grid == description.end()) return bad("pathminigrid", "missing");
  core::Decoded<PathMiniGrid> decoded =
      PathMiniGrid::decode(*grid, static_cast<int>(columns), static_cast<int>(rows), file);
  if (!decoded) return decoded.error();
  return PathFinder(std::move(decoded).value(), size[2], size[3], std::move(opened));
}

PathFinder::PathFinder(PathMiniGrid grid, double tileWidth, double tileHeight, BuildingOpened opened)
    : grid_(std::move(grid)),
      tileWidth_(tileWidth),
      tileHeight_(tileHeight),
      opened_(std::move(opened)),
      pool_(std::make_unique<StatePool>()) {}

// Defaulted here rather than inline, since destroying the pool needs StatePool to be a complete
// type. A moved-from finder has no pool left and can't search.
PathFinder::PathFinder(PathFinder&&) noexcept = default;
PathFinder& PathFinder::operator=(PathFinder&&) noexcept = default;
PathFinder::~PathFinder() = default;

Vector2f PathFinder::center(TileCoord t) const {
  return {t.x * tileWidth_ + tileWidth_ / 2, t.y * tileHeight_ + tileHeight_ / 2};
}

// Takes tile coordinates, not map points. The range test precedes the cast, which would otherwise
// turn -0.5 into column 0.
std::optional<TileCoord> PathFinder::tileAt(double x, double y) const {
  // NaN fails both tests.
  if (!(x >= 0 && x < columns() && y >= 0 && y < rows())) return std::nullopt;
  return TileCoord{static_cast<int>(x), static_cast<int>(y)};
}

std::optional<PathNode> PathFinder::node(TileCoord tile) const {
  if (!tileAt(tile.x, tile.y)) return std::nullopt;
  PathNode n;
  n.coord = tile;
  n.center = center(tile);
  n.id = grid_.valueAt(tile.x, tile.y);
  return n;
}

// Same rule as Search::open, but it works on the building id stored in the node and asks the
// callback each time.
bool PathFinder::IsNodeOpen(const std::optional<PathNode>& node, std::optional<std::int64_t> targetObsId) const {
  if (!node) return false;
  if (node->id <= 0) return node->id == 0;
  if (targetObsId && *targetObsId == node->id) return true;
  return opened_ && opened_(node->id);
}

bool PathFinder::IsPosOpen(Vector2f point, std::optional<std::int64_t> buildingId) const {
  const std::optional<TileCoord> tile = tileAt(std::floor(point.x / tileWidth_), std::floor(point.y / tileHeight_));
  return tile && IsNodeOpen(node(*tile), buildingId);
}

// The length limit applies to the straight line between the points, not to the route, and is
// checked before any search. The end may lie in the closed target building, but the start gets no
// such exception. When no route exists the status keeps its initial value.
PathResult PathFinder::FindPath(Vector2f start, Vector2f end, std::optional<double> maxLength,
                                std::optional<std::int64_t> targetObsId) const {
  PathResult result;
  result.endPoint = end;
  if (maxLength && distance(start, end) > *maxLength) {
    kLog.debug("reach max length");
    result.status = PathStatus::TooLong;
    return result;
  }
  Search search(*this);
  auto openAt = [&](double x, double y, std::optional<std::int64_t> target) -> std::optional<TileCoord> {
    const std::optional<TileCoord> t = tileAt(x, y);
    if (t && search.open(*t, target)) return t;
    return std::nullopt;
  };

  // A start on a grid line may stand in the tile left of or below the line.
  const double gx = std::floor(start.x / tileWidth_);
  const double gy = std::floor(start.y / tileHeight_);
  // With tiles 64 wide, x = 128 floors to column 2 but also touches column 1, which is tried when
  // column 2 is closed. On a crossing of two lines the left, lower and diagonal tiles are tried in
  // that order.
  const bool onVertical = std::fmod(start.x, tileWidth_) == 0;
  const bool onHorizontal = std::fmod(start.y, tileHeight_) == 0;
  std::optional<TileCoord> from = openAt(gx, gy, std::nullopt);
  if (!from && onHorizontal && !onVertical) from = openAt(gx, gy - 1, std::nullopt);
  if (!from && onVertical && !onHorizontal) from = openAt(gx - 1, gy, std::nullopt);
  if (!from && onVertical && onHorizontal) {
    from = openAt(gx - 1, gy, std::nullopt);
    if (!from) from = openAt(gx, gy - 1, std::nullopt);
    if (!from) from = openAt(gx - 1, gy - 1, std::nullopt);
  }
  if (!from) {
    result.status = PathStatus::StartNotMoveable;
    return result;
  }

  const std::optional<TileCoord> to =
      openAt(std::floor(end.x / tileWidth_), std::floor(end.y / tileHeight_), targetObsId);
  if (!to) {
    kLog.debug("end node is not moveable (%.1f, %.1f)", end.x, end.y);
    result.status = PathStatus::EndNotOpen;
    return result;
  }

  std::optional<NodePath> path = search.run(*from, *to, targetObsId);
  if (!path) {
    kLog.debug("no path from (%.1f, %.1f) to (%.1f, %.1f)", start.x, start.y, end.x, end.y);
    return result;
  }
  if (targetObsId) {
    // The target's own tiles close again: stop in front of the building.
    bool cut = false;
    // Pops the trailing tiles that are closed without the target exception. The start tile was
    // found open without it, so at least one node remains.
    while (path->size() > 1 && !search.open(path->back().coord, std::nullopt)) {
      path->pop_back();
      cut = true;
    }
    if (cut) {
      PathNode& tail = path->back();
      // The node in front of the building still links to the popped tile, so this is the side they
      // share. Its middle is moved one unit into the remaining tile: with 64 by 64 tiles, tail
      // (2,3) and parent (3,3), the middle (192,224) becomes (191,224). Left on the line, it would
      // floor to column 3, inside the building.
      const Line2D side = GetGridSide(*tail.parent, tail.arriveIndex);
      Vector2f mid{(side.a.x + side.b.x) / 2, (side.a.y + side.b.y) / 2};
      if (mid.x == tail.center.x)
        mid.y += mid.y < tail.center.y ? 1 : -1;
      else if (mid.y == tail.center.y)
        mid.x += mid.x < tail.center.x ? 1 : -1;
      result.endPoint = mid;
      tail.parent.reset();
      tail.arriveIndex = DIRECTION::NONE;
    }
  }
  result.status = PathStatus::Found;
  result.path = std::move(*path);
  return result;
}

// Checks only that both tiles are on the grid. A closed end is accepted, but a closed start is
// never entered and gives nullopt, unless it equals the end.
std::optional<NodePath> PathFinder::BuildNodePath(TileCoord start, TileCoord end,
                                                  std::optional<std::int64_t> targetObsId) const {
  if (!node(start) || !node(end)) {
    kLog.debug("path node missing");
    return std::nullopt;
  }
  Search search(*this);
  return search.run(start, end, targetObsId);
}

// The ends run clockwise round the tile, so from the neighbour beyond the side, a is on the right
// and b on the left. NONE gives a line of no length at the centre.
Line2D PathFinder::GetGridSide(TileCoord tile, DIRECTION direction) const {
  const double left = tile.x * tileWidth_;
  const double right = (tile.x + 1) * tileWidth_;
  const double bottom = tile.y * tileHeight_;
  const double top = (tile.y + 1) * tileHeight_;
  switch (direction) {
    case DIRECTION::RIGHT: return {{right, top}, {right, bottom}};
    case DIRECTION::DOWN: return {{right, bottom}, {left, bottom}};
    case DIRECTION::LEFT: return {{left, bottom}, {left, top}};
    case DIRECTION::UP: return {{left, top}, {right, top}};
    case DIRECTION::NONE: break;
  }
  return {center(tile), center(tile)};
}

// Lists the tiles on the grid only; whether they are open isn't asked.
std::vector<std::pair<DIRECTION, TileCoord>> PathFinder::neighbors(TileCoord tile) const {
  std::vector<std::pair<DIRECTION, TileCoord>> out;
  for (DIRECTION d : kDirections) {
    const int i = static_cast<int>(d);
    const TileCoord n{tile.x + kStepX[i], tile.y + kStepY[i]};
    if (node(n)) out.emplace_back(d, n);
  }
  return out;
}

// Narrows a funnel from start through the portals until one side crosses the other, then turns at
// that corner. With 10 by 10 tiles, path (0,0), (1,0), (1,1), start (2,5) and end (15,18), the
// first portal runs from (10,0) to (10,10). The end lies left of the ray to (10,10), so the result
// is that corner with node 1, and the next call gives the end.
WayPoint PathFinder::FindNextWayPoint(Vector2f start, std::size_t startNode, const NodePath& path, Vector2f end) const {
  const std::size_t last = path.empty() ? 0 : path.size() - 1;
  if (startNode >= last) return {end, last};
  // Node i's portal: the side it shares with node i + 1, its left end b and
  // right end a as seen from node i. None when the two are not neighbours.
  auto portal = [&](std::size_t i) -> std::optional<Line2D> {
    const DIRECTION back = stepDirection(path[i + 1].coord, path[i].coord);
    if (back == DIRECTION::NONE) return std::nullopt;
    return GetGridSide(path[i + 1].coord, back);
  };
  // A corner on the start node's own portal is reached in the next node, so
  // the next call starts further on.
  auto corner = [&](Vector2f point, std::size_t node) -> WayPoint {
    return {point, node == startNode ? startNode + 1 : node};
  };

  const std::optional<Line2D> first = portal(startNode);
  if (!first) return {end, last};
  Vector2f left = first->b;
  Vector2f right = first->a;
  std::size_t leftNode = startNode;
  std::size_t rightNode = startNode;
  for (std::size_t i = startNode + 1; i < last; ++i) {
    Vector2f testLeft = end;
    Vector2f testRight = end;
    // The end stands in for the last portal: the last two tiles form one rectangle, so a line that
    // enters the first of them reaches the end without leaving it.
    if (i + 1 < last) {
      const std::optional<Line2D> p = portal(i);
      if (!p) return {end, last};
      testLeft = p->b;
      testRight = p->a;
    }
    if (!samePoint(testLeft, left)) {
      if (classify(start, right, testLeft) == POINT_POS::RIGHT) return corner(right, rightNode);
      // A new point replaces the side only if it doesn't widen the funnel. If start is the corner
      // itself, the ray has no length and reads ONLINE, so the next portal's point takes over.
      if (classify(start, left, testLeft) != POINT_POS::LEFT) {
        left = testLeft;
        leftNode = i;
      }
    }
    if (!samePoint(testRight, right)) {
      if (classify(start, left, testRight) == POINT_POS::LEFT) return corner(left, leftNode);
      if (classify(start, right, testRight) != POINT_POS::RIGHT) {
        right = testRight;
        rightNode = i;
      }
    }
  }
  return {end, last};
}

}  // namespace worldmap::pathgrid
