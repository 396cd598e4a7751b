// Stacks knocked away, thrown behind and set next to their move target.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/models/combat/field/kinds_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

std::shared_ptr<CombatMap> map1002() { return std::make_shared<CombatMap>(1002, readSource("config/combatmap/1002")); }

// An attacker (the source) and a defender (the owner) set on chosen tiles.
struct Knock : Fighting {
  explicit Knock(const std::shared_ptr<CombatMap>& map = map1001(), int defenders = 2)
      : Fighting({{10, 1, 1}, {10, 2, 2}}, stacks(defenders), map) {}
  static std::vector<StackSpec> stacks(int n) {
    std::vector<StackSpec> out;
    for (int i = 1; i <= n; ++i) out.push_back({10, static_cast<double>(i), static_cast<double>(i)});
    return out;
  }
  CombatSoldier& attacker() { return stack(false, 0); }
  CombatSoldier& defender() { return stack(true, 0); }
  HexTile* at(const Hex& h) { return field.m_tMap->tileAt(h); }
  void place(CombatSoldier& s, const Hex& h) {
    HexTile* tile = at(h);
    ASSERT_NE(tile, nullptr);
    if (tile->m_tSoldier == &s) return;
    ASSERT_TRUE(tile->SetSoldier(&s));
  }
  // Attacker at a, defender one step from it in direction d.
  void setUp(const Hex& a, int d) {
    // Clear both tiles of bystanders first.
    for (const Hex& h : {a, HexLib::hex_neighbor(a, d)})
      if (HexTile* t = at(h); t && t->m_tSoldier && t->m_tSoldier != &attacker() && t->m_tSoldier != &defender())
        t->SetSoldier(nullptr);
    place(attacker(), a);
    place(defender(), HexLib::hex_neighbor(a, d));
  }
};

const Hex kCentre = HexLib::roffset_to_cube(HexLib::EVEN, {2, 3});

TEST(MoveKinds, CollideDistancesAndDraws) {
  struct Case {
    const char* name;
    const char* params;
    int draws;
    const char* bound;  // the draw's bound as the line writes it, or ""
    // Of the landing tile from the attacker: beyond the old distance 1, at
    // most one past the walk's end.
    double minDistance, maxDistance;
  };
  const Case cases[] = {
      {"power 1, no draw", "power = 1", 0, "", 2, 3},
      {"power 2 to 4", "power = 2, powermax = 4", 1, "num:3 ", 2, 6},
      {"power 0 throws behind", "", 0, "", 2, 2},
      {"power -1 behind", "power = -1", 0, "", 2, 3},
      {"power -1 to -2", "power = -1, powermax = -2", 1, "num:2 ", 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Knock f;
    f.setUp(kCentre, 1);
    f.effect(140, 32, c.params);
    const Hex from = kCentre;
    const auto lines = f.lines().size();
    EXPECT_TRUE(f.apply(f.defender(), &f.attacker(), 140));
    int draws = 0;
    for (std::size_t i = lines; i < f.lines().size(); ++i)
      if (withoutLocation(f.lines()[i]).rfind("random number", 0) == 0) {
        ++draws;
        EXPECT_NE(f.lines()[i].find(c.bound), std::string::npos) << f.lines()[i];
      }
    EXPECT_EQ(draws, c.draws);
    EXPECT_EQ(f.count("Trig Buff Collide! trigType:1.0"), 1);
    const double d = HexLib::hex_distance(f.defender().tile->m_tCoord, from);
    EXPECT_GE(d, c.minDistance);
    EXPECT_LE(d, c.maxDistance);
    EXPECT_EQ(f.defender().m_eCurStatus, UNIT_STATUS_WAIT);
    EXPECT_EQ(f.defender().position, HexLib::hex_to_pixel(f.field.m_tMap->m_Layout, f.defender().tile->m_tCoord));
  }
}

TEST(MoveKinds, CollideLandsNextToTheLastTileOfTheWalk) {
  // power p walks floor(|p|) + 1 steps from the attacker: away from the
  // defender for p > 0, away from it behind the attacker for p <= 0.
  struct Case {
    const char* name;
    const char* params;
    int steps;
    bool behind;
  };
  const Case cases[] = {
      {"power 1", "power = 1", 2, false},
      {"power 3", "power = 3", 4, false},
      {"power 0", "", 1, true},
      {"power -2", "power = -2", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Knock f;
    // A start whose line of steps + 1 tiles, both ways, lies on the map.
    const int towards = 1, away = 4;
    const int walk = c.behind ? away : towards;
    const HexTile* start = nullptr;
    for (const HexTile* t : f.field.m_tMap->tiles()) {
      bool fits = f.at(HexLib::hex_neighbor(t->m_tCoord, away)) != nullptr;
      Hex h = t->m_tCoord;
      for (int i = 0; i <= c.steps && fits; ++i) fits = (f.at(h = HexLib::hex_neighbor(h, walk)) != nullptr);
      if (fits && f.at(HexLib::hex_neighbor(t->m_tCoord, towards))) {
        start = t;
        break;
      }
    }
    ASSERT_NE(start, nullptr);
    const Hex from = start->m_tCoord;
    f.setUp(from, towards);
    f.effect(141, 32, c.params);
    const int before = f.draws();
    ASSERT_TRUE(f.apply(f.defender(), &f.attacker(), 141));
    EXPECT_EQ(f.draws(), before);
    Hex reached = from;
    for (int i = 0; i < c.steps; ++i) reached = HexLib::hex_neighbor(reached, walk);
    HexTile* expected = nullptr;
    for (HexTile* n : f.field.m_tMap->neighbors(*f.at(reached)))
      if (HexLib::hex_distance(n->m_tCoord, from) > 1 && (!n->m_tSoldier || n->m_tSoldier == &f.defender())) {
        expected = n;
        break;
      }
    EXPECT_EQ(f.defender().tile, expected);
  }
}

TEST(MoveKinds, CollideWalkEndingOnABlockedTileFindsNoLanding) {
  Knock f(map1002());
  const Hex blocked{2, 1, -3};
  ASSERT_LE(CombatMap::cost(*f.at(blocked), false), 0);
  // A line of two open tiles leading onto the blocked one.
  int direction = 0;
  for (int d = 1; d <= 6 && !direction; ++d) {
    const Hex a = HexLib::hex_subtract(blocked, HexLib::hex_scale(HexLib::hex_direction(d), 2));
    const HexTile* ta = f.at(a);
    const HexTile* td = f.at(HexLib::hex_neighbor(a, d));
    if (ta && td && CombatMap::cost(*ta, false) > 0 && CombatMap::cost(*td, false) > 0) direction = d;
  }
  ASSERT_NE(direction, 0);
  const Hex a = HexLib::hex_subtract(blocked, HexLib::hex_scale(HexLib::hex_direction(direction), 2));
  f.setUp(a, direction);
  HexTile* before = f.defender().tile;
  f.effect(142, 32, "power = 1");
  EXPECT_TRUE(f.apply(f.defender(), &f.attacker(), 142));
  EXPECT_EQ(f.defender().tile, before);
}

TEST(MoveKinds, CollideFailuresAndARefusedLanding) {
  Knock f;
  f.setUp(kCentre, 1);
  f.effect(143, 32, "power = 1", "stack = 1,");
  // A hero source, and later calls, move nobody.
  EXPECT_FALSE(f.apply(f.defender(), f.field.GetTeamHero(false), 143));
  BuffEffect& effect = *f.defender().GetBuff(143);
  EXPECT_FALSE(effect.Trig(TRIG_TYPE::STACK));
  EXPECT_FALSE(effect.Trig(TRIG_TYPE::EXIT));
  EXPECT_EQ(f.count("Trig Buff Collide! trigType:3.0"), 1);

  // Every landing tile held by a stack waiting to revive but the one it
  // picks: the tile refuses, the stack keeps its tile and place and waits.
  Knock g;
  g.setUp(kCentre, 1);
  const HexTile* reached = g.at(HexLib::hex_neighbor(HexLib::hex_neighbor(kCentre, 1), 1));
  HexTile* landing = nullptr;
  for (HexTile* n : g.field.m_tMap->neighbors(*reached))
    if (HexLib::hex_distance(n->m_tCoord, kCentre) > 1) {
      landing = n;
      break;
    }
  ASSERT_NE(landing, nullptr);
  CombatSoldier& reviving = g.stack(true, 1);
  if (landing->m_tSoldier != &reviving) {
    ASSERT_TRUE(landing->SetSoldier(&reviving));
  }
  reviving.count = 0;
  HexTile* before = g.defender().tile;
  const Point where = g.defender().position;
  g.effect(144, 32, "power = 1");
  EXPECT_TRUE(g.apply(g.defender(), &g.attacker(), 144));
  EXPECT_EQ(g.defender().tile, before);
  EXPECT_EQ(g.defender().position, where);
  EXPECT_EQ(g.defender().m_eCurStatus, UNIT_STATUS_WAIT);
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
}

TEST(MoveKinds, TransLandsNextToTheMoveTarget) {
  Knock f;
  f.setUp(kCentre, 1);
  CombatSoldier& owner = f.stack(false, 1);
  f.field.m_moveTargets[1] = [&f](CombatSoldier&) { return &f.defender(); };
  f.effect(150, 35, "effect = 7");
  ASSERT_TRUE(f.apply(owner, &owner, 150));
  EXPECT_EQ(HexLib::hex_distance(owner.tile->m_tCoord, f.defender().tile->m_tCoord), 1);
  EXPECT_EQ(owner.m_eCurStatus, UNIT_STATUS_WAIT);

  // Six neighbours held: no move.
  Knock g(map1001(), 8);
  CombatSoldier& target = g.defender();
  CombatSoldier& mover = g.stack(false, 1);
  g.field.m_moveTargets[1] = [&target](CombatSoldier&) { return &target; };
  g.place(target, kCentre);
  std::size_t spare = 1;
  for (HexTile* n : g.field.m_tMap->neighbors(*target.tile))
    if (n->m_tSoldier != &g.attacker() && n->m_tSoldier != &mover) {
      if (n->m_tSoldier) n->SetSoldier(nullptr);
      ASSERT_TRUE(n->SetSoldier(&g.stack(true, spare++)));
    }
  HexTile* before = mover.tile;
  g.effect(151, 35, "");
  EXPECT_FALSE(g.apply(mover, &mover, 151));
  EXPECT_EQ(mover.tile, before);
}

}  // namespace
}  // namespace combat::fieldtest
