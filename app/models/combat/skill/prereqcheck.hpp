#pragma once
// Whether a skill may be used now: the test named by its template's
// prereq.type, asked before the use draw.

namespace combat {

class CombatSkill;

namespace SkillPreReq {

enum REQUIRE_TYPE : int {
  ALLWAYS = 0,
  ENEMY_IN_RANGE = 1,
  OWNER_BUFF = 2,
  DEAD_SOLDIER = 3,
};

bool Always(CombatSkill& skill);
// A stack whose own target selection gives a main target (the selection
// runs with all its draws).
bool EnemyInRange(CombatSkill& skill);
// Enough effects and triggers of the groups, then EnemyInRange.
bool OwnerBuff(CombatSkill& skill);
// A stack that lost more than half of its initial count.
bool DeadSolider(CombatSkill& skill);

using PreReqFn = bool (*)(CombatSkill& skill);
// The test of a kind; nothing outside 0 to 3.
PreReqFn Find(int kind);

}  // namespace SkillPreReq

}  // namespace combat
