/*
 * Drives the effect handlers for skill cooldown, plague reach and decay against fake stacks, then
 * checks what they leave on skills, units and target selection. The fixture registers the handlers
 * in the field's table, and the skills it builds write to the field's log, whose lines the first
 * test counts. That test calls its handler directly through the field's verdict helper. The later
 * two also create and end real buffs, so the amount put on at the start has to come off again at
 * the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/buff/controlkinds.hpp"
#include "app/models/combat/skill/targetselect.hpp"
#include "tests/app/models/combat/skill/skill_fakes.hpp"

namespace combat {
namespace {

using CombatEnum::SP_CONDITION;
using fakes::FakeField;
using fakes::FakeStack;
using fakes::FakeUnit;
using fakes::SkillSpec;

class ControlSkillsTest : public ::testing::Test {
 protected:
  ControlSkillsTest() { BuffHandle::RegisterControlKinds(field.handlers); }

  // The skill is also kept in made, because the owner's list holds only a raw pointer to it.
  std::shared_ptr<CombatSkill> skillOf(FakeStack& owner, int id, int usage, int range = 1) {
    SkillSpec spec(id);
    spec.fields.usage = skill::SkillRule{usage, {}};
    spec.fields.range = range;
    made.push_back(std::make_shared<CombatSkill>(spec.make(), owner, 1, &field.log));
    owner.skills.push_back(made.back().get());
    return made.back();
  }

  // Declared before the units, which take it by reference when they are built, and so destroyed
  // after them.
  FakeField field;
  FakeStack user{field, 1, false, Hex(0, 0)};
  FakeStack target{field, -1, true, Hex(1, 0)};
  FakeUnit hero{field, CombatEnum::HERO, 0};
  std::vector<std::shared_ptr<CombatSkill>> made;
};

TEST_F(ControlSkillsTest, ChangeSkillColdDelaysTheSourcesSkillsByType) {
  const auto a = skillOf(user, 21011, 2);
  const auto b = skillOf(user, 21015, 2);
  const auto own = skillOf(target, 21011, 2);
  field.frameTime = 1000;
  a->m_nCold = 1500;  // still cooling: from its cold end
  // The rows run in order on the same two skills, so each expected value contains the earlier
  // delays. With the time at 1000, b has no cooldown yet and goes to 1000 + 300 = 1300, then to
  // 1500 in the second row; a goes from 1500 to 1800 and stays there.
  struct Case {
    std::string params;
    double a, b;
  } cases[] = {
      {"type = 0, coldtime = 300", 1800, 1300},
      {"type = 1, coldtime = 200, skilltmplid = 21015", 1800, 1500},
      {"type = 1, coldtime = 200, skilltmplid = 29999", 1800, 1500},  // none of its skills
      {"type = 2, coldtime = 200", 1800, 1500},
  };
  double id = 370;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    field.kindEffect(++id, 37, c.params);
    EXPECT_TRUE(field.verdict(BuffHandle::ChangeSkillCold, id, target, &user));
    EXPECT_EQ(a->m_nCold, c.a);
    EXPECT_EQ(b->m_nCold, c.b);
  }
  EXPECT_EQ(own->m_nCold, 0);  // the owner's skills are not touched
  // One line for each of the four rows, even those that delay nothing. The STACK, EXIT and hero
  // calls below add none, so the count is still four at the end.
  EXPECT_EQ(field.count("ChangeSkillCold"), 4);
  EXPECT_EQ(field.count("trigger buff add skillcold time 1"), 2);
  // STACK and EXIT do nothing; a hero on either side fails.
  EXPECT_TRUE(field.verdict(BuffHandle::ChangeSkillCold, 371, target, &user, TRIG_TYPE::STACK));
  EXPECT_TRUE(field.verdict(BuffHandle::ChangeSkillCold, 371, target, &user, TRIG_TYPE::EXIT));
  EXPECT_FALSE(field.verdict(BuffHandle::ChangeSkillCold, 371, target, &hero));
  EXPECT_FALSE(field.verdict(BuffHandle::ChangeSkillCold, 371, hero, &user));
  EXPECT_EQ(a->m_nCold, 1800);
  EXPECT_EQ(field.count("ChangeSkillCold"), 4);
}

TEST_F(ControlSkillsTest, PlagueNamesTheSkillInUseAndWidensItsReach) {
  const auto plain = skillOf(user, 21010, 1);
  const auto plague = skillOf(user, 21016, 2);
  // Sixteen hexes from user, so a skill range of 1 cannot reach it without the plague entry.
  FakeStack far(field, -2, true, Hex(16, 0));
  field.defSoldiers = {&far};
  field.kindEffect(410, 41);
  const auto held = [&] { return user.m_tSPCondition.Count(SP_CONDITION::PLAGUE_DIFFUSE); };
  // Under the plain attack the effect fails and stores nothing.
  user.m_curSkill = plain.get();
  EXPECT_FALSE(field.verdict(BuffHandle::PlagueDiffuse, 410, user, nullptr));
  user.m_curSkill = nullptr;
  EXPECT_FALSE(field.verdict(BuffHandle::PlagueDiffuse, 410, user, nullptr));
  EXPECT_EQ(held(), 0);
  // Looks for the entry itself, since a count of 0 would also fit an entry that was stored as
  // zero.
  EXPECT_FALSE(user.m_tSPCondition.counts.count(SP_CONDITION::PLAGUE_DIFFUSE));
  user.m_curSkill = plague.get();
  BuffEffect::Create(user, nullptr, 410, 1, &field.log);
  // The count holds the id of the skill in use, not a number of effects.
  EXPECT_EQ(held(), 21016);
  // Cleared so that selection has to match the stored id against the selecting skill: plague
  // reaches far, plain does not.
  user.m_curSkill = nullptr;
  ASSERT_TRUE(plague->SelectTargets());
  EXPECT_EQ(plague->SelectTargets()->targets, std::vector<BuffOwner*>{&far});
  EXPECT_TRUE(plain->SelectTargets()->targets.empty());
  user.GetBuff(410)->OnBuffEnd();
  EXPECT_EQ(held(), 0);
  EXPECT_TRUE(plague->SelectTargets()->targets.empty());
  EXPECT_FALSE(field.verdict(BuffHandle::PlagueDiffuse, 410, hero, nullptr));
}

TEST_F(ControlSkillsTest, DecayPutOnAnEnemyByAHitCountsOnTheSkillsUser) {
  field.kindEffect(380, 38);
  field.defSoldiers = {&target};
  SkillSpec spec(21015);
  spec.fields.range = 1;
  spec.fields.bufflist = {380};
  const auto hit = std::make_shared<CombatSkill>(spec.make(), user, 1, &field.log);
  hit->Hit();
  ASSERT_NE(target.GetBuff(380), nullptr);
  // The buff sits on target, but its count goes to user as the source. Ending it on target must
  // therefore take the count off user.
  EXPECT_EQ(user.m_tSPCondition.Count(SP_CONDITION::DECAY), 1);
  EXPECT_EQ(target.m_tSPCondition.Count(SP_CONDITION::DECAY), 0);
  EXPECT_EQ(user.shapeChanges, 1);
  target.GetBuff(380)->OnBuffEnd();
  EXPECT_EQ(user.m_tSPCondition.Count(SP_CONDITION::DECAY), 0);
}

}  // namespace
}  // namespace combat
