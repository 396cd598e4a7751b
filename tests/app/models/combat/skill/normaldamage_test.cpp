// The physical hit: hit chance, base roll, corrections, critical hits,
// close-range reduction and counter-attacks, with their draws and lines.
#include <gtest/gtest.h>

#include "tests/app/models/combat/skill/kind_fakes.hpp"

namespace combat::fakes {
namespace {

using Key = CombatEnum::SP_CONDITION;

// Builds a state record. Both numbers are in ten-thousandths: prob 10000 is certain, and times
// 20000 doubles a critical hit.
core::Value chance(double prob, double times) {
  return core::Value(
      core::Table::map({{core::Value("prob"), core::Value(prob)}, {core::Value("times"), core::Value(times)}}));
}

struct Hit : ::testing::Test {
  KindField f;
  KindStack a{f, 1};
  KindStack d{f, -1, true};
  Hit() {
    f.atkSoldiers = {&a};
    f.defSoldiers = {&d};
    f.effect(1, "{ tmplid = 1, type = 0, params = { type = 1 } }");
  }
  // The target owns the effect and the attacker is its source, so this one creation runs the whole
  // hit.
  void hit(double id = 1) { d.CreateBuff(&a, id, 1); }
  // Side by side, each with a normal attack of this hit, the attacker
  // using its own and the defender sure to counter.
  std::shared_ptr<CombatMap> map = testMap();
  void facingWithNormalAttacks() {
    a.tile = map->tileAt(5, 5);
    d.tile = map->tileAt(6, 5);
    a.giveNormalAttack({1});
    d.giveNormalAttack({1});
    a.m_curSkill = a.normal.get();
    d.m_tSPCondition.records[Key::COUNTER] = chance(10000, 0);
  }
};

// Attack 10 on defence 10, ten of ten soldiers, damage 10 to 10: a base of
// 100, doubled without an extra factor.
TEST_F(Hit, FullAccuracyDrawsOnlyTheRoll) {
  hit();
  EXPECT_TRUE(f.linesFrom("accuracy percent:").empty());
  EXPECT_EQ(f.draws(), 1);  // scaled minimum = maximum still draws
  EXPECT_EQ(d.damages, std::vector<double>{-200});
  EXPECT_EQ(f.linesFrom("final damage:"), std::vector<std::string>{"final damage:200"});
  // A hit that lands clears the enemy again when it is done, unlike the miss in the next test.
  EXPECT_EQ(a.enemy, nullptr);
  EXPECT_EQ(d.taken, 200);
  EXPECT_EQ(a.dealt, 200);
}

TEST_F(Hit, AMissFloatsOverTheAttackerAndLeavesThePartiesSet) {
  // Accuracy 10000 less dodge 10000 leaves 0, a certain miss. The percentage line appears here but
  // not at full accuracy, where the check is passed over.
  d.attributes["dodge"] = 10000;
  hit();
  EXPECT_EQ(f.linesFrom("accuracy percent:"), std::vector<std::string>{"accuracy percent:0"});
  EXPECT_TRUE(d.damages.empty());
  EXPECT_EQ(a.floats.size(), 1u);
  EXPECT_TRUE(d.floats.empty());
  EXPECT_EQ(a.enemy, &d);
  EXPECT_EQ(d.enemy, &a);
}

TEST_F(Hit, AMinimumAboveTheMaximumMakesNoDraw) {
  // With 20 above the maximum of 10 there is no range to roll in, and the minimum is used as it
  // is: 20 for ten soldiers, doubled, is 400.
  a.attributes["dmgMin"] = 20;
  hit();
  EXPECT_EQ(f.draws(), 0);
  EXPECT_EQ(d.damages, std::vector<double>{-400});
}

TEST_F(Hit, AStackFactorOfHalfTheSoldiersLeft) {
  a.initCount = 100;
  a.count = 25;
  // A quarter of the soldiers still strikes like 50 of the 100, so losses weaken a hit less than
  // in proportion.
  hit();
  EXPECT_EQ(f.linesFrom("attack soldier infoCount:"), std::vector<std::string>{"attack soldier infoCount:50"});
}

TEST_F(Hit, AttackAndDefenceBothZeroAreEven) {
  // Zero against zero has no ratio, so it has to count as even and give the same 200 as 10 against
  // 10.
  a.attributes["attack"] = 0;
  d.attributes["defence"] = 0;
  hit();
  EXPECT_EQ(d.damages, std::vector<double>{-200});
}

TEST_F(Hit, CriticalMultipliers) {
  struct Case {
    std::optional<std::pair<double, double>> entry;  // prob, times
    double resist;
    double want;
  };
  // The multiplier works on the plain 200: 1.5 gives 300 and 2 gives 400. A multiplier of 0 would
  // leave nothing, so the result is lifted to 1.
  const Case cases[] = {
      {std::nullopt, -10000, -300},      // no entry: 15000
      {std::pair{10000.0, 0.0}, 0, -1},  // times 0: at least 1
      {std::pair{10000.0, 20000.0}, 0, -400},
      {std::pair{0.0, 20000.0}, 0, -200},  // no chance: no draw
  };
  for (const Case& c : cases) {
    // A new field for each row keeps draws, records and damages from adding up.
    KindField g;
    KindStack x{g, 1}, y{g, -1, true};
    g.effect(1, "{ tmplid = 1, type = 0, params = { type = 1 } }");
    if (c.entry) x.m_tSPCondition.records[Key::CRITICAL] = chance(c.entry->first, c.entry->second);
    y.attributes["criticalrisist"] = c.resist;
    y.CreateBuff(&x, 1, 1);
    EXPECT_EQ(y.damages, std::vector<double>{c.want});
    EXPECT_EQ(y.criticals, std::vector<bool>{c.want != -200});
    // The damage roll takes one draw. The critical check takes a second one only if its chance is
    // above zero, which is every row but the one that expects 200.
    EXPECT_EQ(g.draws(), c.want == -200 ? 1 : 2);
  }
}

TEST_F(Hit, CloseRangeReductionIsOnlyForRangedSoldiersAtDistanceOne) {
  struct Case {
    double type;
    int col;
    double want;
  };
  // Columns 6 and 7 are one and two tiles from the attacker in column 5. Only type 2 at distance
  // one loses the 30 percent, 200 x 0.7 = 140; one tile more or another type keeps the full 200.
  for (const Case c : {Case{2, 6, -140}, Case{2, 7, -200}, Case{1, 6, -200}}) {
    KindField g;
    const auto map = testMap();
    KindStack x{g, 1}, y{g, -1, true};
    g.effect(1, "{ tmplid = 1, type = 0, params = { type = 2, reducepercent = 30 } }");
    x.tmpl.asTable().set("type", core::Value(c.type));
    x.tile = map->tileAt(5, 5);
    y.tile = map->tileAt(c.col, 5);
    ASSERT_TRUE(x.tile && y.tile);
    y.CreateBuff(&x, 1, 1);
    EXPECT_EQ(y.damages, std::vector<double>{c.want}) << c.type << " " << c.col;
  }
}

TEST_F(Hit, DrainAndRegenerationHealAfterTheHit) {
  a.attributes["drain"] = 5000;
  d.attributes["regen"] = 2500;
  hit();
  // Both shares are taken of the 200 dealt: regen 2500 returns 50 to the defender and drain 5000
  // returns 100 to the attacker. Heals are recorded as positive amounts, after the hit.
  EXPECT_EQ(d.damages, (std::vector<double>{-200, 50}));
  EXPECT_EQ(a.damages, std::vector<double>{100});
}

TEST_F(Hit, ACounterAttackProvokesNone) {
  facingWithNormalAttacks();
  // Now both sides are sure to counter, so without a stop the two would answer each other
  // endlessly. One damage on each side shows that the chain ends after the first answer.
  a.m_tSPCondition.records[Key::COUNTER] = chance(10000, 0);
  hit();
  EXPECT_EQ(d.damages.size(), 1u);
  EXPECT_EQ(a.damages.size(), 1u);  // the counter-attack's hit
  EXPECT_EQ(f.count("counter attack create buff index 1"), 1);
  // The defender's normal attack is in use only during the counter, while the attacker's own skill
  // stays set.
  EXPECT_EQ(d.m_curSkill, nullptr);
  EXPECT_EQ(a.m_curSkill, a.normal.get());
}

TEST_F(Hit, NoCounterAttackWhenTheHitWouldWipeTheDefenderOut) {
  facingWithNormalAttacks();
  // A single soldier with 50 health cannot survive a hit of 200.
  d.count = 1;
  d.hp = 50;
  d.attributes["hp"] = 50;
  hit();
  EXPECT_TRUE(a.damages.empty());
  // Only the damage roll: the counter's chance is not drawn at all, though it is certain.
  EXPECT_EQ(f.draws(), 1);
}

TEST_F(Hit, CorrectionsOfBothPartiesScaleTheHit) {
  f.effect(2,
           "{ tmplid = 2, type = 8, params = { optype = \"add\", role = 1, dmgtype = 2,"
           " value = \"function(level) return 5000 end\", lifebase = -1 } }");
  f.effect(3,
           "{ tmplid = 3, type = 8, params = { optype = \"multiply\", role = 2, dmgtype = 30,"
           " value = \"function(level) return -5000 end\", lifebase = -1 } }");
  // Each correction sits on the party whose role it names, role 1 on the attacker and role 2 on
  // the defender, and both take part in the same hit.
  a.CreateBuff(&a, 2, 1);
  d.CreateBuff(&d, 3, 1);
  hit();
  EXPECT_EQ(d.damages, std::vector<double>{-150});  // 100 x 1.5 x 0.5 x 2
}

}  // namespace
}  // namespace combat::fakes
