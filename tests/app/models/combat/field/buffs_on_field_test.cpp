// Effect lives and trigger delays on the field's own logic clock.
#include <gtest/gtest.h>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combat::fieldtest {
namespace {

// A round in its fighting phase, at logic frame 0.
struct Fighting : Battle {
  // Drives the field from its opening into the fight: one call for the opening step, sixty more
  // for two seconds at thirty steps a second, and a last one to enter the fight. The tests assert
  // the phase first because their expected clock values count from here.
  Fighting() : Battle(true) {
    field.m_fMaxTime = 10;
    armies({teamInfo({{}})}, {teamInfo({{}})});
    field.PrepareCombat();
    field.StartCombat(false);
    field.Update(FIELD_CONFIG::UPDATE_DT);
    for (int i = 0; i < 60; ++i) field.Update(FIELD_CONFIG::UPDATE_DT);
    field.Update(FIELD_CONFIG::UPDATE_DT);
  }
  void step() { field.Update(FIELD_CONFIG::UPDATE_DT); }
};

TEST(BuffsOnField, ALifeOfZeroEndsInTheNextLogicPass) {
  Fighting f;
  ASSERT_EQ(f.field.m_eFrameStatus, FrameStatus::Fighting);
  f.templates->effect(70, "{ tmplid = 70, type = 22, params = { lifebase = 0 } }");
  // The clock reads 33, 66 and 100 after the first three steps, so a life of 100 outlasts the
  // first pass and is gone when the loop below stops at 100.
  f.templates->effect(71, "{ tmplid = 71, type = 22, params = { lifebase = 100 } }");
  CombatSoldier& stack = f.stack(false, 0);
  stack.CreateBuff(&stack, 70, 1);
  stack.CreateBuff(&stack, 71, 1);
  ASSERT_NE(stack.GetBuff(70), nullptr);
  f.step();  // logic clock 33
  EXPECT_EQ(stack.GetBuff(70), nullptr);
  EXPECT_NE(stack.GetBuff(71), nullptr);
  while (f.field.m_nCombatLogicTime < 100) f.step();
  EXPECT_EQ(stack.GetBuff(71), nullptr);
}

TEST(BuffsOnField, ADelayOfThreeSecondsFirstFiresAt3033) {
  Fighting f;
  ASSERT_EQ(f.field.m_eFrameStatus, FrameStatus::Fighting);
  f.templates->effect(72, "{ tmplid = 72, type = 22, params = { lifebase = -1 } }");
  f.templates->trigger(73,
                       "{ tmplid = 73, timing = 1, delay = 3000, type = 0, effectlist = {72}, "
                       "trigprobfunc = \"function(level) return 10000 end\" }");
  CombatSoldier& stack = f.stack(false, 0);
  ASSERT_NE(stack.CreateBuffTrigger(&stack, 73, 1), nullptr);
  double firstFiring = -1;
  // The limit of 4000 ends the loop when the trigger stays silent; firstFiring is then still -1
  // and the check fails instead of the test hanging.
  while (f.field.m_nCombatLogicTime < 4000 && firstFiring < 0) {
    f.step();
    if (stack.GetBuff(72)) firstFiring = f.field.m_nCombatLogicTime;
  }
  // Step 91 gives 91 * 1000 / 30 = 3033.3, floored to 3033: the pass at 3000 does not fire yet.
  EXPECT_EQ(firstFiring, 3033);
}

}  // namespace
}  // namespace combat::fieldtest
