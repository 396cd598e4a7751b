/*
 * Holds the tests a skill must pass before use and maps a template's numeric kind to one of them;
 * CombatSkill::CheckPreReq looks the test up through Find and runs it.
 */
#include "app/models/combat/skill/prereqcheck.hpp"

#include <array>

#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/triggerhandle.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "app/models/combat/skill/skillkinds.hpp"
#include "core/table.hpp"

namespace combat::SkillPreReq {

bool Always(CombatSkill&) { return true; }

bool EnemyInRange(CombatSkill& skill) {
  if (skill.m_tOwner.m_nType != CombatEnum::SOLDIER) return false;
  const std::optional<TargetPick> pick = skill.SelectTargets();
  return pick && pick->main != nullptr;
}

bool OwnerBuff(CombatSkill& skill) {
  if (skill.m_tOwner.m_nType != CombatEnum::SOLDIER) return false;
  const core::Value params = skill.m_tTmpl->prereq ? skill.m_tTmpl->prereq->params : core::Value();
  if (!params.isTable()) return false;
  const core::Value need = params.asTable().get("buffnum");
  if (!need.isNumber()) return false;
  // The cheap count comes first, so target selection and its draws run only once enough buffs are
  // present.
  if (TriggerHandle::GetOwnerBuffAmount(skill.m_tOwner, params.asTable().get("grouplist")) < need.asNumber())
    return false;
  return EnemyInRange(skill);
}

bool DeadSolider(CombatSkill& skill) {
  const BuffOwner& owner = skill.m_tOwner;
  if (owner.m_nType != CombatEnum::SOLDIER) return false;
  const double init = owner.InitCount();
  // Rules out a division by zero below.
  if (!(init > 0)) return false;
  // Of 200 soldiers, 100 left is exactly 50 percent and fails; 99 left gives 50.5 and passes.
  const double lostPercent = (init - owner.Count()) / init * 100;
  return lostPercent > 50;
}

PreReqFn Find(int kind) {
  // The order must match the REQUIRE_TYPE values, which index this array.
  static constexpr std::array<PreReqFn, 4> kTests = {Always, EnemyInRange, OwnerBuff, DeadSolider};
  if (kind < 0 || kind >= static_cast<int>(kTests.size())) return nullptr;
  return kTests[static_cast<std::size_t>(kind)];
}

}  // namespace combat::SkillPreReq
