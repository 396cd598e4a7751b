#pragma once
// The battle's hexagonal grid built from a battle map record: tiles with
// obstacles and occupants, deploy slots, weight maps for the quick step
// choice and a uniform-cost search where that choice meets an occupant.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/models/combat/hexlib.hpp"
#include "core/value.hpp"

namespace combat {

class HexTile;
class CombatMap;

// What the map needs of a soldier standing on it.
class MapSoldier {
 public:
  virtual ~MapSoldier() = default;
  virtual bool isDefend() const = 0;
  virtual bool isFly() const = 0;
  virtual int baseRange() const = 0;
  virtual bool Alive() const = 0;
  virtual bool IsDead() const = 0;
  virtual bool IsConfused() const = 0;

  HexTile* tile = nullptr;
  // The target whose quick choice met an occupied tile; steps towards it
  // go straight to the search.
  const MapSoldier* moveTargetDirty = nullptr;
};

class HexTile {
 public:
  HexTile(const Hex& coord, int col, int row, CombatMap* map);

  // Null empties the tile. False (and an error line) when another soldier
  // holds it.
  bool SetSoldier(MapSoldier* soldier);

  Hex m_tCoord;
  int m_col, m_row;
  CombatMap* m_map;
  std::int32_t m_hashVal;
  core::Value m_tObstacle;
  MapSoldier* m_tSoldier = nullptr;
  // Scratch of the latest search.
  double cost = 0;

 private:
  friend class CombatMap;
  double m_footCost = 10;
  double m_flyCost = 10;
  // Its place in the map's construction order, and the tiles beside it by
  // direction 1..6 (null off the grid), both fixed once the map is built.
  std::size_t m_index = 0;
  std::array<HexTile*, 6> m_byDirection{};
  std::vector<HexTile*> m_neighbors;
};

// Weight maps by (map id, from tile hash): for every tile of the map, in
// construction order, its weight on foot from that tile, or the number of
// occupied or walled tiles the way must jump. Maps of one thread may share
// one; every map without one gets its own, with the same results.
class MapWeightCache {
 public:
  struct Reach {
    std::optional<double> weight;  // nothing: not reached
    int jumps = 0;
  };
  using WeightMap = std::vector<Reach>;

  // Nullptr when absent.
  const WeightMap* find(int fieldId, std::int32_t from) const;
  WeightMap& add(int fieldId, std::int32_t from);
  std::size_t size() const { return m_maps.size(); }

 private:
  std::map<std::pair<int, std::int32_t>, WeightMap> m_maps;
};

// Reached tile hash -> the tile it was reached from, ascending by hash.
class CameFrom {
 public:
  using Entry = std::pair<std::int32_t, HexTile*>;
  // Entries in any order, one per hash.
  explicit CameFrom(std::vector<Entry> entries = {});
  // Raises std::out_of_range for a hash that was not reached.
  HexTile* at(std::int32_t hash) const;
  std::size_t count(std::int32_t hash) const;
  std::size_t size() const { return m_entries.size(); }
  std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
};

struct MovePath {
  HexTile* end;
  CameFrom cameFrom;
};

// The deploy slots 1..17 as the attacker's (col, row).
extern const std::array<OffsetCoord, 17> MAP_INIT_POS;

// Where a map's hex layout starts: the centres of its first hex (offset
// 0, 0) and of its last (the end of the top row) under a layout at the
// origin, and the origin that puts their middle at the screen centre moved
// by the map's centre offset. The battle and the map editor lay maps out
// by this one rule.
struct LayoutOrigin {
  Point first, last, origin;
};
LayoutOrigin MapLayoutOrigin(Point hexSize, int cols, int rows, Point centreOffset, Point screenCentre);

class CombatMap {
 public:
  // Screen centre in design pixels when no display reports one.
  static constexpr Point kDefaultScreenCentre{960, 540};

  // Raises a script error for a record that RecordFault refuses.
  CombatMap(int fieldId, core::Value config, std::shared_ptr<MapWeightCache> cache = nullptr,
            Point screenCentre = kDefaultScreenCentre);
  // Why a record cannot make a map, "" when it can: turning a screen point
  // into a tile divides by both radii of its hexsize.
  static std::string RecordFault(double id, const core::Value& record);
  CombatMap(const CombatMap&) = delete;
  CombatMap& operator=(const CombatMap&) = delete;

  void Reset();

  // Nullptr when the coordinate is off the grid.
  HexTile* tileAt(const Hex& h) const;
  HexTile* tileAt(int col, int row) const { return tileAt(HexLib::roffset_to_cube(HexLib::EVEN, {col, row})); }
  // Tiles in construction order: row by row, each from column 0.
  const std::vector<HexTile*>& tiles() const { return m_order; }

  static double cost(const HexTile& tile, bool flying);
  // Directions 1..6 that lie on the grid, in that order.
  const std::vector<HexTile*>& neighbors(const HexTile& tile) const { return tile.m_neighbors; }
  std::vector<HexTile*> directionNeighbors(const HexTile& tile, int direction) const;

  std::optional<double> GetMapWeight(const HexTile& from, const HexTile& to, int allowedJumps);
  // Fills the cache with the weight map of every tile of the record.
  static void InitMapWeight(int fieldId, core::Value config, std::shared_ptr<MapWeightCache> cache,
                            Point screenCentre = kDefaultScreenCentre);

  HexTile* FindMoveDirection(MapSoldier& soldier, const MapSoldier& target);
  std::optional<MovePath> FindMovePath(HexTile& start, HexTile& end, bool flying);
  std::vector<HexTile*> FindEnemysInRange(const HexTile& start, int range, bool stopAtFirst = false) const;
  std::vector<MapSoldier*> FindAdjacentAllys(const HexTile& start) const;

  Hex GetStartPosCoord(bool defending, double slot = 1) const;
  std::optional<int> GetInitPosByCoord(bool defending, const Point& point) const;
  // Needs of a map only its layout and, for the defender, its columns.
  static std::optional<int> GetInitPosByCoord(bool defending, const Point& point, const Layout& layout, int cols);
  static OffsetCoord slotCell(bool defending, double slot, int cols);

  int m_fieldId;
  core::Value m_tConfig;
  Layout m_Layout;
  int m_rows = 0;
  int m_cols = 0;

 private:
  // The search's state by tile index, kept between searches so a step
  // allocates nothing; a generation stamp tells this search's entries.
  struct SearchScratch {
    std::vector<double> costSoFar;
    std::vector<HexTile*> cameFrom;
    std::vector<unsigned> seen, queued;
    std::vector<HexTile*> frontier;
    std::vector<std::size_t> reached;  // indices with a cameFrom, in order
    unsigned generation = 0;
  };

  // The weight map from a tile of this map, made on first use.
  const MapWeightCache::WeightMap& weightMapFrom(const HexTile& from);
  // The search behind FindMovePath; true when end was reached.
  bool SearchPath(HexTile& start, HexTile& end, bool flying);

  std::map<std::int32_t, std::unique_ptr<HexTile>> m_tTiles;
  std::vector<HexTile*> m_order;
  std::shared_ptr<MapWeightCache> m_cache;
  std::vector<const MapWeightCache::WeightMap*> m_weightMaps;  // by from index; null until asked
  SearchScratch m_search;
};

}  // namespace combat
