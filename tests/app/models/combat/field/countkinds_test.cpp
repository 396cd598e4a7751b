// Stacks struck by a number of soldiers: their ceiling falls at once, their
// hit points on the frame clock.
#include <gtest/gtest.h>

#include "tests/app/models/combat/field/kinds_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace combat::fieldtest {
namespace {

TEST(CountKinds, StrikeByFloorNeverTheLastOfTheCeiling) {
  struct Case {
    const char* name;
    double count;
    const char* n;  // the formula's result, as record text
    double initCount, after;
    bool succeeds;
  };
  // The result is floored before it is taken off: 2.9 takes 2 from 10 and leaves 8, and 0.7 takes
  // 0 and still succeeds. A result of 7 against a ceiling of 5 stops at 1.
  const Case cases[] = {
      {"by 4", 10, "4", 6, 6, true},
      {"more than the ceiling", 5, "7", 1, 1, true},
      {"ceiling of one", 1, "5", 1, 1, true},
      {"fraction", 10, "2.9", 8, 8, true},
      {"below one", 10, "0.7", 10, 10, true},
      {"no result", 10, "nil", 10, 10, false},
      {"failing formula", 10, "nil + 1", 10, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fighting f({{c.count}}, {{}});
    // The case's n is pasted in as source text, so nil makes the formula return nothing, while nil
    // + 1 raises an error inside it.
    f.effect(80, 44, std::string("value = \"function(level, owner) return ") + c.n + " end\"");
    CombatSoldier& stack = f.stack(false, 0);
    EXPECT_EQ(f.apply(stack, &stack, 80), c.succeeds);
    EXPECT_EQ(stack.initCount, c.initCount);
    f.step();
    EXPECT_EQ(stack.count, c.after);
  }
  // The failing formula's error becomes one error line.
  const auto errors = testsupport::takeErrors();
  // Of the two cases that fail, only the one whose formula raises an error writes a line; a plain
  // nil is refused without one.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("buff 80 formula failed"), std::string::npos);
}

TEST(CountKinds, SoldierCountReadsBothArmiesAndDrawsThroughItsRandomFunction) {
  // Attackers 10 and 10, defenders 30: the owner (first attacker) sees 30
  // soldiers and 2 own entries; confused, 20 and 1.
  struct Case {
    const char* name;
    bool confused;
    const char* formula;
    double initCount;
    int draws;
  };
  // The ceilings are 10 less the formula's result: 30 / 10 leaves 7, and 20 / 10 leaves 8 when
  // confused. In the last row randomFunc(1, 2) gives at least 1 and less than 2, and randomFunc(0,
  // 0) adds 0 without drawing, so the floored sum is 1 and one draw is counted for two calls.
  const Case cases[] = {
      {"soldiers", false, "soldiers / 10", 7, 0},
      {"soldiers, confused", true, "soldiers / 10", 8, 0},
      {"survive", false, "survive", 8, 0},
      {"survive, confused", true, "survive", 9, 0},
      {"two draws", false, "randomFunc(1, 2) + randomFunc(0, 0)", 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fighting f({{10}, {10, 2}}, {{30}});
    f.effect(81, 45,
             std::string("value = \"function(level, soldiers, survive, randomFunc) return ") + c.formula + " end\"");
    CombatSoldier& stack = f.stack(false, 0);
    if (c.confused) stack.m_tSPCondition.AddCount(CombatEnum::SP_CONDITION::CONFUSED, 1);
    // Counted as a difference, so draws made before the effect is applied do not matter.
    const int before = f.draws();
    EXPECT_TRUE(f.apply(stack, &stack, 81));
    EXPECT_EQ(stack.initCount, c.initCount);
    EXPECT_EQ(f.draws() - before, c.draws);
  }
}

TEST(CountKinds, RandomFunctionAtLevelOneDrawsBelow25) {
  Fighting f({{10}}, {{100}});
  f.effect(82, 45,
           "value = \"function(level, soldiers, survive, randomFunc) return soldiers*randomFunc(0.025+(level-1)*0.005,"
           "0.05+(level-1)*0.01)/survive + level*3 end\"");
  CombatSoldier& stack = f.stack(false, 0);
  const auto before = f.lines().size();
  EXPECT_TRUE(f.apply(stack, &stack, 82));
  std::vector<std::string> drawn;
  for (std::size_t i = before; i < f.lines().size(); ++i)
    if (withoutLocation(f.lines()[i]).rfind("random number", 0) == 0) drawn.push_back(f.lines()[i]);
  ASSERT_EQ(drawn.size(), 1u);
  // At level 1 the bounds are 0.025 and 0.05, a width of 25 thousandths. The space after 25 keeps
  // a number such as 250 from matching.
  EXPECT_NE(drawn[0].find("num:25 "), std::string::npos) << drawn[0];
  // 100 x (0.025 .. 0.049) + 3 strikes 5 to 7.
  EXPECT_GE(stack.initCount, 3);
  // Strikes of 5 to 7 leave between 10 - 7 = 3 and 10 - 5 = 5.
  EXPECT_LE(stack.initCount, 5);
}

TEST(CountKinds, OnlyStacksAreStruckAndOnlyOnCreation) {
  Fighting f({{10}}, {{}});
  f.effect(83, 44, "value = \"function(level, owner) return 3 end\"", "stack = 1,");
  CombatSoldier& stack = f.stack(false, 0);
  EXPECT_TRUE(f.apply(stack, &stack, 83));
  BuffEffect& effect = *stack.GetBuff(83);
  EXPECT_TRUE(effect.Trig(TRIG_TYPE::STACK));
  EXPECT_TRUE(effect.Trig(TRIG_TYPE::EXIT));
  // Creation took 3 from 10; the two later calls report success and take nothing more.
  EXPECT_EQ(stack.initCount, 7);
  CombatHero& hero = *f.field.GetTeamHero(false);
  EXPECT_FALSE(f.apply(hero, &hero, 83));
}

}  // namespace
}  // namespace combat::fieldtest
