/*
 * Lays a battle map record out as hex tiles and answers where soldiers may stand, step and strike.
 * The constructor makes the tiles, links neighbours and then places obstacles; a tile's place in
 * that construction order indexes both the weight maps and the search scratch. A step on foot is
 * first picked by comparing terrain weights, cached per start tile and blind to occupants. When
 * the picked tile is occupied, a search that goes round living soldiers takes over. Tile and
 * soldier point at each other, and SetSoldier keeps both ends in step.
 */
#include "app/models/combat/combatmap.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <stdexcept>

#include "app/models/combat/diagnostics.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// Rows or columns a battle map may have.
constexpr int kMaxSide = 1000;

// Reads record[key], or record[key][sub], as a number. A missing table, key or number gives 0,
// which callers rely on: absent sides make an empty grid and an obstacle without a cost becomes a
// wall.
double field(const core::Value& record, const char* key, const char* sub = nullptr) {
  if (!record.isTable()) return 0;
  core::Value v = record.asTable().get(key);
  if (sub) v = v.isTable() ? v.asTable().get(sub) : core::Value();
  return v.numberOr(0);
}

// Equal costs keep the order they had: a fixed rule of our own for ties,
// the one place to change when the server's tie order is known.
void sortFrontier(std::vector<HexTile*>& frontier, std::size_t first) {
  // An insertion sort over the tiles still waiting, from first on. Costs 10, 20, 15 become 10, 15,
  // 20; the strict comparison is what leaves equal costs in place.
  for (std::size_t i = first + 1; i < frontier.size(); ++i) {
    HexTile* tile = frontier[i];
    std::size_t j = i;
    while (j > first && tile->cost < frontier[j - 1]->cost) {
      frontier[j] = frontier[j - 1];
      --j;
    }
    frontier[j] = tile;
  }
}

}  // namespace

// Slot n sits at index n - 1, so slot 1 is column 0, row 4. The order is the slot numbering
// itself: moving an entry moves that slot on every map.
const std::array<OffsetCoord, 17> MAP_INIT_POS = {{{0, 4},
                                                   {0, 2},
                                                   {0, 3},
                                                   {0, 5},
                                                   {0, 1},
                                                   {0, 6},
                                                   {0, 0},
                                                   {1, 0},
                                                   {1, 1},
                                                   {1, 2},
                                                   {1, 3},
                                                   {1, 4},
                                                   {1, 5},
                                                   {1, 6},
                                                   {2, 1},
                                                   {2, 3},
                                                   {2, 5}}};

HexTile::HexTile(const Hex& coord, int col, int row, CombatMap* map)
    : m_tCoord(coord), m_col(col), m_row(row), m_map(map), m_hashVal(HexLib::HexHash(coord)) {}

// Keeps soldier->tile and m_tSoldier pointing at each other. Assigning either field directly
// elsewhere would leave one end stale.
bool HexTile::SetSoldier(MapSoldier* soldier) {
  if (!soldier) {
    if (m_tSoldier) m_tSoldier->tile = nullptr;
    m_tSoldier = nullptr;
    return true;
  }
  // Any other occupant refuses the move, a dead one included, and nothing has been changed by
  // then. Setting the soldier who already stands here succeeds.
  if (m_tSoldier && m_tSoldier != soldier) {
    printError("can't set soldier to a occupied tile!!!!");
    return false;
  }
  // The old tile is emptied before the new link is made, so a soldier never holds two tiles. The
  // check on its occupant avoids clearing a tile someone else has since taken.
  if (soldier->tile && soldier->tile->m_tSoldier == soldier) soldier->tile->m_tSoldier = nullptr;
  m_tSoldier = soldier;
  soldier->tile = this;
  return true;
}

// Sorting here is what allows the binary searches in at and count.
CameFrom::CameFrom(std::vector<Entry> entries) : m_entries(std::move(entries)) {
  std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
}

HexTile* CameFrom::at(std::int32_t hash) const {
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), hash,
                                   [](const Entry& e, std::int32_t h) { return e.first < h; });
  // lower_bound gives the first hash not below the one asked for, so it must still be compared:
  // asking for 5 among 3 and 8 lands on 8.
  if (it == m_entries.end() || it->first != hash) throw std::out_of_range("CameFrom::at: tile not reached");
  return it->second;
}

std::size_t CameFrom::count(std::int32_t hash) const {
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), hash,
                                   [](const Entry& e, std::int32_t h) { return e.first < h; });
  return it != m_entries.end() && it->first == hash ? 1 : 0;
}

const MapWeightCache::WeightMap* MapWeightCache::find(int fieldId, std::int32_t from) const {
  auto it = m_maps.find({fieldId, from});
  return it == m_maps.end() ? nullptr : &it->second;
}

// References into a std::map survive later insertions, so CombatMap can keep pointers to these
// weight maps while others are added.
MapWeightCache::WeightMap& MapWeightCache::add(int fieldId, std::int32_t from) { return m_maps[{fieldId, from}]; }

std::string CombatMap::RecordFault(double id, const core::Value& record) {
  const core::Value size = record.isTable() ? record.asTable().get("hexsize") : core::Value();
  const auto radius = [&](const char* axis) {
    const core::Value v = size.isTable() ? size.asTable().get(axis) : core::Value();
    return v.isNumber() && std::isfinite(v.asNumber()) && v.asNumber() > 0;
  };
  if (!(radius("x") && radius("y")))
    return "battle map " + core::formatNumber(id) + ": \"hexsize\" needs numbers x and y above 0";
  // The grid is made tile by tile: a side is a sane whole number (or absent, none).
  for (const char* side : {"rows", "cols"}) {
    // Reading the record as a table is sound here only because the hexsize check above has already
    // returned for anything that is not one.
    const core::Value v = record.asTable().get(side);
    if (!v.isNil() && !core::wholeIn<int>(v, {0, kMaxSide}))
      return "battle map " + core::formatNumber(id) + ": \"" + side + "\" " +
             core::wholeExpected<int>(v, {0, kMaxSide});
  }
  return {};
}

// Measures both hexes with the origin at zero, then shifts their midpoint to the wanted centre.
// With first.x 0, last.x 800, a screen centre of 960 and no offset, the origin's x is 960 - 400 =
// 560.
LayoutOrigin MapLayoutOrigin(Point hexSize, int cols, int rows, Point centreOffset, Point screenCentre) {
  const Layout atZero{HexLib::layout_pointy, hexSize, {0, 0}};
  const Point first = HexLib::hex_to_pixel(atZero, HexLib::roffset_to_cube(HexLib::EVEN, {0, 0}));
  const Point last =
      HexLib::hex_to_pixel(atZero, HexLib::roffset_to_cube(HexLib::EVEN, {cols - 1 - rows % 2, rows - 1}));
  return {first,
          last,
          {screenCentre.x - (first.x + last.x) / 2 + centreOffset.x,
           screenCentre.y - (first.y + last.y) / 2 + centreOffset.y}};
}

CombatMap::CombatMap(int fieldId, core::Value config, std::shared_ptr<MapWeightCache> cache, Point screenCentre)
    : m_fieldId(fieldId), m_tConfig(std::move(config)), m_cache(std::move(cache)) {
  // Must come before any layout work, since the sides and radii are used below without further
  // checks.
  if (std::string fault = RecordFault(fieldId, m_tConfig); !fault.empty()) core::raise(std::move(fault));
  if (!m_cache) m_cache = std::make_shared<MapWeightCache>();
  m_rows = core::wholeOr(field(m_tConfig, "rows"), 0, {0, kMaxSide});
  m_cols = core::wholeOr(field(m_tConfig, "cols"), 0, {0, kMaxSide});
  const Point size{field(m_tConfig, "hexsize", "x"), field(m_tConfig, "hexsize", "y")};
  for (int row = 0; row < m_rows; ++row) {
    // Even rows are one tile shorter than odd ones. With 9 columns, row 0 runs over columns 0 to 7
    // and row 1 over 0 to 8. MapLayoutOrigin and slotCell count on the same rule.
    const int last = row % 2 ? m_cols - 1 : m_cols - 2;
    for (int col = 0; col <= last; ++col) {
      auto tile = std::make_unique<HexTile>(HexLib::roffset_to_cube(HexLib::EVEN, {col, row}), col, row, this);
      HexTile* raw = tile.get();
      // m_order lists just the tiles that m_tTiles owns, so a tile whose hash was already present
      // is dropped instead of leaving a dangling pointer.
      if (m_tTiles.emplace(raw->m_hashVal, std::move(tile)).second) m_order.push_back(raw);
    }
  }
  const LayoutOrigin at =
      MapLayoutOrigin(size, m_cols, m_rows,
                      {field(m_tConfig, "centeroffset", "x"), field(m_tConfig, "centeroffset", "y")}, screenCentre);
  printInfo("startPoint(%.1f, %.1f), endPoint(%.1f, %.1f)", at.first.x, at.first.y, at.last.x, at.last.y);
  const Point origin = at.origin;
  // The computed origin is also left in the config, under "maporig".
  if (m_tConfig.isTable()) m_tConfig.asTable().set("maporig", core::Table::map({{"x", origin.x}, {"y", origin.y}}));
  m_Layout = Layout{HexLib::layout_pointy, size, origin};
  // A second pass, because a neighbour can be looked up only once all tiles exist.
  for (std::size_t i = 0; i < m_order.size(); ++i) {
    HexTile& tile = *m_order[i];
    tile.m_index = i;
    for (int d = 1; d <= 6; ++d) {
      HexTile* n = tileAt(HexLib::hex_neighbor(tile.m_tCoord, d));
      tile.m_byDirection[static_cast<std::size_t>(d - 1)] = n;
      if (n) tile.m_neighbors.push_back(n);
    }
  }

  const core::Value obstacles = m_tConfig.isTable() ? m_tConfig.asTable().get("obstacles") : core::Value();
  if (!obstacles.isTable()) return;
  // The list counts from 1 and ends at the first missing entry, so a gap hides whatever follows
  // it. Obstacles off the grid are skipped, and a later one on the same tile replaces the earlier.
  for (double i = 1;; ++i) {
    const core::Value o = obstacles.asTable().get(i);
    if (o.isNil()) break;
    const Hex at(field(o, "hex", "q"), field(o, "hex", "r"), field(o, "hex", "s"));
    HexTile* tile = tileAt(at);
    if (!tile) continue;
    tile->m_tObstacle = o;
    tile->m_footCost = field(o, "cost");
    tile->m_flyCost = field(o, "flycost");
  }
}

// Goes through SetSoldier so that the soldiers' own tile pointers are cleared too.
void CombatMap::Reset() {
  for (HexTile* tile : m_order) tile->SetSoldier(nullptr);
}

HexTile* CombatMap::tileAt(const Hex& h) const {
  auto it = m_tTiles.find(HexLib::HexHash(h));
  return it == m_tTiles.end() ? nullptr : it->second.get();
}

// 10 for open ground, otherwise the obstacle's own cost for walking or flying. Callers treat 0 or
// less as impassable, so one obstacle can stop walkers and let flyers pass.
double CombatMap::cost(const HexTile& tile, bool flying) {
  if (tile.m_tObstacle.isNil()) return 10;
  return flying ? tile.m_flyCost : tile.m_footCost;
}

// Neighbours ordered by how far they turn from the given direction: straight ahead first, the
// opposite side last. Direction 1 gives 1, 6, 2, 3, 5, 4, less those off the grid.
std::vector<HexTile*> CombatMap::directionNeighbors(const HexTile& tile, int direction) const {
  static constexpr int kOffsets[6] = {0, -1, 1, 2, -2, 3};
  std::vector<HexTile*> out;
  for (int o : kOffsets) {
    // Directions count from 1, so adding 5 is subtracting 1 modulo 6; the extra + 6 keeps the
    // remainder from going negative.
    const int d = (((direction + 5 + o) % 6) + 6) % 6 + 1;
    if (HexTile* n = tile.m_byDirection[static_cast<std::size_t>(d - 1)]) out.push_back(n);
  }
  return out;
}

// Looks in this map's own table, then in the shared cache, and computes only when both lack the
// tile. The work is a queue that takes a tile again whenever its entry improves.
const MapWeightCache::WeightMap& CombatMap::weightMapFrom(const HexTile& from) {
  if (m_weightMaps.empty()) m_weightMaps.resize(m_order.size());
  // A reference into m_weightMaps, so assigning known also records the result. The vector is sized
  // once and must not be resized while this is held.
  const MapWeightCache::WeightMap*& known = m_weightMaps[from.m_index];
  if (known) return *known;
  if ((known = m_cache->find(m_fieldId, from.m_hashVal))) return *known;
  // A tile is reached on foot with a weight, or as a link to the tile it
  // was reached from when the way jumps an occupied or walled tile; links
  // only ever point to tiles of fewer jumps.
  struct Entry {
    bool present = false, link = false;
    double weight = 0;
    std::size_t jumpTile = 0;
  };
  std::vector<Entry> map(m_order.size());
  std::size_t present = 0;
  const auto set = [&](std::size_t i, Entry e) {
    if (!map[i].present) ++present;
    e.present = true;
    map[i] = e;
  };
  // (weight or nothing, jump count) of a tile; the bound only guards a
  // damaged map.
  const auto weightOf = [&](std::size_t i) -> std::pair<std::optional<double>, int> {
    // Follows links back to a tile reached on foot, counting one jump per link and taking that
    // tile's weight. If B weighs 10, wall C links to B and D links to C, then D gives (10, 2).
    // Since links hold no weight, a better weight for B reaches C and D by itself.
    int jumps = 0;
    for (std::size_t guard = 0; guard <= present; ++guard) {
      if (!map[i].present) return {std::nullopt, 0};
      if (!map[i].link) return {map[i].weight, jumps};
      ++jumps;
      i = map[i].jumpTile;
    }
    return {std::nullopt, 0};
  };
  set(from.m_index, {});
  std::vector<const HexTile*> queue{&from};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const HexTile* t = queue[head];
    const auto [w, j] = weightOf(t->m_index);
    if (!w) continue;
    for (HexTile* n : t->m_neighbors) {
      // Terrain alone counts here, never who stands on it. That is why a weight map stays valid as
      // soldiers move and can be shared between maps.
      const double c = cost(*n, false);
      const bool found = map[n->m_index].present;
      // Weight is added only while no jump has been made. Past the first jump even open tiles
      // become links, each costing one more jump.
      if (c > 0 && j == 0) {
        const double r = *w + c;
        if (!found) {
          set(n->m_index, {.weight = r});
          queue.push_back(n);
        } else {
          const auto [wn, jn] = weightOf(n->m_index);
          // A way on foot replaces any way with jumps, whatever its weight, and otherwise only a
          // lighter one. The tile is queued again so its neighbours see the change.
          if (jn > 0 || !wn || r < *wn) {
            set(n->m_index, {.weight = r});
            queue.push_back(n);
          }
        }
      } else {
        if (!found) {
          set(n->m_index, {.link = true, .jumpTile = t->m_index});
          queue.push_back(n);
        } else {
          const auto [wn, jn] = weightOf(n->m_index);
          // Fewer jumps win, and weight decides only between equal jumps. A tile already reached
          // on foot has 0 jumps, so it is never turned into a link.
          if (jn > j + 1 || (jn == j + 1 && wn && *w < *wn)) {
            set(n->m_index, {.link = true, .jumpTile = t->m_index});
            queue.push_back(n);
          }
        }
      }
    }
  }
  // Stores plain weights and jump counts in construction order, without tile pointers, so the
  // cache may outlive this map. Tiles not reached get no weight.
  MapWeightCache::WeightMap& out = m_cache->add(m_fieldId, from.m_hashVal);
  out.clear();
  out.reserve(m_order.size());
  for (std::size_t i = 0; i < m_order.size(); ++i) {
    const auto [w, j] = weightOf(i);
    out.push_back({w, j});
  }
  known = &out;
  return out;
}

// Nothing when the tile is unreachable, off this map, or needs more than allowedJumps. With two
// jumps needed, 1 allowed gives nothing and 2 gives the weight of the last tile reached on foot
// before the jumps.
std::optional<double> CombatMap::GetMapWeight(const HexTile& from, const HexTile& to, int allowedJumps) {
  // Tiles of another map stand for this map's tiles of the same place.
  const HexTile* f = from.m_map == this ? &from : tileAt(from.m_tCoord);
  const HexTile* t = to.m_map == this ? &to : tileAt(to.m_tCoord);
  if (!f || !t) return std::nullopt;
  const MapWeightCache::WeightMap& map = weightMapFrom(*f);
  if (t->m_index >= map.size()) return std::nullopt;  // a shared cache of another layout
  const MapWeightCache::Reach& r = map[t->m_index];
  if (allowedJumps >= r.jumps) return r.weight;
  return std::nullopt;
}

void CombatMap::InitMapWeight(int fieldId, core::Value config, std::shared_ptr<MapWeightCache> cache,
                              Point screenCentre) {
  CombatMap map(fieldId, std::move(config), std::move(cache), screenCentre);
  // Asking for a tile's weight to itself is enough to build its whole map. The results outlast
  // this call only if the caller passed a cache and keeps it.
  for (HexTile* tile : map.m_order) map.GetMapWeight(*tile, *tile, 0);
}

// The tile to step onto next, or null when there is no step to take: a side without a tile, target
// already in range, or no way found.
HexTile* CombatMap::FindMoveDirection(MapSoldier& soldier, const MapSoldier& target) {
  HexTile* from = soldier.tile;
  HexTile* to = target.tile;
  if (!from || !to) return nullptr;
  if (soldier.baseRange() >= HexLib::hex_distance(from->m_tCoord, to->m_tCoord)) return nullptr;
  const bool flying = soldier.isFly();
  // Once the quick choice towards this target has met an occupant it is skipped on later calls, as
  // weights ignore soldiers and would keep choosing blocked tiles.
  if (soldier.moveTargetDirty != &target) {
    HexTile* chosen = nullptr;
    double best = 0;
    for (HexTile* n : neighbors(*from)) {
      if (cost(*n, flying) <= 0) continue;
      std::optional<double> measure;
      if (flying)
        measure = HexLib::hex_distance(n->m_tCoord, to->m_tCoord);
      else
        measure = GetMapWeight(*n, *to, soldier.baseRange());
      // Walkers may count as many jumps as their base range, so a target just beyond a wall can
      // still be measured. On equal measures the lower direction wins, because only a smaller one
      // replaces the choice.
      if (!measure) continue;
      if (!chosen || *measure < best) {
        chosen = n;
        best = *measure;
      }
    }
    if (!chosen || !chosen->m_tSoldier) return chosen;
    soldier.moveTargetDirty = &target;
  }
  // The search indexes its scratch by tile index, so tiles of another map must not get in.
  if (from->m_map != this || to->m_map != this || !SearchPath(*from, *to, flying)) return nullptr;
  const SearchScratch& s = m_search;
  HexTile* step = to;
  // Each reached tile has one predecessor, so the walk back ends at the start.
  for (std::size_t guard = 0; guard <= m_order.size(); ++guard) {
    HexTile* came = s.cameFrom[step->m_index];
    if (!came) return nullptr;
    // The step is the tile whose predecessor is the start. If that is the target's own tile there
    // is nothing to walk, so a soldier is never sent onto its target.
    if (came == from) return step == to ? nullptr : step;
    step = came;
  }
  return nullptr;
}

// Uniform-cost search that leaves its predecessors in m_search.cameFrom, where both callers read
// them before the next search overwrites them.
bool CombatMap::SearchPath(HexTile& start, HexTile& end, bool flying) {
  SearchScratch& s = m_search;
  const std::size_t n = m_order.size();
  // A new generation number makes old stamps stale without clearing the arrays. They are cleared
  // on first use and when the counter wraps to 0, as 0 marks a tile as not queued.
  if (s.seen.size() != n || ++s.generation == 0) {
    s.costSoFar.assign(n, 0);
    s.seen.assign(n, 0);
    s.queued.assign(n, 0);
    s.generation = 1;
  }
  s.cameFrom.assign(n, nullptr);
  s.reached.clear();
  s.frontier.clear();
  const unsigned gen = s.generation;
  const auto setCameFrom = [&s](const HexTile& tile, HexTile* current) {
    if (!s.cameFrom[tile.m_index]) s.reached.push_back(tile.m_index);
    s.cameFrom[tile.m_index] = current;
  };
  start.cost = 0;
  s.frontier.push_back(&start);
  s.queued[start.m_index] = gen;
  s.costSoFar[start.m_index] = 0;
  s.seen[start.m_index] = gen;
  for (std::size_t head = 0; head < s.frontier.size();) {
    // Tiles are taken by index because push_back may move the vector's storage; those before head
    // are done with.
    HexTile* current = s.frontier[head++];
    s.queued[current->m_index] = 0;
    const double here = s.costSoFar[current->m_index];
    for (HexTile* next : current->m_neighbors) {
      // Tested before cost and occupancy, so the end may hold the target soldier or be a wall.
      // Moving this below the next check would make occupied targets unreachable.
      if (next == &end) {
        setCameFrom(*next, current);
        return true;
      }
      const double c = cost(*next, flying);
      // Living soldiers block the way; dead ones do not.
      if (c <= 0 || (next->m_tSoldier && !next->m_tSoldier->IsDead())) continue;
      const double total = here + c;
      const std::size_t i = next->m_index;
      // The first visit in this search or a cheaper way to a known tile. Start at 0 and two open
      // tiles give 10, then 20; a later total of 20 changes nothing.
      if (s.seen[i] != gen || total < s.costSoFar[i]) {
        s.costSoFar[i] = total;
        s.seen[i] = gen;
        next->cost = total;
        // A tile still waiting is not added twice: its lowered cost is enough, and the sort below
        // moves it forward.
        if (s.queued[i] != gen) {
          s.frontier.push_back(next);
          s.queued[i] = gen;
        }
        setCameFrom(*next, current);
      }
    }
    sortFrontier(s.frontier, head);
  }
  return false;
}

// The result holds every tile the search reached, not just the path. Walk from end through
// cameFrom.at until start, which has no entry of its own unless it is also the end. The tile
// pointers belong to this map and must not outlive it.
std::optional<MovePath> CombatMap::FindMovePath(HexTile& start, HexTile& end, bool flying) {
  if (start.m_map != this || end.m_map != this) return std::nullopt;
  if (!SearchPath(start, end, flying)) return std::nullopt;
  std::vector<CameFrom::Entry> entries;
  entries.reserve(m_search.reached.size());
  for (std::size_t i : m_search.reached) entries.emplace_back(m_order[i]->m_hashVal, m_search.cameFrom[i]);
  return MovePath{&end, CameFrom(std::move(entries))};
}

// Spreads outwards ring by ring, so fewer steps come first and stopAtFirst yields one of the
// nearest. Walls and occupants do not stop the spread. An empty start tile gives an empty list,
// since the sides are judged from its soldier.
std::vector<HexTile*> CombatMap::FindEnemysInRange(const HexTile& start, int range, bool stopAtFirst) const {
  std::vector<HexTile*> out;
  const MapSoldier* self = start.m_tSoldier;
  if (!self) return out;
  const bool confused = self->IsConfused();
  std::set<std::int32_t> visited{start.m_hashVal};
  std::deque<const HexTile*> queue{&start};
  while (!queue.empty()) {
    const HexTile* t = queue.front();
    queue.pop_front();
    for (HexTile* n : neighbors(*t)) {
      if (!visited.insert(n->m_hashVal).second) continue;
      if (HexLib::hex_distance(start.m_tCoord, n->m_tCoord) > range) continue;
      queue.push_back(n);
      const MapSoldier* other = n->m_tSoldier;
      if (!other || !other->Alive()) continue;
      // Confusion flips the sides: a confused attacker finds living attackers and no defenders.
      // The start tile is already visited, so a soldier never finds itself.
      if ((other->isDefend() != self->isDefend()) != confused) {
        out.push_back(n);
        if (stopAtFirst) return out;
      }
    }
  }
  return out;
}

// Sides are compared as they are, so confusion changes nothing here, unlike in FindEnemysInRange.
std::vector<MapSoldier*> CombatMap::FindAdjacentAllys(const HexTile& start) const {
  std::vector<MapSoldier*> out;
  const MapSoldier* self = start.m_tSoldier;
  if (!self) return out;
  for (HexTile* n : neighbors(start))
    if (n->m_tSoldier && n->m_tSoldier->Alive() && n->m_tSoldier->isDefend() == self->isDefend())
      out.push_back(n->m_tSoldier);
  return out;
}

// A slot that is not a whole number from 1 to 17 falls back to column 0, row 0, the same cell as
// slot 7. The cell is not checked against the grid, so a small map may have no tile there.
OffsetCoord CombatMap::slotCell(bool defending, double slot, int cols) {
  OffsetCoord cell{0, 0};
  if (const std::optional<int> n = core::wholeIn<int>(slot, {1, 17}))
    cell = MAP_INIT_POS[static_cast<std::size_t>(*n - 1)];
  // Mirrors the column within its row's own length. With 9 columns, slot 1 in row 4 goes from
  // column 0 to 7, and slot 3 in row 3 from 0 to 8.
  if (defending) cell.col = (cell.row % 2 ? cols - 1 : cols - 2) - cell.col;
  return cell;
}

Hex CombatMap::GetStartPosCoord(bool defending, double slot) const {
  return HexLib::roffset_to_cube(HexLib::EVEN, slotCell(defending, slot, m_cols));
}

std::optional<int> CombatMap::GetInitPosByCoord(bool defending, const Point& point) const {
  return GetInitPosByCoord(defending, point, m_Layout, m_cols);
}

// Inverts slotCell by trying each slot, so the defender's mirroring cannot drift from the
// placement rule. A point over any other cell gives nothing.
std::optional<int> CombatMap::GetInitPosByCoord(bool defending, const Point& point, const Layout& layout, int cols) {
  const OffsetCoord at = HexLib::roffset_from_cube(HexLib::EVEN, HexLib::pixel_to_hex(layout, point));
  for (int slot = 1; slot <= 17; ++slot)
    if (slotCell(defending, slot, cols) == at) return slot;
  return std::nullopt;
}

}  // namespace combat
