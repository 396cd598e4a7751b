// Damage sent back, turned into heals, and answered by a shield's missile.
#include <gtest/gtest.h>

#include <string>

#include "app/models/combat/buff/otherkinds.hpp"
#include "tests/app/models/combat/field/kinds_fixture.hpp"

namespace combat::fieldtest {
namespace {

// Three attacking stacks against one defender, who took 200 damage.
struct Reflect : Fighting {
  // The base constructor has to build both armies first, as the 200 is written onto a stack that
  // already stands in the field. The tests below rely on it being there.
  Reflect() : Fighting({{10, 1, 1}, {10, 2, 2}, {10, 3, 3}}, {{10, 1, 1}}) { owner().damageTaken = 200; }
  CombatSoldier& owner() { return stack(true, 0); }
  std::vector<double> attackerCounts() {
    std::vector<double> out;
    for (std::size_t i = 0; i < 3; ++i) out.push_back(stack(false, i).count);
    return out;
  }
};

// Every row gets a fresh fight, and three results are compared: whether the use succeeded, how
// many random numbers it drew, and how many soldiers the attackers lost in total.
TEST(ReflectKinds, ReflectionTargetsDrawsAndShares) {
  struct Case {
    const char* name;
    const char* params;
    bool enemyIsHero;
    // Success does not mean harm: several rows succeed with no loss, and only the row without a
    // range fails.
    bool succeeds;
    int draws;
    double lost;  // soldiers lost by the three attackers together
  };
  // The draws of type 1 match the stacks in range beyond number: 3 - 1 = 2, 3 - 0 = 3, 3 - 3 = 0.
  // Percent counts in ten-thousandths, so 5000 of 200 damage is 100 and costs one soldier. With
  // 15000 the 300 is split over three stacks, one soldier each. The formula gets level 2 and gives
  // 10000, the same loss as no percent at all.
  const Case cases[] = {
      {"type 1, number 1", "reflectType = 1, range = 20, number = 1, percent = 5000", false, true, 2, 1},
      {"type 1, number 0", "reflectType = 1, range = 20, number = 0", false, true, 3, 0},
      {"type 1, all three", "reflectType = 1, range = 20, number = 3, percent = 15000", false, true, 0, 3},
      {"type 1, none in range", "reflectType = 1, range = 0", false, true, 0, 0},
      {"type 2, the attacker", "reflectType = 2, range = 20", false, true, 0, 2},
      {"type 2, a hero", "reflectType = 2, range = 20", true, true, 0, 0},
      {"other type", "reflectType = 3, range = 20", false, true, 0, 0},
      {"no range", "reflectType = 1, number = 1", false, false, 0, 0},
      {"formula share",
       "reflectType = 2, range = 20, percent = \"function(level, owner, source) return 5000 * level end\"", false, true,
       0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reflect f;
    // The cast gives both branches one pointer type. The stack chosen is the middle attacker, so
    // type 2 has to follow enemy and not simply take the first stack.
    f.owner().enemy = c.enemyIsHero ? static_cast<BuffOwner*>(f.field.GetTeamHero(false)) : &f.stack(false, 1);
    f.effect(160, 27, c.params);
    // Draws are taken as a difference around the use and read before the step, so those of the
    // setup and of the step stay out.
    const int before = f.draws();
    EXPECT_EQ(f.apply(f.owner(), &f.owner(), 160, 2), c.succeeds);
    EXPECT_EQ(f.draws() - before, c.draws);
    f.step();
    double lost = 0;
    for (double n : f.attackerCounts()) lost += 10 - n;
    EXPECT_EQ(lost, c.lost);
  }
}

TEST(ReflectKinds, ReflectionNeedsAHitAndPausesForItsLife) {
  Reflect f;
  // Clears the 200 set by the constructor while an enemy is still present, so the missing hit
  // alone explains the failure.
  f.owner().damageTaken.reset();
  f.owner().enemy = &f.stack(false, 0);
  f.effect(161, 27, "reflectType = 2, range = 20", "");
  EXPECT_FALSE(f.apply(f.owner(), &f.owner(), 161));

  Reflect g;
  g.owner().enemy = &g.stack(false, 0);
  g.effect(162, 27, "reflectType = 2, range = 20, lifebase = 6000");
  EXPECT_TRUE(g.apply(g.owner(), &g.owner(), 162));
  g.step();
  EXPECT_EQ(g.stack(false, 0).count, 8);
  // A second hit within the life finds the effect held: nothing.
  EXPECT_FALSE(g.apply(g.owner(), &g.owner(), 162));
  g.step();
  // Another reflection would have cost two more soldiers and left 6.
  EXPECT_EQ(g.stack(false, 0).count, 8);
}

// The heal is half of 400, worth two soldiers. It lifts the third stack from 8 to 10 although the
// first lacks more, and it stops at the initial count: 9 becomes 10, not 11. With nobody wounded
// the use still succeeds.
TEST(ReflectKinds, HealGoesToTheLastWoundedStack) {
  struct Case {
    const char* name;
    std::vector<double> counts;  // of the three attackers, initCount 10
    std::vector<double> after;
  };
  const Case cases[] = {
      {"later wounded", {5, 10, 8}, {5, 10, 10}},
      {"the owner itself", {9, 10, 10}, {10, 10, 10}},
      {"nobody wounded", {10, 10, 10}, {10, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reflect f;
    for (std::size_t i = 0; i < 3; ++i) f.stack(false, i).count = c.counts[i];
    CombatSoldier& owner = f.stack(false, 0);
    owner.damageDealt = 400;
    f.effect(163, 28, "percent = 5000");
    EXPECT_TRUE(f.apply(owner, &owner, 163));
    f.step();
    EXPECT_EQ(f.attackerCounts(), c.after);
  }
  // No hit dealt yet: no heal, failure.
  Reflect f;
  f.effect(164, 28, "");
  EXPECT_FALSE(f.apply(f.stack(false, 0), &f.stack(false, 0), 164));
}

TEST(ReflectKinds, ShieldAnswersTheAttackerWithAMissile) {
  Reflect f;
  CombatSoldier& attacker = f.stack(false, 2);
  f.templates->effect(171, "{ tmplid = 171, type = 99, params = { lifebase = -1 } }");
  f.effect(170, 43, "projectile = 1, damagebuffid = 171, lifebase = 0", "stack = 3,");
  // Built from the constant, so the expected text follows it if the number changes.
  const std::string conditionLine =
      "SP Condition " + core::strprintf("%.1f", kShieldConditionNumber) + " Buff trigType:1.0";

  // No attacker: failure, the two first lines only.
  EXPECT_FALSE(f.apply(f.owner(), &f.owner(), 170));
  EXPECT_EQ(f.count("Pursuit Buff trigType:1.0"), 1);
  EXPECT_EQ(f.count(conditionLine), 1);
  EXPECT_EQ(f.count("create defence shiledid protileid 1 damageid:171"), 0);
  f.step();

  f.owner().enemy = &attacker;
  EXPECT_TRUE(f.apply(f.owner(), &f.owner(), 170));
  EXPECT_EQ(f.count("create defence shiledid protileid 1 damageid:171"), 1);
  // The launch is logged at once, but the effect reaches the attacker only when the missile lands,
  // hence the steps before the next look.
  EXPECT_EQ(attacker.GetBuff(171), nullptr);
  f.steps(60);
  // An assertion that stops the test, because the following lines dereference the buff.
  ASSERT_NE(attacker.GetBuff(171), nullptr);
  EXPECT_EQ(attacker.GetBuff(171)->m_tSource, &f.owner());
  EXPECT_EQ(attacker.GetBuff(171)->m_nLevel, 1);

  // A missing missile record launches nothing and still succeeds.
  f.effect(172, 43, "projectile = 999999, damagebuffid = 171");
  // The enemy is still set from above, so this use differs from the successful one in its missile
  // record and not in a lacking attacker.
  EXPECT_TRUE(f.apply(f.owner(), &f.owner(), 172));
  EXPECT_EQ(f.count("create defence shiledid protileid 999999 damageid:171"), 0);
}

}  // namespace
}  // namespace combat::fieldtest
