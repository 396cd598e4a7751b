// Control effects on stacks of a real field: what the handlers write is
// what the stacks, their move search and their target choice read.
#include <gtest/gtest.h>

#include "app/models/combat/buff/buffeffect.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combat {
namespace {

using namespace fieldtest;

struct Controlled : Battle {
  Controlled() {
    templates->effect(260,
                      "{ tmplid = 260, type = 26, params = { lifebase = -1, soldierType = {1, 2}, markRange = 30 } }");
    templates->effect(290, "{ tmplid = 290, type = 29, params = { lifebase = -1 } }");
    templates->effect(380, "{ tmplid = 380, type = 38, params = { lifebase = -1 } }");
    armies({teamInfo({{.initpos = 7}})}, {teamInfo({{.initpos = 7}, {.sort = 2, .initpos = 1}})});
    field.PrepareCombat();
  }
  void put(BuffOwner& on, BuffOwner* from, double id) { BuffEffect::Create(on, from, id, 1, field.GetLogFunc()); }
};

TEST(StackControl, AMarkTauntsTheMoveSearchAndTheTargetChoice) {
  Controlled b;
  CombatSoldier& seeker = b.stack(false, 0);
  CombatSoldier& marked = b.stack(true, 1);
  ASSERT_NE(seeker.FindMoveTarget(), &marked);
  const std::int64_t shape = b.field.m_nShapeCount;
  b.put(marked, nullptr, 260);
  EXPECT_EQ(b.field.m_nShapeCount, shape + 1);
  EXPECT_TRUE(marked.IsMarked(1, 30));
  EXPECT_FALSE(marked.IsMarked(1, 31));
  EXPECT_FALSE(marked.IsMarked(3, 1));
  EXPECT_EQ(seeker.FindMoveTarget(), &marked);
  marked.GetBuff(260)->OnBuffEnd();
  EXPECT_FALSE(marked.IsMarked(1, 1));
  EXPECT_NE(seeker.FindMoveTarget(), &marked);
}

TEST(StackControl, ConfusionTurnsTheStackAndDecayFromAHeroKeepsItsCount) {
  Controlled b;
  CombatSoldier& stack = b.stack(false, 0);
  stack.moveTargetShape = 5;
  b.put(stack, nullptr, 290);
  EXPECT_TRUE(stack.IsConfused());
  EXPECT_EQ(stack.moveTargetShape, 0);
  EXPECT_EQ(stack.FindMoveTarget(), nullptr);  // itself, within reach
  stack.GetBuff(290)->OnBuffEnd();
  EXPECT_FALSE(stack.IsConfused());
  // A hero has no move target to change; its count still holds.
  BuffOwner* hero = b.field.GetTeamHero(true);
  ASSERT_NE(hero, nullptr);
  b.put(stack, hero, 380);
  EXPECT_EQ(hero->m_tSPCondition.Count(CombatEnum::SP_CONDITION::DECAY), 1);
  EXPECT_EQ(stack.m_tSPCondition.Count(CombatEnum::SP_CONDITION::DECAY), 0);
}

}  // namespace
}  // namespace combat
