/*
 * Runs CombatMap on the shipped map records, from grid and slot lookup to weights, single steps,
 * full path searches and range queries. A test loads a record by id, builds a map from it, puts
 * fake soldiers on tiles and asks the map for a tile, a weight or a path. Tile and soldier point
 * at each other, and SetSoldier keeps the two links in step, so tests place and remove units
 * through it alone. Cells are written column/row, while the map works on hex coordinates whose
 * three parts sum to zero.
 */
#include "app/models/combat/combatmap.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/controls/common/serialize.hpp"
#include "core/table.hpp"
#include "tests/support/log_capture.hpp"

namespace combat {

// The printers stay outside the unnamed namespace because gtest finds PrintTo by
// argument-dependent lookup in the namespace of the type. Moved inside, they would no longer be
// found and failures would lose the readable form.
inline void PrintTo(const Hex& h, std::ostream* os) { *os << "(" << h.q << ", " << h.r << ", " << h.s << ")"; }
inline void PrintTo(const OffsetCoord& o, std::ostream* os) { *os << o.col << "/" << o.row; }

namespace {

core::Value loadRecord(int id) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/config/combatmap/" + std::to_string(id));
  std::stringstream text;
  text << in.rdbuf();
  return app::Serialize::unserialize(text.str());
}

// A settable unit whose defaults describe a living attacker on foot with range 1. Alive and IsDead
// both come from the one dead flag, so they cannot disagree.
struct Soldier : MapSoldier {
  bool defend = false, fly = false, dead = false, confused = false;
  int range = 1;
  bool isDefend() const override { return defend; }
  bool isFly() const override { return fly; }
  int baseRange() const override { return range; }
  bool Alive() const override { return !dead; }
  bool IsDead() const override { return dead; }
  bool IsConfused() const override { return confused; }
};

// A map of a shipped record; the constructor's origin line is expected.
struct MapOf {
  CombatMap map;
  // The third argument is the weight cache; these maps are given none to share. The centre is a
  // parameter so that a test can move the whole layout.
  explicit MapOf(int id, Point centre = CombatMap::kDefaultScreenCentre) : map(id, loadRecord(id), nullptr, centre) {}
  // The cell must exist on the record, since the reference is taken from the pointer right after
  // the check.
  HexTile& at(int col, int row) {
    HexTile* t = map.tileAt(col, row);
    EXPECT_NE(t, nullptr) << col << "/" << row;
    return *t;
  }
  // A null tile turns into -1/-1, so a missing step shows up as an ordinary mismatch in a
  // comparison.
  OffsetCoord cell(const HexTile* t) { return t ? OffsetCoord{t->m_col, t->m_row} : OffsetCoord{-1, -1}; }
};

TEST(CombatMapGrid, TileCountsAndOrigin) {
  MapOf wide(1001);
  // 52 is what seven rows alternating between 7 and 8 tiles add up to: 4 * 7 + 3 * 8. That is also
  // why column 7 is absent from row 0 but present in row 1.
  EXPECT_EQ(wide.map.tiles().size(), 52u);
  MapOf narrow(1002);
  EXPECT_EQ(narrow.map.tiles().size(), 42u);
  EXPECT_EQ(wide.map.tileAt(7, 0), nullptr);
  EXPECT_NE(wide.map.tileAt(7, 1), nullptr);
  EXPECT_TRUE(testsupport::loggedInfo("startPoint(0.0, 0.0), endPoint(571.6, 369.0)"));

  // With the centre at zero the origin stands alone. Its x is minus half of the logged end x,
  // 571.6 / 2 = 285.8, and the layout origin is the screen centre plus this value, as the default
  // centre of 960, 540 shows.
  MapOf atZero(1001, {0, 0});
  const core::Value orig = atZero.map.m_tConfig.asTable().get("maporig");
  EXPECT_NEAR(orig.asTable().get("x").asNumber(), -285.78838324886, 1e-10);
  EXPECT_EQ(orig.asTable().get("y").asNumber(), -244.5);
  EXPECT_NEAR(wide.map.m_Layout.origin.x, 960 - 285.78838324886, 1e-10);
  EXPECT_EQ(wide.map.m_Layout.origin.y, 540 - 244.5);
}

TEST(CombatMapSlots, SlotTableOnEightColumns) {
  MapOf m(1001);
  // Index 0 holds slot 1, hence the slot - 1 below.
  const Hex attacker[17] = {{-2, 4, -2}, {-1, 2, -1}, {-2, 3, -1}, {-3, 5, -2}, {-1, 1, 0},  {-3, 6, -3},
                            {0, 0, 0},   {1, 0, -1},  {0, 1, -1},  {0, 2, -2},  {-1, 3, -2}, {-1, 4, -3},
                            {-2, 5, -3}, {-2, 6, -4}, {1, 1, -2},  {0, 3, -3},  {-1, 5, -4}};
  // Each defender slot mirrors the attacker's in the same row: its q is 6 - r - q of the attacker.
  // For slot 16, (0, 3, -3) becomes q = 6 - 3 - 0 = 3, which gives (3, 3, -6).
  const Hex defender[17] = {{4, 4, -8}, {5, 2, -7}, {5, 3, -8}, {4, 5, -9}, {6, 1, -7}, {3, 6, -9},
                            {6, 0, -6}, {5, 0, -5}, {5, 1, -6}, {4, 2, -6}, {4, 3, -7}, {3, 4, -7},
                            {3, 5, -8}, {2, 6, -8}, {4, 1, -5}, {3, 3, -6}, {2, 5, -7}};
  for (int slot = 1; slot <= 17; ++slot) {
    EXPECT_EQ(m.map.GetStartPosCoord(false, slot), attacker[slot - 1]) << slot;
    EXPECT_EQ(m.map.GetStartPosCoord(true, slot), defender[slot - 1]) << slot;
  }
  EXPECT_EQ(m.map.GetStartPosCoord(false), attacker[0]);
  // A slot that matches no entry, be it 0, 18 or the fraction 2.5, falls back to the coordinate of
  // the side's slot 7 and does not fail.
  EXPECT_EQ(m.map.GetStartPosCoord(false, 0), Hex(0, 0, 0));
  EXPECT_EQ(m.map.GetStartPosCoord(true, 18), Hex(6, 0, -6));
  EXPECT_EQ(m.map.GetStartPosCoord(false, 2.5), Hex(0, 0, 0));
  MapOf narrow(1002);
  EXPECT_EQ(narrow.map.GetStartPosCoord(false, 1), Hex(-2, 4, -2));
  // The slot table does not look at the grid: on a shorter record it still returns a coordinate,
  // and only tileAt tells that no tile is there. Callers have to check for null.
  EXPECT_EQ(narrow.map.tileAt(narrow.map.GetStartPosCoord(false, 4)), nullptr);
  EXPECT_EQ(narrow.map.tileAt(narrow.map.GetStartPosCoord(true, 4)), nullptr);
}

TEST(CombatMapSlots, SlotUnderAPoint) {
  MapOf m(1001);
  const Point over16 = HexLib::hex_to_pixel(m.map.m_Layout, m.map.GetStartPosCoord(false, 16));
  EXPECT_EQ(m.map.GetInitPosByCoord(false, over16), 16);
  // The lookup searches the slots of the given side only, so a point over an attacker slot finds
  // nothing for the defender.
  EXPECT_EQ(m.map.GetInitPosByCoord(true, over16), std::nullopt);
  const Point overDefender5 = HexLib::hex_to_pixel(m.map.m_Layout, m.map.GetStartPosCoord(true, 5));
  EXPECT_EQ(m.map.GetInitPosByCoord(true, overDefender5), 5);
  const Point middle = HexLib::hex_to_pixel(m.map.m_Layout, m.at(3, 3).m_tCoord);
  EXPECT_EQ(m.map.GetInitPosByCoord(false, middle), std::nullopt);
  // The editor's preview: a layout of its own and no map.
  const Layout own{HexLib::layout_pointy, {10, 10}, {0, 0}};
  // Attacker slot 7 lies at (0, 0, 0), so the answer is 7 without any map object.
  EXPECT_EQ(CombatMap::GetInitPosByCoord(false, HexLib::hex_to_pixel(own, Hex(0, 0, 0)), own, 8), 7);
}

// Slots refused to soldiers on foot, and slots with no tile, per record.
struct BlockedCase {
  int id;
  // The lists must be in ascending order, because the test collects slots from 1 to 17 and
  // compares whole vectors. One offGrid list serves both sides.
  std::vector<int> attacker, defender, offGrid;
};

class ShippedSlots : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(ShippedSlots, BlockedAndOffGridSlots) {
  const BlockedCase& c = GetParam();
  MapOf m(c.id);
  std::vector<int> attacker, defender, offA, offD;
  for (int slot = 1; slot <= 17; ++slot) {
    for (bool side : {false, true}) {
      const HexTile* t = m.map.tileAt(m.map.GetStartPosCoord(side, slot));
      // The missing tile is tested first, as cost needs a tile to look at; a slot therefore lands
      // in one list at most.
      if (!t)
        (side ? offD : offA).push_back(slot);
      else if (CombatMap::cost(*t, false) <= 0)
        (side ? defender : attacker).push_back(slot);
      if (t) {
        // Fliers may stand on any slot that has a tile, including those refused to walkers.
        EXPECT_GT(CombatMap::cost(*t, true), 0);
      }
    }
  }
  EXPECT_EQ(attacker, c.attacker);
  EXPECT_EQ(defender, c.defender);
  EXPECT_EQ(offA, c.offGrid);
  EXPECT_EQ(offD, c.offGrid);
}

const std::vector<int> kNone;
// These are exactly the slots whose r is 5 or 6 in the slot table above, the rows the shorter
// records lack.
const std::vector<int> kShort = {4, 6, 13, 14, 17};
const std::vector<int> k1019a = {8, 9, 10, 11, 12}, k1019d = {10, 11, 12, 13, 14};
const std::vector<int> k1021 = {10, 12, 15, 16, 17};

// The ids run from 1001 to 1029 without 1013. The lambda at the end makes the id the test's name,
// and gtest needs those names to be unique, so an id may be listed only once.
INSTANTIATE_TEST_SUITE_P(
    All28, ShippedSlots,
    ::testing::Values(BlockedCase{1001, kNone, kNone, kNone}, BlockedCase{1002, kNone, kNone, kShort},
                      BlockedCase{1003, kNone, kNone, kShort}, BlockedCase{1004, {9, 10, 16}, {16}, kShort},
                      BlockedCase{1005, kNone, kNone, kShort}, BlockedCase{1006, {10, 15}, {2, 10}, kNone},
                      BlockedCase{1007, kNone, {15}, kNone}, BlockedCase{1008, kNone, kNone, kNone},
                      BlockedCase{1009, kNone, kNone, kNone}, BlockedCase{1010, kNone, {5, 9, 11, 15, 16}, kNone},
                      BlockedCase{1011, {15, 16}, {9, 11, 16}, kNone}, BlockedCase{1012, {8, 9, 10, 15}, kNone, kNone},
                      BlockedCase{1014, {8, 10, 15, 16}, {8, 9, 10, 11}, kNone},
                      BlockedCase{1015, {10}, {2, 8, 10, 12}, kNone},
                      BlockedCase{1016, {15, 16}, {9, 11, 15, 16}, kNone}, BlockedCase{1017, kNone, {8, 15, 16}, kNone},
                      BlockedCase{1018, kNone, kNone, kNone}, BlockedCase{1019, k1019a, k1019d, kNone},
                      BlockedCase{1020, kNone, kNone, kNone}, BlockedCase{1021, k1021, k1021, kNone},
                      BlockedCase{1022, k1019a, k1019d, kNone}, BlockedCase{1023, kNone, kNone, kNone},
                      BlockedCase{1024, k1021, k1021, kNone}, BlockedCase{1025, kNone, kNone, kNone},
                      BlockedCase{1026, k1019a, k1019d, kNone}, BlockedCase{1027, kNone, kNone, kNone},
                      BlockedCase{1028, k1021, k1021, kNone}, BlockedCase{1029, k1021, k1021, kNone}),
    [](const auto& info) { return std::to_string(info.param.id); });

TEST(CombatMapTiles, SetSoldierKeepsBothLinks) {
  MapOf m(1001);
  Soldier a, b;
  HexTile& first = m.at(2, 2);
  HexTile& second = m.at(3, 2);
  EXPECT_TRUE(first.SetSoldier(&a));
  // A refused placement reports an error and changes neither link: the tile keeps a, and b gets no
  // tile.
  EXPECT_FALSE(first.SetSoldier(&b));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"can't set soldier to a occupied tile!!!!"});
  EXPECT_EQ(first.m_tSoldier, &a);
  EXPECT_EQ(b.tile, nullptr);
  EXPECT_TRUE(first.SetSoldier(&a));
  // Placing a soldier who already stands elsewhere also clears the old tile, so nobody is held by
  // two tiles. Placing him again on his own tile, or clearing an empty one, succeeds as well.
  EXPECT_TRUE(second.SetSoldier(&a));
  EXPECT_EQ(first.m_tSoldier, nullptr);
  EXPECT_EQ(a.tile, &second);
  EXPECT_TRUE(first.SetSoldier(nullptr));
  m.map.Reset();
  EXPECT_EQ(second.m_tSoldier, nullptr);
  EXPECT_EQ(a.tile, nullptr);
}

TEST(CombatMapTiles, NeighbourOrders) {
  MapOf m(1001);
  HexTile& mid = m.at(3, 3);
  auto directions = [&](const std::vector<HexTile*>& tiles) {
    std::vector<int> out;
    for (HexTile* t : tiles) out.push_back(HexLib::get_direction(mid.m_tCoord, t->m_tCoord));
    return out;
  };
  EXPECT_EQ(directions(m.map.neighbors(mid)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The order fans out from the wanted direction d: d, d - 1, d + 1, d + 2, d - 2, d + 3, wrapping
  // within 1 to 6. Direction 0 counts as 6.
  EXPECT_EQ(directions(m.map.directionNeighbors(mid, 1)), (std::vector<int>{1, 6, 2, 3, 5, 4}));
  EXPECT_EQ(directions(m.map.directionNeighbors(mid, 4)), (std::vector<int>{4, 3, 5, 6, 2, 1}));
  EXPECT_EQ(directions(m.map.directionNeighbors(mid, 0)), directions(m.map.directionNeighbors(mid, 6)));
  // Row 0, column 0: only east, north-west and north-east exist.
  HexTile& corner = m.at(0, 0);
  std::vector<int> around;
  for (HexTile* t : m.map.directionNeighbors(corner, 1))
    around.push_back(HexLib::get_direction(corner.m_tCoord, t->m_tCoord));
  // Directions without a tile are skipped and the rest keep their order: 1, 6, 2, 3, 5, 4 shrinks
  // to 1, 6, 5.
  EXPECT_EQ(around, (std::vector<int>{1, 6, 5}));
}

// A step between neighbouring walkable tiles weighs 10. The last argument is the number of jumps
// allowed onto tiles that cannot be walked.
TEST(CombatMapWeights, SelfNeighbourAndJumps) {
  MapOf m(1006);
  EXPECT_EQ(m.map.GetMapWeight(m.at(3, 3), m.at(3, 3), 0), 0);
  EXPECT_EQ(m.map.GetMapWeight(m.at(3, 3), m.at(4, 3), 0), 10);
  // Wall tile (3, 2) beside walked tiles: one jump, least walked neighbour.
  HexTile& wall = m.at(3, 2);
  HexTile& from = m.at(3, 5);
  double least = 1e9;
  for (HexTile* n : m.map.neighbors(wall))
    if (CombatMap::cost(*n, false) > 0) least = std::min(least, *m.map.GetMapWeight(from, *n, 0));
  EXPECT_EQ(least, 20);  // two rows up
  EXPECT_EQ(m.map.GetMapWeight(from, wall, 0), std::nullopt);
  // The jump itself costs nothing: the wall takes over the least weight among its walkable
  // neighbours, here 20.
  EXPECT_EQ(m.map.GetMapWeight(from, wall, 1), least);
  // Next to the from tile itself the least walked weight is 0.
  EXPECT_EQ(m.map.GetMapWeight(m.at(3, 3), wall, 1), 0);
}

TEST(CombatMapStep, WallRecordExamples) {
  MapOf m(1006);
  Soldier walker, flier, target;
  flier.fly = true;
  m.at(3, 0).SetSoldier(&target);
  HexTile& from = m.at(3, 3);
  std::vector<std::string> foot, fly;
  for (HexTile* n : m.map.neighbors(from)) {
    const auto w = CombatMap::cost(*n, false) > 0 ? m.map.GetMapWeight(*n, *target.tile, 1) : std::nullopt;
    foot.push_back(w ? std::to_string(static_cast<int>(*w)) : "x");
    fly.push_back(std::to_string(static_cast<int>(HexLib::hex_distance(n->m_tCoord, target.tile->m_tCoord))));
  }
  // The entries follow directions 1 to 6. The walls at 2 and 3 force a detour, and the least
  // weight, 60, lies to the west, so the walker steps to 2/3, away from the target's column.
  EXPECT_EQ(foot, (std::vector<std::string>{"80", "x", "x", "60", "70", "80"}));
  EXPECT_EQ(fly, (std::vector<std::string>{"3", "2", "2", "3", "4", "4"}));
  from.SetSoldier(&walker);
  EXPECT_EQ(m.cell(m.map.FindMoveDirection(walker, target)), (OffsetCoord{2, 3}));
  // The tile has to be emptied before the flier is placed, since an occupied tile refuses a second
  // soldier.
  walker.tile->SetSoldier(nullptr);
  from.SetSoldier(&flier);
  // Directions 2 and 3 tie at distance 2, and the first in neighbour order wins.
  EXPECT_EQ(m.cell(m.map.FindMoveDirection(flier, target)), (OffsetCoord{3, 2}));
  flier.tile->SetSoldier(nullptr);

  Soldier other, far;
  m.at(4, 0).SetSoldier(&far);
  m.at(4, 4).SetSoldier(&other);
  std::vector<double> weights;
  for (HexTile* n : m.map.neighbors(*other.tile)) weights.push_back(*m.map.GetMapWeight(*n, *far.tile, 1));
  EXPECT_EQ(weights, (std::vector<double>{110, 100, 90, 90, 100, 110}));
  // Again a tie, 90 in directions 3 and 4, settled for the earlier one, which leads to 4/3.
  EXPECT_EQ(m.cell(m.map.FindMoveDirection(other, far)), (OffsetCoord{4, 3}));
}

TEST(CombatMapStep, InRangeStopsWhateverLiesBetween) {
  MapOf m(1006);
  Soldier s, t;
  s.range = 3;
  m.at(3, 3).SetSoldier(&s);
  m.at(3, 0).SetSoldier(&t);
  // The hex distance from 3/3 to 3/0 is 3, equal to the range, and null here means there is no
  // need to move. The wall in between plays no part.
  EXPECT_EQ(m.map.FindMoveDirection(s, t), nullptr);
}

// A tile of 1020 whose neighbours are all obstacles: two links deep.
HexTile* enclosedObstacle(MapOf& m) {
  for (HexTile* t : m.map.tiles()) {
    if (CombatMap::cost(*t, false) > 0) continue;
    // A tile on the map's edge has fewer than six neighbours and is ruled out, as it would not be
    // surrounded on every side.
    bool enclosed = m.map.neighbors(*t).size() == 6;
    for (HexTile* n : m.map.neighbors(*t)) enclosed = enclosed && CombatMap::cost(*n, false) <= 0;
    if (enclosed) return t;
  }
  return nullptr;
}

TEST(CombatMapStep, TargetTwoLinksDeepStopsWalkerNotFlier) {
  MapOf m(1020);
  HexTile* deep = enclosedObstacle(m);
  ASSERT_NE(deep, nullptr);
  Soldier walker, flier, target;
  flier.fly = true;
  deep->SetSoldier(&target);
  m.at(0, 3).SetSoldier(&walker);
  // A single jump reaches an obstacle that touches a walkable tile, but this one lies a link
  // further in, so it has no weight on foot. The walker gets no step and his moveTargetDirty stays
  // unset.
  EXPECT_EQ(m.map.FindMoveDirection(walker, target), nullptr);
  EXPECT_EQ(walker.moveTargetDirty, nullptr);
  m.at(0, 3).SetSoldier(nullptr);
  m.at(0, 3).SetSoldier(&flier);
  HexTile* step = m.map.FindMoveDirection(flier, target);
  ASSERT_NE(step, nullptr);
  EXPECT_LT(HexLib::hex_distance(step->m_tCoord, deep->m_tCoord),
            HexLib::hex_distance(m.at(0, 3).m_tCoord, deep->m_tCoord));
}

TEST(CombatMapStep, OccupiedBestTileTurnsToTheSearchAndMarks) {
  MapOf m(1001);
  Soldier s, blocker, target;
  m.at(2, 3).SetSoldier(&s);
  m.at(3, 3).SetSoldier(&blocker);
  m.at(6, 3).SetSoldier(&target);
  HexTile* step = m.map.FindMoveDirection(s, target);
  ASSERT_NE(step, nullptr);
  EXPECT_NE(step, blocker.tile);
  // The blocked tile 3/3 would have brought the distance from 4 down to 3. The way around begins
  // with a sidestep that leaves it at 4, so a step need not come closer.
  EXPECT_EQ(HexLib::hex_distance(step->m_tCoord, target.tile->m_tCoord), 4);
  EXPECT_EQ(s.moveTargetDirty, &target);
}

TEST(CombatMapSearch, EndHeldOccupantsAndWalls) {
  MapOf m(1001);
  Soldier target, wall[6], corpse;
  HexTile& end = m.at(3, 3);
  // The end tile is occupied on purpose: its occupant must not block the path that leads to him.
  end.SetSoldier(&target);
  auto path = m.map.FindMovePath(m.at(0, 3), end, false);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->end, &end);
  // Ring the end tile with living soldiers: no way in.
  auto ring = m.map.neighbors(end);
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i]->SetSoldier(&wall[i]);
  EXPECT_FALSE(m.map.FindMovePath(m.at(0, 3), end, false));
  // A dead soldier does not block; the path then passes its tile.
  ring[3]->SetSoldier(nullptr);
  corpse.dead = true;
  ring[3]->SetSoldier(&corpse);
  path = m.map.FindMovePath(m.at(0, 3), end, false);
  ASSERT_TRUE(path);
  // cameFrom maps a tile's hash to the tile it was entered from. With only ring[3] passable, the
  // end can only have been entered from there.
  EXPECT_EQ(path->cameFrom.at(end.m_hashVal), ring[3]);
  for (const auto& [hash, from] : path->cameFrom)
    if (hash != end.m_hashVal) {
      EXPECT_TRUE(!from->m_tSoldier || from->m_tSoldier->IsDead());
    }
}

TEST(CombatMapSearch, EqualCostTilesKeepTheirFrontierOrder) {
  // From (0, 0, 0) to (-1, 2, -1) two paths cost 20: through column 0 of
  // row 1 (direction 5) and through column 1 of row 1 (direction 6). The
  // frontier keeps direction 5 ahead of 6, so the search goes through it.
  MapOf m(1001);
  auto path = m.map.FindMovePath(m.at(0, 0), m.at(0, 2), false);
  ASSERT_TRUE(path);
  EXPECT_EQ(m.cell(path->cameFrom.at(m.at(0, 2).m_hashVal)), (OffsetCoord{0, 1}));
}

TEST(CombatMapSearch, ObstaclesWallOffForWalkersOnly) {
  MapOf m(1006);
  auto foot = m.map.FindMovePath(m.at(3, 3), m.at(3, 0), false);
  ASSERT_TRUE(foot);
  // On foot the only way down is column 0 of row 2.
  bool throughGap = false;
  // The check looks for 0/2 among the tiles the search moved on from.
  for (const auto& [hash, from] : foot->cameFrom) throughGap = throughGap || from == &m.at(0, 2);
  EXPECT_TRUE(throughGap);
  EXPECT_TRUE(m.map.FindMovePath(m.at(3, 3), m.at(3, 0), true));
}

TEST(CombatMapUnits, EnemiesInRangeAndAllies) {
  MapOf m(1001);
  Soldier self, ally, enemyNear, enemyFar, deadEnemy;
  enemyNear.defend = enemyFar.defend = deadEnemy.defend = true;
  deadEnemy.dead = true;
  m.at(3, 3).SetSoldier(&self);
  m.at(4, 3).SetSoldier(&ally);
  m.at(2, 3).SetSoldier(&enemyNear);
  m.at(3, 4).SetSoldier(&deadEnemy);
  m.at(6, 3).SetSoldier(&enemyFar);
  EXPECT_EQ(m.map.FindEnemysInRange(*self.tile, 1), std::vector<HexTile*>{enemyNear.tile});
  // enemyFar stands at distance 3, so the range includes its limit. The dead enemy next to self is
  // left out at both ranges.
  EXPECT_EQ(m.map.FindEnemysInRange(*self.tile, 3), (std::vector<HexTile*>{enemyNear.tile, enemyFar.tile}));
  // With the extra flag the search returns one tile although two enemies are in range.
  EXPECT_EQ(m.map.FindEnemysInRange(*self.tile, 3, true).size(), 1u);
  self.confused = true;
  // Confusion turns the query round: the ally becomes the target and the enemies drop out, while
  // FindAdjacentAllys still reports the same ally.
  EXPECT_EQ(m.map.FindEnemysInRange(*self.tile, 3), std::vector<HexTile*>{ally.tile});
  EXPECT_EQ(m.map.FindAdjacentAllys(*self.tile), std::vector<MapSoldier*>{&ally});
}

TEST(CombatMapWeights, SharedCacheAndInitMapWeight) {
  auto cache = std::make_shared<MapWeightCache>();
  CombatMap::InitMapWeight(1006, loadRecord(1006), cache);
  EXPECT_EQ(cache->size(), 52u);
  CombatMap map(1006, loadRecord(1006), cache);
  EXPECT_EQ(map.GetMapWeight(*map.tileAt(3, 3), *map.tileAt(4, 3), 0), 10);
  // The size is still 52 after the lookup, so the map found its weights in the prepared cache and
  // added no entry of its own.
  EXPECT_EQ(cache->size(), 52u);
}

}  // namespace
}  // namespace combat
