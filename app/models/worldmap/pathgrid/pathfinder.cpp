#include "app/models/worldmap/pathgrid/pathfinder.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/log.hpp"

namespace worldmap::pathgrid {
namespace {

const core::LogDomain kLog("pathgrid");

// A path walk longer than this is taken for a broken chain of links.
constexpr std::size_t kMaxPathLinks = 100000;

// The funnel's side test and point comparison are the plane geometry's: the
// side value is the unnormalised cross product, so the band of points on a
// line narrows as the line grows.
using ShapeLib::vec_distance;
using ShapeLib::vec_equal;

POINT_POS classify(const Vector2f& a, const Vector2f& b, const Vector2f& p) {
  return ShapeLib::line_classify_point(Line2D{a, b}, p).pos;
}

constexpr DIRECTION kDirections[] = {DIRECTION::RIGHT, DIRECTION::DOWN, DIRECTION::LEFT, DIRECTION::UP};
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
  std::uint32_t seq;
  std::uint32_t key;
};
bool before(const HeapEntry& p, const HeapEntry& q) { return p.f < q.f || (p.f == q.f && p.seq > q.seq); }

// The open list: a binary heap on `before`.
class OpenList {
 public:
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }
  void push(HeapEntry e) {
    items_.push_back(e);
    std::push_heap(items_.begin(), items_.end(), after);
  }
  HeapEntry pop() {
    std::pop_heap(items_.begin(), items_.end(), after);
    const HeapEntry top = items_.back();
    items_.pop_back();
    return top;
  }

 private:
  static bool after(const HeapEntry& p, const HeapEntry& q) { return before(q, p); }
  std::vector<HeapEntry> items_;
};

// A tile's mark in one search: reached when stamp is the search's
// generation, its cost from the end, F, and the tile one step nearer the end.
struct TileMark {
  double g;
  double f;
  std::uint32_t stamp;
  std::int32_t parent;
};

}  // namespace

// One search's marks, costs and links, by tile key; a mark counts only when
// it carries this search's generation, so a reused state needs no clearing.
struct PathFinder::SearchState {
  std::vector<TileMark> marks;
  OpenList heap;
  std::vector<std::int8_t> opened;  // per obsid position: -1 not asked yet
  std::uint32_t generation = 0;

  SearchState(std::size_t tiles, std::size_t buildings) : marks(tiles, TileMark{0, 0, 0, -1}), opened(buildings, -1) {}

  void begin() {
    if (++generation == 0) {
      for (TileMark& m : marks) m.stamp = 0;
      generation = 1;
    }
    heap.clear();
    std::fill(opened.begin(), opened.end(), -1);
  }
  bool visited(std::size_t key) const { return marks[key].stamp == generation; }
};

class PathFinder::StatePool {
 public:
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
  explicit Search(const PathFinder& finder)
      : f_(finder), s_(finder.pool_->take(finder.framed_.size(), finder.grid_.obsid().size())) {
    s_->begin();
  }
  ~Search() { f_.pool_->give(std::move(s_)); }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // Tiles are keyed on the framed grid (a blocked border one tile wide).
  std::size_t key(TileCoord t) const { return static_cast<std::size_t>(t.y + 1) * f_.stride_ + t.x + 1; }
  TileCoord tileOf(std::size_t key) const {
    const int y = static_cast<int>(key / f_.stride_);
    return {static_cast<int>(key) - y * f_.stride_ - 1, y - 1};
  }

  bool open(TileCoord t, std::optional<std::int64_t> target) { return openKey(key(t), target); }

  bool openKey(std::size_t key, std::optional<std::int64_t> target) {
    const std::int32_t code = f_.framed_[key];
    if (code <= 0) return code == 0;
    const std::int64_t id = f_.grid_.obsid()[code - 1];
    if (target && *target == id) return true;
    std::int8_t& known = s_->opened[code - 1];
    if (known < 0) known = f_.opened_ && f_.opened_(id) ? 1 : 0;
    return known == 1;
  }

  std::optional<NodePath> run(TileCoord start, TileCoord end, std::optional<std::int64_t> target) {
    SearchState& s = *s_;
    const double w = f_.tileWidth_;
    const double h = f_.tileHeight_;
    const Vector2f goal = f_.center(start);
    const std::size_t startKey = key(start);
    const std::size_t endKey = key(end);
    const std::ptrdiff_t stride = f_.stride_;
    // Direction order RIGHT, DOWN, LEFT, UP.
    const std::ptrdiff_t offsets[] = {1, -stride, -1, stride};
    const double steps[] = {w, h, w, h};
    const int stepX[] = {1, 0, -1, 0};
    const int stepY[] = {0, -1, 0, 1};
    std::uint32_t seq = 0;

    s.marks[endKey] = {0, 0, s.generation, -1};
    s.heap.push({0, seq++, static_cast<std::uint32_t>(endKey)});
    bool reached = false;
    while (!s.heap.empty()) {
      const HeapEntry e = s.heap.pop();
      const std::size_t cur = e.key;
      // An entry whose node has since been reached more cheaply: its node
      // was taken (or will be) through the cheaper entry.
      if (e.f > s.marks[cur].f) continue;
      if (cur == startKey) {
        reached = true;
        break;
      }
      const TileCoord at = tileOf(cur);
      const double g = s.marks[cur].g;
      for (int d = 0; d < 4; ++d) {
        const std::size_t next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cur) + offsets[d]);
        if (!openKey(next, target)) continue;
        const double cost = g + steps[d];
        TileMark& mark = s.marks[next];
        if (mark.stamp == s.generation && !(cost < mark.g)) continue;
        const double f = cost + vec_distance({(at.x + stepX[d]) * w + w / 2, (at.y + stepY[d]) * h + h / 2}, goal);
        mark = {cost, f, s.generation, static_cast<std::int32_t>(cur)};
        s.heap.push({f, seq++, static_cast<std::uint32_t>(next)});
      }
    }
    if (!reached) return std::nullopt;

    NodePath path;
    std::size_t at = startKey;
    for (;;) {
      const TileCoord tile = tileOf(at);
      PathNode n = *f_.node(tile);
      if (at == endKey) {
        path.push_back(n);
        return path;
      }
      const std::int32_t up = s.marks[at].parent;
      if (up < 0 || !s.visited(static_cast<std::size_t>(up)) || path.size() >= kMaxPathLinks) return std::nullopt;
      n.parent = tileOf(static_cast<std::size_t>(up));
      n.arriveIndex = stepDirection(*n.parent, tile);
      path.push_back(n);
      at = static_cast<std::size_t>(up);
    }
  }

 private:
  const PathFinder& f_;
  std::unique_ptr<SearchState> s_;
};

PathFinder PathFinder::create(PathMiniGrid grid, double tileWidth, double tileHeight, BuildingOpened opened) {
  return PathFinder(std::move(grid), tileWidth, tileHeight, std::move(opened));
}

PathFinder::PathFinder(PathMiniGrid grid, double tileWidth, double tileHeight, BuildingOpened opened)
    : grid_(std::move(grid)),
      tileWidth_(tileWidth),
      tileHeight_(tileHeight),
      opened_(std::move(opened)),
      stride_(grid_.columns() + 2),
      framed_(static_cast<std::size_t>(stride_) * (grid_.rows() + 2), -1),
      pool_(std::make_unique<StatePool>()) {
  for (int y = 0; y < grid_.rows(); ++y)
    for (int x = 0; x < grid_.columns(); ++x)
      framed_[static_cast<std::size_t>(y + 1) * stride_ + x + 1] =
          grid_.code(static_cast<std::size_t>(y) * grid_.columns() + x);
}

PathFinder::PathFinder(PathFinder&&) noexcept = default;
PathFinder& PathFinder::operator=(PathFinder&&) noexcept = default;
PathFinder::~PathFinder() = default;

Vector2f PathFinder::center(TileCoord t) const {
  return {t.x * tileWidth_ + tileWidth_ / 2, t.y * tileHeight_ + tileHeight_ / 2};
}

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

PathResult PathFinder::FindPath(Vector2f start, Vector2f end, std::optional<double> maxLength,
                                std::optional<std::int64_t> targetObsId) const {
  PathResult result;
  result.endPoint = end;
  if (maxLength && vec_distance(start, end) > *maxLength) {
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
    while (path->size() > 1 && !search.open(path->back().coord, std::nullopt)) {
      path->pop_back();
      cut = true;
    }
    if (cut) {
      PathNode& tail = path->back();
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

std::optional<NodePath> PathFinder::BuildNodePath(TileCoord start, TileCoord end,
                                                  std::optional<std::int64_t> targetObsId) const {
  if (!node(start) || !node(end)) {
    kLog.debug("path node missing");
    return std::nullopt;
  }
  Search search(*this);
  return search.run(start, end, targetObsId);
}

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

std::vector<std::pair<DIRECTION, TileCoord>> PathFinder::neighbors(TileCoord tile) const {
  std::vector<std::pair<DIRECTION, TileCoord>> out;
  for (DIRECTION d : kDirections) {
    const int i = static_cast<int>(d);
    const TileCoord n{tile.x + kStepX[i], tile.y + kStepY[i]};
    if (node(n)) out.emplace_back(d, n);
  }
  return out;
}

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
    if (i + 1 < last) {
      const std::optional<Line2D> p = portal(i);
      if (!p) return {end, last};
      testLeft = p->b;
      testRight = p->a;
    }
    if (!vec_equal(testLeft, left)) {
      if (classify(start, right, testLeft) == RIGHT) return corner(right, rightNode);
      if (classify(start, left, testLeft) != LEFT) {
        left = testLeft;
        leftNode = i;
      }
    }
    if (!vec_equal(testRight, right)) {
      if (classify(start, left, testRight) == LEFT) return corner(left, leftNode);
      if (classify(start, right, testRight) != RIGHT) {
        right = testRight;
        rightNode = i;
      }
    }
  }
  return {end, last};
}

}  // namespace worldmap::pathgrid
