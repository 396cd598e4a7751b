/*
 * Checks the conditions a skill must meet before it can be used. Each case builds a one-off skill
 * from a rule and asks it through CheckPreReq. The fake kinds supply the targets and count the
 * selections, which shows whether a check stopped before it looked for an enemy.
 */
#include "app/models/combat/skill/prereqcheck.hpp"

#include <gtest/gtest.h>

#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat {
namespace {

using fakes::FakeField;
using fakes::FakeKinds;
using fakes::FakeUnit;
using fakes::SkillSpec;

class PreReqTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shares group 204 with the trigger below, so that one group count has to take in both effects
    // and triggers.
    field.effect(1, "{ tmplid = 1, type = 22, group = 204, params = { lifebase = -1 } }");
    field.trigger(2, "{ tmplid = 2, timing = 24, type = 0, params = {}, maxtimes = -1, group = 204 }");
  }
  // The parameter text is parsed by registering it as effect 900 and reading its params back,
  // which replaces the text of the call before. Without parameters the rule gets a default value
  // instead of a table.
  bool check(BuffOwner& owner, int kind, const std::string& params = "", int targetKind = 1) {
    SkillSpec spec(21011);
    core::Value table;
    if (!params.empty()) {
      field.effect(900, "{ tmplid = 900, params = {" + params + "} }");
      table = field.m_BuffGetter.GetEffectTmpl(900).asTable().get("params");
    }
    spec.fields.prereq = skill::SkillRule{kind, table};
    spec.fields.target = skill::SkillRule{targetKind, {}};
    return CombatSkill::Create(spec.make(), &owner, 1, &field.log)->CheckPreReq();
  }
  FakeField field;
  FakeKinds kinds{field};
  FakeUnit stack{field, CombatEnum::SOLDIER, 1};
  FakeUnit enemy{field, CombatEnum::SOLDIER, -1, true};
  FakeUnit hero{field, CombatEnum::HERO, 0};
};

TEST_F(PreReqTest, EnemyInRangeRunsTheSkillsOwnSelection) {
  EXPECT_FALSE(check(stack, SkillPreReq::ENEMY_IN_RANGE));         // empty list
  EXPECT_FALSE(check(stack, SkillPreReq::ENEMY_IN_RANGE, "", 2));  // no list
  EXPECT_FALSE(check(stack, SkillPreReq::ENEMY_IN_RANGE, "", 9));  // no selection
  kinds.picked = {&enemy};
  EXPECT_TRUE(check(stack, SkillPreReq::ENEMY_IN_RANGE));
  // Only the two checks with target kind 1 count as selections; kinds 2 and 9 fail without adding
  // to the number.
  EXPECT_EQ(kinds.selections, 2);
  // Never for a hero, which runs no selection.
  EXPECT_FALSE(check(hero, SkillPreReq::ENEMY_IN_RANGE));
  EXPECT_EQ(kinds.selections, 2);
  EXPECT_TRUE(check(hero, SkillPreReq::ALLWAYS));
}

TEST_F(PreReqTest, OwnerBuffCountsEffectsAndTriggersBeforeTheRangeTest) {
  kinds.picked = {&enemy};
  const std::string need = "grouplist = {204}, buffnum = 2";
  stack.CreateBuff(&stack, 1, 1);
  EXPECT_FALSE(check(stack, SkillPreReq::OWNER_BUFF, need));
  // One buff of the two needed is too few, so the check fails before any selection runs.
  EXPECT_EQ(kinds.selections, 0);
  stack.CreateBuffTrigger(&stack, 2, 1);
  EXPECT_TRUE(check(stack, SkillPreReq::OWNER_BUFF, need));
  EXPECT_EQ(kinds.selections, 1);
  // The buffs still suffice, so the next check fails only for want of an enemy.
  kinds.picked.clear();
  EXPECT_FALSE(check(stack, SkillPreReq::OWNER_BUFF, need));
  EXPECT_FALSE(check(stack, SkillPreReq::OWNER_BUFF, "grouplist = {204}"));
  EXPECT_FALSE(check(stack, SkillPreReq::OWNER_BUFF));
  hero.CreateBuff(&hero, 1, 1);
  hero.CreateBuffTrigger(&hero, 2, 1);
  EXPECT_FALSE(check(hero, SkillPreReq::OWNER_BUFF, need));
}

TEST_F(PreReqTest, DeadSoldierNeedsMoreThanHalfLost) {
  struct Case {
    double init, left;
    bool passes;
  };
  // Exactly half lost is not enough: 5 left of 10 fails and 4 passes, as does 1 of 3. A stack that
  // began with 0 soldiers has lost nothing and fails.
  for (const Case& c :
       {Case{10, 5, false}, Case{10, 4, true}, Case{10, 10, false}, Case{3, 1, true}, Case{0, 0, false}}) {
    stack.initCount = c.init;
    stack.count = c.left;
    EXPECT_EQ(check(stack, SkillPreReq::DEAD_SOLDIER), c.passes) << c.init << " " << c.left;
  }
  EXPECT_FALSE(check(hero, SkillPreReq::DEAD_SOLDIER));
}

TEST_F(PreReqTest, KindsOutsideTheTableNeverPass) {
  // A kind without an entry makes the check fail instead of letting the skill through; Find
  // returns null for it.
  for (int kind : {-1, 4, 17}) EXPECT_FALSE(check(stack, kind)) << kind;
  EXPECT_EQ(SkillPreReq::Find(4), nullptr);
}

}  // namespace
}  // namespace combat
