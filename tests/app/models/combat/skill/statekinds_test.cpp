// The effect kinds that keep state on their owner or act once: counters,
// immunity, dispel, chance records, special parameters, corrections, damage
// over time, kills and raising the dead.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/models/combat/buff/corrections.hpp"
#include "tests/app/models/combat/skill/kind_fakes.hpp"

namespace combat::fakes {
namespace {

using Key = CombatEnum::SP_CONDITION;

// Fixture for the effect kinds: one field with attacker a (id 1) and defender d (id -1). The field
// keeps plain pointers to both, so they live beside it as members. f is declared first because
// both stacks are constructed from it.
struct Kinds : ::testing::Test {
  KindField f;
  KindStack a{f, 1};
  KindStack d{f, -1, true};
  Kinds() {
    f.atkSoldiers = {&a};
    f.defSoldiers = {&d};
  }
  void end(KindStack& s, double id) { s.GetBuff(id)->OnBuffEnd(); }
  // Reads one number out of a chance record. A missing key, a missing field and a field that is no
  // number all give -1, so a test that expects a real amount fails instead of reading a default
  // zero.
  double record(const KindStack& s, Key key, const char* field) {
    const auto it = s.m_tSPCondition.records.find(key);
    return it == s.m_tSPCondition.records.end() ? -1 : it->second.asTable().get(field).numberOr(-1);
  }
};

TEST_F(Kinds, CountersRiseWithEachStackAndFallOnce) {
  struct Case {
    int type;
    Key key;
  };
  // Each type gets a field and a stack of its own, so its counter starts at 0 and nothing left by
  // the type before can add to it.
  for (const Case c : {Case{3, Key::DAZE}, Case{18, Key::STOP}, Case{19, Key::MAX_DMG}, Case{20, Key::DISABLE}}) {
    KindField g;
    KindStack s{g, 1};
    g.effect(10, "{ tmplid = 10, type = " + std::to_string(c.type) + ", params = { stack = 1, lifebase = -1 } }");
    std::vector<double> seen;
    for (int i = 0; i < 3; ++i) {
      s.CreateBuff(&s, 10, 1);
      seen.push_back(s.m_tSPCondition.Count(c.key));
    }
    // Three creations share one effect, which is ended once here. That takes one count back, not
    // three, so the sequence reads 1, 2, 3, 2.
    s.GetBuff(10)->OnBuffEnd();
    seen.push_back(s.m_tSPCondition.Count(c.key));
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 3, 2})) << c.type;
  }
}

TEST_F(Kinds, StateCountersRefuseHeroesButDisableTakesThem) {
  // The hero gets one effect of each sort. Type 3 leaves DAZE at 0, while type 20 raises DISABLE
  // to 1 and logs its line once, so the refusal depends on the kind and not just on the owner.
  FakeUnit hero(f, CombatEnum::HERO, 0);
  f.effect(10, "{ tmplid = 10, type = 3, params = { lifebase = -1 } }");
  f.effect(11, "{ tmplid = 11, type = 20, params = { lifebase = -1 } }");
  hero.CreateBuff(&hero, 10, 1);
  hero.CreateBuff(&hero, 11, 1);
  EXPECT_EQ(hero.m_tSPCondition.Count(Key::DAZE), 0);
  EXPECT_EQ(hero.m_tSPCondition.Count(Key::DISABLE), 1);
  EXPECT_EQ(f.count("trig buff effect disable"), 1);
}

// Group 206 is listed by both effects, so its count goes to 2 and drops to 1 when effect 21 ends.
// The chance is one shared value: 3000 is overwritten by 1000, and 1000 stays even though the
// effect that wrote it is gone and effect 20 still holds.
TEST_F(Kinds, ImmunityCountsGroupsAndTheLastCallSetsTheChance) {
  f.effect(20, "{ tmplid = 20, type = 15, params = { grouplist = {206}, prob = 3000, lifebase = -1 } }");
  f.effect(21, "{ tmplid = 21, type = 15, params = { grouplist = {206}, prob = 1000, lifebase = -1 } }");
  d.CreateBuff(&d, 20, 1);
  d.CreateBuff(&d, 21, 1);
  EXPECT_EQ(d.m_tSPCondition.immune->immuneList.at(206), 2);
  end(d, 21);
  EXPECT_EQ(d.m_tSPCondition.immune->immuneList.at(206), 1);
  EXPECT_EQ(d.m_tSPCondition.immune->prob, 1000);
}

// buffnum = 10 is above every number held here, so the candidates run out first. Holding 0, 1 or 3
// effects costs 0, 1 or 3 draws, and an empty list costs none.
TEST_F(Kinds, DispelDrawsOncePerRemoval) {
  for (int held : {0, 1, 3}) {
    KindField g;
    KindStack s{g, 1};
    for (int i = 0; i < held; ++i)
      g.effect(30 + i, "{ tmplid = " + std::to_string(30 + i) + ", type = 3, group = 5, params = { lifebase = -1 } }");
    g.effect(40, "{ tmplid = 40, type = 11, params = { grouplist = {5}, buffnum = 10 } }");
    for (int i = 0; i < held; ++i) s.CreateBuff(&s, 30 + i, 1);
    // Taken after the held effects are placed, so the difference counts just the draws of the
    // dispel.
    const int before = g.draws();
    s.CreateBuff(&s, 40, 1);
    EXPECT_EQ(g.draws() - before, held);
    EXPECT_EQ(s.m_tSPCondition.Count(Key::DAZE), 0) << held;  // each exit ran
    for (int i = 0; i < held; ++i) EXPECT_EQ(s.GetBuff(30 + i), nullptr);
  }
}

// An effect whose end takes the trigger it placed, both candidates: the
// trigger keeps its place, and picking it after the effect costs a draw
// that removes nothing.
TEST_F(Kinds, ADispelCandidateRemovedByAnotherStillCostsItsDraw) {
  // The trigger's timing of 5 is the index it is later looked up under in m_tTriggers. It shares
  // group 5 with effect 36, which places it, so the dispel finds both.
  f.trigger(35, "{ tmplid = 35, timing = 5, type = 0, group = 5, params = {}, maxtimes = -1, effectlist = {} }");
  f.effect(36,
           "{ tmplid = 36, type = 2, group = 5, params = { type = 0, triggerid = 35, control = 1, lifebase = -1 } }");
  f.effect(40, "{ tmplid = 40, type = 11, params = { grouplist = {5}, buffnum = 10 } }");
  d.CreateBuff(&d, 36, 1);
  ASSERT_EQ(d.m_tTriggers[5].size(), 1u);
  const int before = f.draws();
  d.CreateBuff(&d, 40, 1);
  // Two draws in either order. Trigger first leaves the effect for the second draw; effect first
  // takes the trigger along, and the second draw finds it already gone.
  EXPECT_EQ(f.draws() - before, 2);
  EXPECT_TRUE(d.m_tTriggers[5].empty());
  EXPECT_EQ(d.GetBuff(36), nullptr);
}

// Amounts add up per field: prob 2000 + 3000 = 5000 and times 5000 + 10000 = 15000. Ending effect
// 50 subtracts what it brought, 2000 and 5000, and leaves exactly the share of effect 51.
TEST_F(Kinds, CriticalRecordsSumAndTheFirstEndingTakesItsShareBack) {
  f.effect(50, "{ tmplid = 50, type = 5, params = { prob = 2000, times = 5000, lifebase = -1 } }");
  f.effect(51, "{ tmplid = 51, type = 5, params = { prob = 3000, times = 10000, lifebase = -1 } }");
  a.CreateBuff(&a, 50, 1);
  EXPECT_EQ(f.linesFrom("Counter Buff").size(), 1u);
  const std::vector<std::string> lines = f.lines();
  const auto first = std::find(lines.begin(), lines.end(), "Counter Buff trigType:1.0");
  // The next two checks step on from this line, so it has to be found first. They also fix the log
  // order: the counter line, then the kind's line, then the amounts.
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(*(first + 1), "SP Condition 5.0 Buff trigType:1.0");
  EXPECT_EQ(*(first + 2), "SP Condition 5.0 buff added prob 2000.0 times 5000.0");
  a.CreateBuff(&a, 51, 1);
  EXPECT_EQ(record(a, Key::CRITICAL, "prob"), 5000);
  EXPECT_EQ(record(a, Key::CRITICAL, "times"), 15000);
  end(a, 50);
  EXPECT_EQ(record(a, Key::CRITICAL, "prob"), 3000);
  EXPECT_EQ(record(a, Key::CRITICAL, "times"), 10000);
}

// A streak record has one level more than a critical one: a layer number, then prob and times.
// With no key in the params the amounts land under layer 1.
TEST_F(Kinds, StreakWithoutAKeyWritesLayerOne) {
  f.effect(52, "{ tmplid = 52, type = 4, params = { prob = 2500, times = 2, lifebase = -1 } }");
  a.CreateBuff(&a, 52, 1);
  const core::Value layer = a.m_tSPCondition.records.at(Key::STREAK).asTable().get(1.0);
  EXPECT_EQ(layer.asTable().get("prob").numberOr(0), 2500);
  EXPECT_EQ(f.count("Streak Buff trigType:1.0"), 1);
}

// 500 - 200 = 300 while both hold. Ending effect 60 subtracts its own 500 and does not reset the
// sum, so -200 remains.
TEST_F(Kinds, SpecialParametersSumAndEndByTheirOwnAmount) {
  f.effect(60, "{ tmplid = 60, type = 22, params = { name = \"SKILL_PROB\", value = 500, lifebase = -1 } }");
  f.effect(61, "{ tmplid = 61, type = 22, params = { name = \"SKILL_PROB\", value = -200, lifebase = -1 } }");
  a.CreateBuff(&a, 60, 1);
  a.CreateBuff(&a, 61, 1);
  EXPECT_EQ(a.GetSPParam("SKILL_PROB"), 300);
  end(a, 60);
  EXPECT_EQ(a.GetSPParam("SKILL_PROB"), -200);
}

// The formula's -50 reaches the stack as +50, so a positive entry in damages is a heal. With DECAY
// raised d gets no entry at all, not even a zero; a, whose DECAY was never raised, shows the same
// effect healing.
TEST_F(Kinds, HealingOverTimeUnderDecayDoesNothing) {
  f.effect(70, "{ tmplid = 70, type = 13, params = { type = 1, value = \"function(level) return -50 end\" } }");
  d.m_tSPCondition.AddCount(Key::DECAY, 1);
  d.CreateBuff(&a, 70, 1);
  EXPECT_TRUE(d.damages.empty());
  d.m_tSPCondition.AddCount(Key::DECAY, -1);
  a.CreateBuff(&a, 70, 1);
  EXPECT_EQ(a.damages, std::vector<double>{50});
}

TEST_F(Kinds, DamageOverTimeRollsOnceAndRepeatsTheRollOnStack) {
  // damage x count x 0.25 with damage 10 to 14 and 3 soldiers: 8 to 11.
  f.effect(71,
           "{ tmplid = 71, type = 12, params = { type = 1001, stack = 1, lifebase = -1,"
           " value = \"function(level, damage, count) return damage * count * 0.25 end\" } }");
  // The soldier count and damage bounds are set on a, the source, though the effect sits on d. The
  // lowest roll gives 10 x 3 x 0.25 = 7.5, the highest 14 x 3 x 0.25 = 10.5; with halves going up
  // these are the bounds 8 and 11 below.
  a.count = 3;
  a.attributes["dmgMin"] = 10;
  a.attributes["dmgMax"] = 14;
  d.CreateBuff(&a, 71, 1);
  EXPECT_EQ(f.draws(), 1);
  ASSERT_EQ(d.damages.size(), 1u);
  EXPECT_GE(-d.damages[0], 8);
  EXPECT_LE(-d.damages[0], 11);
  d.CreateBuff(&a, 71, 1);
  // Still one draw after the second stack: the first result is reused, so both hits are equal.
  EXPECT_EQ(f.draws(), 1);
  EXPECT_EQ(d.damages.size(), 2u);
  EXPECT_EQ(d.damages[1], d.damages[0]);
}

// Two soldiers at 50 hp each make one hit of -100. A formula that returns 0 or -1 causes no hit,
// so a negative number cannot turn into healing.
TEST_F(Kinds, KillTakesWholeSoldiersWorthOfHp) {
  d.attributes["hp"] = 50;
  for (const auto& [n, want] : std::vector<std::pair<int, std::vector<double>>>{{2, {-100}}, {0, {}}, {-1, {}}}) {
    d.damages.clear();
    // The ids 82, 80 and 79 differ, so each case places a new effect and does not stack on the one
    // before.
    f.effect(80 + n, "{ tmplid = " + std::to_string(80 + n) +
                         ", type = 14, params = { value = \"function(level) return " + std::to_string(n) +
                         " end\" } }");
    d.CreateBuff(&a, 80 + n, 1);
    EXPECT_EQ(d.damages, want) << n;
  }
}

TEST(Corrections, MatchingOfKindAndSubtypes) {
  struct Case {
    double type;
    int kind;
    double subtype;
    bool matches;
  };
  // The cases fit a bit mask. The lowest bit of type must equal kind, and the bits above it must
  // hold every bit of subtype: 6 covers subtype 3, since 3 shifted by one is 6, while 4 lacks a
  // bit. 2^63 with subtype 0 asks for no bit at all, so it fails on its range alone.
  const Case cases[] = {
      {30, 0, 1, true},
      {30, 0, 2, true},
      {30, 0, 4, true},
      {30, 0, 8, true},
      {30, 0, 3, true},
      {24, 0, 1, false},
      {24, 0, 4, true},
      {31, 1, 1, true},
      {31, 0, 1, false},
      {6, 0, 3, true},
      {4, 0, 3, false},
      // Bits that are no whole number match nothing (a raw cast was undefined).
      {std::numeric_limits<double>::quiet_NaN(), 0, 1, false},
      {1e300, 0, 1, false},
      {-1e300, 0, 1, false},
      {30, 0, std::numeric_limits<double>::quiet_NaN(), false},
      {30, 0, 1e300, false},
      {30.5, 0, 1, false},
      {9223372036854775808.0, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(corrections::MatchesDamage(c.type, c.kind, c.subtype), c.matches) << c.type << " " << c.subtype;
  // Additive rates are summed first: 2000 - 500 = 1500 on a base of 10000 gives 11500.
  // Multiplicative ones apply in turn, as 1.2 and then 0.5, which gives 6000.
  EXPECT_EQ(corrections::ApplyAdditive(10000, {2000, -500}), 11500);
  EXPECT_EQ(corrections::ApplyMultiplicative(10000, {2000, -5000}), 10000 * 1.2 * 0.5);
}

// Role 1 is the dealing side and role 2 the receiving one. Joining adds the defender's receiving
// values to the attacker's dealing map, and what becomes of them depends on whether the attacker
// already has such a map stored.
TEST_F(Kinds, DefenderCorrectionsStayInTheAttackersStoredMap) {
  f.effect(90,
           "{ tmplid = 90, type = 8, params = { optype = \"add\", role = 1, dmgtype = 30,"
           " value = \"function(level) return 1000 end\", lifebase = -1 } }");
  f.effect(91,
           "{ tmplid = 91, type = 8, params = { optype = \"add\", role = 2, dmgtype = 30,"
           " value = \"function(level) return 500 end\", lifebase = -1 } }");
  KindStack other{f, 2};
  d.CreateBuff(&d, 91, 1);
  // Without a stored dealing map the merge lasts one calculation.
  corrections::Joined(other, d, Key::DMG_ADD);
  EXPECT_FALSE(corrections::RoleMap(other, Key::DMG_ADD, 1, false).isTable());
  a.CreateBuff(&a, 90, 1);
  corrections::Joined(a, d, Key::DMG_ADD);
  // Ended after the join on purpose: d's own entry goes, but the 500 merged into a's stored map
  // stays behind a's 1000.
  end(d, 91);
  const core::Value kept = corrections::RoleMap(a, Key::DMG_ADD, 1, false);
  EXPECT_EQ(corrections::Matching(kept, [](double) { return true; }), (std::vector<double>{1000, 500}));
}

TEST(RaiseDead, RisesOnTheDeathTileOrTheFirstUsableNeighbour) {
  const auto shipped = testMap();
  CombatMap& map = *shipped;
  KindField f;
  KindStack source{f, 1}, dead{f, -1, true}, corpse{f, -2, true}, living{f, -3, true};
  f.effect(100, "{ tmplid = 100, type = 23, params = { percent = 5000 } }");
  // Half of the 15 soldiers it began with rise, 15 x 5000 / 10000 = 7.5. The fraction is kept and
  // not rounded.
  dead.initCount = 15;
  dead.count = 0;
  HexTile* at = map.tileAt(6, 5);
  dead.deadTile = at;
  // A free death tile.
  dead.CreateBuff(&source, 100, 1);
  ASSERT_EQ(dead.summons.size(), 1u);
  EXPECT_EQ(dead.summons[0].tile, at);
  EXPECT_EQ(dead.summons[0].count, 7.5);
  EXPECT_FALSE(dead.summons[0].isDefend);  // the source's side
  // Taken by a corpse, neighbour 1 held by a living stack: neighbour 2.
  corpse.count = 0;
  // A corpse with count 0 still holds its tile, so the death tile no longer counts as free.
  at->SetSoldier(&corpse);
  const std::vector<HexTile*> around = map.neighbors(*at);
  ASSERT_EQ(around.size(), 6u);
  around[0]->SetSoldier(&living);
  dead.GetBuff(100)->OnBuffEnd();
  dead.CreateBuff(&source, 100, 1);
  ASSERT_EQ(dead.summons.size(), 2u);
  EXPECT_EQ(dead.summons[1].tile, around[1]);
  // No death tile: nothing rises.
  dead.GetBuff(100)->OnBuffEnd();
  dead.deadTile = nullptr;
  dead.CreateBuff(&source, 100, 1);
  EXPECT_EQ(dead.summons.size(), 2u);
}

}  // namespace
}  // namespace combat::fakes

namespace combat::fakes {
namespace {

// Rounds with halves going up and then lifts the result to at least 1: 0.4 becomes 0 and then 1,
// 2.5 becomes 3. NaN needs care because every ordered comparison with it is false, so a plain test
// for below 1 would let it through.
TEST(EffectKinds, AHitOrHealIsAtLeastOneAndNeverNotANumber) {
  struct Case {
    double x, want;
  };
  for (const Case c : {Case{std::nan(""), 1}, Case{-5, 1}, Case{0.4, 1}, Case{2.5, 3}, Case{1011.49, 1011}})
    EXPECT_EQ(kinds::atLeastOne(c.x), c.want) << c.x;
}

TEST(EffectKinds, TheBuiltInTableHoldsKindsZeroToTwentyFour) {
  for (int kind = 0; kind <= 24; ++kind)
    EXPECT_NE(BuffHandle::Default().Find(std::optional<double>(kind)), nullptr) << kind;
}

}  // namespace
}  // namespace combat::fakes
