/*
 * Checks which enemy a stack picks as its move target, and that a skill's target search works on
 * stacks standing on the map. Both tests build a Placed battle, where one attacker faces a nearer
 * ground stack and a farther ranged one, so a nearest search and a long-range search give
 * different answers. The battle is prepared but not started, so the stacks are asked while still
 * on their starting tiles.
 */
#include "app/models/combat/field/movetargetkinds.hpp"

#include <gtest/gtest.h>

#include "app/models/combat/skill/targetselect.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combat {
namespace {

using namespace fieldtest;

// Both stacks must be on a tile, as the pointers are followed unchecked; the first test asserts
// this before calling.
double distance(const CombatSoldier& a, const CombatSoldier& b) {
  return HexLib::hex_distance(a.tile->m_tCoord, b.tile->m_tCoord);
}

// An attacking stack of this move kind against a ground and a ranged stack.
struct Placed : Battle {
  explicit Placed(int moveTarget) {
    const std::string kind = "{tmplid = 101, type = 1, baseRange = 1, moveTarget = " + std::to_string(moveTarget) + "}";
    armies({teamInfo({{.initpos = 7, .tmpl = kind}})},
           {teamInfo({{.initpos = 7}, {.sort = 2, .initpos = 1, .tmpl = "{tmplid = 102, type = 2, baseRange = 5}"}})});
    field.PrepareCombat();
  }
};

// Kind 7 has no entry in the two-entry table, so it must give the ground stack, just as the
// nearest kind does.
TEST(MoveTargetKinds, EveryFieldStartsWithBothKindsAndUnknownKindsSearchAsNearest) {
  EXPECT_EQ(builtInMoveTargets().size(), 2u);
  for (const int kind : {int{MOVE_TARGET_NEAREST_ENEMY}, int{MOVE_TARGET_LONGRANGE_ENEMY}, 7}) {
    SCOPED_TRACE(kind);
    Placed b(kind);
    CombatSoldier& seeker = b.stack(false, 0);
    CombatSoldier& ground = b.stack(true, 0);
    CombatSoldier& ranged = b.stack(true, 1);
    ASSERT_TRUE(seeker.tile && ground.tile && ranged.tile);
    ASSERT_GT(distance(seeker, ground), 1);
    ASSERT_GT(distance(seeker, ranged), 1);
    // The ground stack is the nearer, so the kinds part.
    ASSERT_LT(distance(seeker, ground), distance(seeker, ranged));
    EXPECT_EQ(seeker.FindMoveTarget(), kind == MOVE_TARGET_LONGRANGE_ENEMY ? &ranged : &ground);
  }
}

TEST(MoveTargetKinds, StacksOnTheMapAnswerTargetKindsFromTheBuiltInTable) {
  Placed b(1);
  // Without a skill kinds table on the field, the search below has to be answered by the built-in
  // one.
  b.field.SetSkillKinds(nullptr);
  CombatSoldier& seeker = b.stack(false, 0);
  CombatSoldier& ranged = b.stack(true, 1);
  auto far = b.templates->addSkill(50, "{id = 50, type = 0, range = 30, target = {type = 5}}");
  CombatSkill skill(far, seeker, 1, b.field.GetLogFunc());
  const std::optional<TargetPick> pick = skill.SelectTargets();
  ASSERT_TRUE(pick);
  // Target type 5 picks the ranged stack alone, although the ground stack is nearer.
  EXPECT_EQ(pick->targets, std::vector<BuffOwner*>{&ranged});
  EXPECT_EQ(asStack(&seeker)->SoldierType(), 1);
  // A hero is a BuffOwner but not a stack, so the conversion gives nullptr.
  EXPECT_EQ(asStack(b.field.GetTeamHero(false)), nullptr);
}

}  // namespace
}  // namespace combat
