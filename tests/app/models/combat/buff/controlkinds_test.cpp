/*
 * Checks the effects that put a unit under some control: confusion, decay, refused actions, marks,
 * pursuit, a raised streak and shackles. The tests of counts, marks and pursuit describe a record
 * with field.kindEffect, apply it with put, take it away with end, and read what is left on the
 * units. Where the handler's answer matters, field.verdict calls a handler directly instead. The
 * units of a test share one FakeField, whose log and shape counter add up over the whole test, so
 * the expected totals depend on the calls made before them.
 */
#include "app/models/combat/buff/controlkinds.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/models/combat/buff/battle_fakes.hpp"

namespace combat {
namespace {

using CombatEnum::SP_CONDITION;
using fakes::FakeField;
using fakes::FakeStack;
using fakes::FakeUnit;

// Gives each test a new field with a stack on either side and a hero; the hero serves as an owner
// that is no stack.
class ControlKindsTest : public ::testing::Test {
 protected:
  // Effects applied on this field run the handlers of field.handlers, so the kinds must be
  // registered there before a test body starts.
  ControlKindsTest() { BuffHandle::RegisterControlKinds(field.handlers); }

  void put(BuffOwner& on, BuffOwner* from, double id, double level = 1) {
    BuffEffect::Create(on, from, id, level, &field.log);
  }
  // A failed ASSERT_NE returns from this helper but not from the test; it keeps OnBuffEnd from
  // being called on null.
  void end(BuffOwner& on, double id) {
    ASSERT_NE(on.GetBuff(id), nullptr);
    on.GetBuff(id)->OnBuffEnd();
  }
  // Nil stands for a condition without an entry. A table comes back sharing its contents with the
  // unit, so a value taken earlier shows later changes, which the marks test relies on.
  core::Value recordOf(const BuffOwner& unit, SP_CONDITION key) const {
    const auto it = unit.m_tSPCondition.records.find(key);
    return it == unit.m_tSPCondition.records.end() ? core::Value() : it->second;
  }

  // Declared before the units because they are built from it: members are initialised in this
  // order and destroyed in reverse, so the field outlives them.
  FakeField field;
  FakeStack stack{field, 1, false, Hex(0, 0)};
  FakeStack enemy{field, -1, true, Hex(1, 0)};
  FakeUnit hero{field, CombatEnum::HERO, 0};
};

// Looks in BuffHandle::Default(), not in the table the fixture filled, so a kind left out of the
// default registration shows up here.
TEST_F(ControlKindsTest, DefaultTableHoldsTheControlKinds) {
  for (const double kind : {25, 26, 29, 37, 38, 39, 40, 41, 42})
    EXPECT_NE(BuffHandle::Default().Find(std::optional<double>(kind)), nullptr) << kind;
}

TEST_F(ControlKindsTest, CountersRiseOnEveryApplicationAndFallOncePerEnd) {
  struct Case {
    int kind;
    bool onSource;  // the count lands on the effect's source, not its owner
    bool reshapes;  // the counted unit chooses its move target anew
    SP_CONDITION key;
  } cases[] = {
      {29, false, true, SP_CONDITION::CONFUSED},
      {38, true, true, SP_CONDITION::DECAY},
      {40, true, false, SP_CONDITION::REFUSE_ACTION},
  };
  // New stacks each round start with no counts and no shape changes, while the field and its
  // records carry over. The ids therefore differ by kind, such as 290, 291 and 292 for kind 29.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    FakeStack user(field, 2, false, Hex(2, 0));
    FakeStack target(field, -2, true, Hex(3, 0));
    field.kindEffect(c.kind * 10, c.kind);
    field.kindEffect(c.kind * 10 + 1, c.kind);
    field.kindEffect(c.kind * 10 + 2, c.kind, "stack = 1");
    FakeStack& counted = c.onSource ? user : target;
    FakeStack& other = c.onSource ? target : user;
    const auto count = [&] { return counted.m_tSPCondition.Count(c.key); };
    // Two templates count 2; ending one leaves 1.
    put(target, &user, c.kind * 10);
    put(target, &user, c.kind * 10 + 1);
    EXPECT_EQ(count(), 2);
    end(target, c.kind * 10);
    EXPECT_EQ(count(), 1);
    end(target, c.kind * 10 + 1);
    EXPECT_EQ(count(), 0);
    // A stacked effect gives back one count only: the unit stays under it.
    put(target, &user, c.kind * 10 + 2);
    // The same id again stacks the held effect and still counts, so the count goes from 0 to 1 to
    // 2 and the single end below leaves 1.
    put(target, &user, c.kind * 10 + 2);
    end(target, c.kind * 10 + 2);
    EXPECT_EQ(count(), 1);
    // Never below 0.
    counted.m_tSPCondition.AddCount(c.key, -1);
    // The count is emptied by hand between this put and its end, so the end finds nothing to give
    // back and must stop at 0 instead of reaching -1.
    put(target, &user, c.kind * 10);
    counted.m_tSPCondition.AddCount(c.key, -1);
    end(target, c.kind * 10);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(other.m_tSPCondition.Count(c.key), 0);
    // Nine puts and ends were made: four with the two templates, three with the stacked one and
    // two around the emptied count. The direct AddCount calls reshape nothing.
    EXPECT_EQ(counted.shapeChanges, c.reshapes ? 9 : 0);  // every call
    EXPECT_EQ(other.shapeChanges, 0);
    // Only a stack can be the owner.
    const BuffHandler* handler = field.handlers.Find(std::optional<double>(c.kind));
    ASSERT_NE(handler, nullptr);
    // The source is a valid stack, so it is the owner that is refused, even for kinds 38 and 40,
    // which count on the source.
    EXPECT_FALSE(field.verdict(*handler, c.kind * 10, hero, &user));
  }
}

TEST_F(ControlKindsTest, DecayByAHeroCountsOnTheHeroAndChangesNoShape) {
  field.kindEffect(380, 38);
  put(stack, &hero, 380);
  EXPECT_EQ(hero.m_tSPCondition.Count(SP_CONDITION::DECAY), 1);
  EXPECT_EQ(stack.m_tSPCondition.Count(SP_CONDITION::DECAY), 0);
  end(stack, 380);
  EXPECT_EQ(hero.m_tSPCondition.Count(SP_CONDITION::DECAY), 0);
  // Without a source there is no one to count on.
  EXPECT_FALSE(field.verdict(BuffHandle::Decay, 380, stack, nullptr));
  EXPECT_FALSE(field.verdict(BuffHandle::RefuseAction, 380, stack, nullptr));
}

TEST_F(ControlKindsTest, MarksCountByTypeAndRangeAndReshapeTheFieldEachCall) {
  // Each type keeps a separate count per range: after the three puts type 2 has 2 at range 3 and 1
  // at range 5, and ending 260 leaves 1 at both.
  field.kindEffect(260, 26, "soldierType = {1, 2, 3}, markRange = 3");
  field.kindEffect(261, 26, "soldierType = {1, 2, 3}, markRange = 3");
  field.kindEffect(262, 26, "soldierType = {2}, markRange = 5");
  put(stack, nullptr, 260);
  put(stack, nullptr, 261);
  put(stack, nullptr, 262);
  end(stack, 260);
  const core::Value marked = recordOf(stack, SP_CONDITION::MARKED);
  ASSERT_TRUE(marked.isTable());
  for (const double type : {1, 2, 3}) EXPECT_EQ(marked.asTable().get(type).asTable().get(3.0).numberOr(-1), 1) << type;
  EXPECT_EQ(marked.asTable().get(2.0).asTable().get(5.0).numberOr(-1), 1);
  EXPECT_EQ(field.shapeChanges, 4);
  // The last count goes with the entry.
  end(stack, 261);
  // marked was read before this end and still shows it, as it shares the unit's table. An entry
  // that reaches 0 is taken out and reads as nil.
  EXPECT_TRUE(marked.asTable().get(1.0).asTable().get(3.0).isNil());
  EXPECT_EQ(marked.asTable().get(2.0).asTable().get(5.0).numberOr(-1), 1);
  // Both keys and a stack owner are needed; a refused mark reshapes nothing.
  field.kindEffect(263, 26, "markRange = 3");
  field.kindEffect(264, 26, "soldierType = {1}");
  // enemy is a stack, so the missing key alone refuses these two; record 260 is complete, so there
  // the hero is the reason.
  EXPECT_FALSE(field.verdict(BuffHandle::Mark, 263, enemy, nullptr));
  EXPECT_FALSE(field.verdict(BuffHandle::Mark, 264, enemy, nullptr));
  EXPECT_FALSE(field.verdict(BuffHandle::Mark, 260, hero, nullptr));
  EXPECT_TRUE(recordOf(enemy, SP_CONDITION::MARKED).isNil());
  EXPECT_EQ(field.shapeChanges, 5);
}

TEST_F(ControlKindsTest, PursuitAddsItsChanceAndTakesItBackAtThePresentLevel) {
  field.kindEffect(420, 42, "prob = 2000, skillid = 24069");
  field.kindEffect(421, 42, "prob = -2000");
  field.kindEffect(422, 42, "stack = 1, probFunc = \"function(level) return 100 * level end\"");
  const auto prob = [&] { return recordOf(stack, SP_CONDITION::PURSUIT).asTable().get("prob").numberOr(-1); };
  const auto skillId = [&] { return recordOf(stack, SP_CONDITION::PURSUIT).asTable().get("skillid").numberOr(-1); };
  put(stack, nullptr, 420);
  EXPECT_EQ(prob(), 2000);
  EXPECT_EQ(skillId(), 24069);
  // A negative chance is added like any other: 2000 - 2000 = 0, and ending the effect takes -2000
  // back, which restores 2000.
  put(stack, nullptr, 421);
  EXPECT_EQ(prob(), 0);
  EXPECT_EQ(skillId(), 24069);  // no skill of its own leaves the one named
  end(stack, 421);
  EXPECT_EQ(prob(), 2000);
  end(stack, 420);
  EXPECT_EQ(prob(), 0);
  EXPECT_EQ(skillId(), 0);
  // Level 1, stacked to 2: 100 and then 200 added, 200 taken back.
  put(stack, nullptr, 422, 1);
  put(stack, nullptr, 422, 1);
  EXPECT_EQ(prob(), 300);
  end(stack, 422);
  // The end subtracts the chance of level 2 once, not the sum of what was added, so the 100 of the
  // first application stays.
  EXPECT_EQ(prob(), 100);
  // Type 1 comes from the first application of 420, 421 and 422, type 3 from stacking 422, and
  // type 2 from the three ends.
  EXPECT_EQ(field.count("Pursuit Buff trigType:1.0"), 3);
  EXPECT_EQ(field.count("Pursuit Buff trigType:3.0"), 1);
  EXPECT_EQ(field.count("Pursuit Buff trigType:2.0"), 3);
  // The line comes before the owner guard.
  EXPECT_FALSE(field.verdict(BuffHandle::Pursuit, 420, hero, nullptr));
  EXPECT_EQ(field.count("Pursuit Buff trigType:1.0"), 4);
}

TEST_F(ControlKindsTest, AddStreakRaisesOnlyARunningStreaksCounter) {
  field.kindEffect(250, 25, "value = 2");
  field.kindEffect(251, 25, "value = 2, probFunc = \"function(level) return level + 3 end\"");
  put(stack, nullptr, 250);
  EXPECT_TRUE(recordOf(stack, SP_CONDITION::STREAK).isNil());
  EXPECT_TRUE(field.verdict(BuffHandle::AddStreak, 250, stack, nullptr));
  // An empty table is enough for a running streak; its missing counter is taken as 0.
  stack.m_tSPCondition.records[SP_CONDITION::STREAK] = core::Value(core::Table::make());
  EXPECT_TRUE(field.verdict(BuffHandle::AddStreak, 250, stack, nullptr));
  EXPECT_TRUE(field.verdict(BuffHandle::AddStreak, 251, stack, nullptr));
  EXPECT_TRUE(field.verdict(BuffHandle::AddStreak, 251, stack, nullptr, TRIG_TYPE::EXIT));
  // 2 from record 250 and 4 from 251, whose formula gives 1 + 3 at level 1 and replaces value = 2.
  // The EXIT call neither adds nor takes back.
  EXPECT_EQ(recordOf(stack, SP_CONDITION::STREAK).asTable().get("streak").numberOr(-1), 6);
  FakeUnit weapon(field, CombatEnum::WEAPON, 5);
  EXPECT_TRUE(field.verdict(BuffHandle::AddStreak, 250, weapon, nullptr));
  EXPECT_FALSE(field.verdict(BuffHandle::AddStreak, 250, hero, nullptr));
}

TEST_F(ControlKindsTest, ShacklesOnlyLogs) {
  field.kindEffect(390, 39, "probfunc = \"function(level) return 1000 end\"");
  // Set beforehand so that a write by the handler would show in the last check.
  stack.m_tSPCondition.counts[SP_CONDITION::SHACKLES] = 1500;
  EXPECT_TRUE(field.verdict(BuffHandle::Shackles, 390, stack, nullptr));
  EXPECT_TRUE(field.verdict(BuffHandle::Shackles, 390, stack, nullptr, TRIG_TYPE::EXIT));
  EXPECT_FALSE(field.verdict(BuffHandle::Shackles, 390, hero, nullptr));
  // The refused call on the hero logs as well, which makes the second line of type 1.
  EXPECT_EQ(field.count("Shackles Buff trigType:1.0"), 2);
  EXPECT_EQ(field.count("Shackles Buff trigType:2.0"), 1);
  EXPECT_EQ(stack.m_tSPCondition.Count(SP_CONDITION::SHACKLES), 1500);
}

}  // namespace
}  // namespace combat
