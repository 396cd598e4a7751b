// Usage kinds on a real field: what a use leaves behind when its kind has
// no operation, and missiles that outlive their round.
#include <gtest/gtest.h>

#include "tests/app/models/combat/field/skilluse_round.hpp"

namespace combat::roundtest {
namespace {

using fieldtest::skillEntry;
using fieldtest::teamInfo;

TEST(SkillUseOnField, AStackThatChoseAChargeSkillStaysInItsSkillStatus) {
  // Kept as the server plays it: the charge kind has no schedule, so no
  // completion returns the stack to waiting.
  Battle b;
  b.field.SetSkillKinds(nullptr);
  const auto charge = b.templates->addSkill(
      9191, "{id = 9191, type = 0, useprob = 10000, anilength = 400, prereq = {type = 0}, usage = {type = 3}}");
  b.field.m_fMaxTime = 3;
  b.armies({teamInfo({{.initpos = 1, .skills = {skillEntry(charge, 1)}}})}, {teamInfo({{.initpos = 1}})});
  b.field.PrepareCombat();
  b.field.StartCombat(false);
  ASSERT_TRUE(b.field.m_bCombatEnd);
  CombatSoldier& stack = b.stack(false, 0);
  EXPECT_EQ(stack.m_eCurStatus, UNIT_STATUS_USESKILL);
  EXPECT_TRUE(stack.skills.front()->IsAvailable());
  // One use, one BEFORE_SKILL_USE, nothing after it.
  int uses = 0;
  for (const auto& line : b.field.log().lines()) uses += line.find("check trigger timing:17") != std::string::npos;
  EXPECT_EQ(uses, 1);
}

TEST(SkillUseOnField, AMissileStillFlyingWhenItsRoundClosesNeverLands) {
  SkillUseRound round;
  round.field.PrepareCombat();
  round.field.StartCombat(false);
  ASSERT_TRUE(round.field.m_bCombatEnd);
  bool landed = false;
  const skill::ProjectileTmpl missile{1, 101, fieldtest::readSource("config/projectiles/1")};
  round.field.LaunchProjectile(
      Point{0, 0}, Point{150, 0}, missile, false, [&] { landed = true; }, 0.4);
  round.field.PrepareCombat();
  round.field.StartCombat(false);
  EXPECT_TRUE(round.field.m_bCombatEnd);
  EXPECT_FALSE(landed);
}

}  // namespace
}  // namespace combat::roundtest
