// Skill delays and the plague skill's reach.
#include <algorithm>
#include <cmath>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/controlkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "core/whole.hpp"

namespace combat::kinds {

// The log line writes the record's type, not the time (a type no int holds
// as 0).
SkillColdParams::SkillColdParams(const BuffEffect& e)
    : type(e.Param("type").numberOr(0)),
      coldtime(e.Param("coldtime").numberOr(0)),
      skilltmplid(e.Param("skilltmplid").numberOr(0)),
      typeText(core::wholeOr(std::trunc(type), 0)) {}

}  // namespace combat::kinds

namespace combat::BuffHandle {

// Delays the skills of the effect's source (not of its owner).
bool ChangeSkillCold(BuffEffect& effect, TRIG_TYPE kind) {
  if (kind != TRIG_TYPE::EFFECT) return true;
  BuffOwner& owner = effect.m_tOwner;
  StackUnit* source = asStack(effect.m_tSource);
  if (owner.m_nType != CombatEnum::SOLDIER || !source) return false;
  const kinds::SkillColdParams& params = effect.KindParams<kinds::SkillColdParams>();
  const double type = params.type;
  owner.Log(LogSite::ControlChangeSkillCold, "ChangeSkillCold");
  owner.Log(LogSite::ControlSkillColdType, "trigger buff add skillcold time %d", params.typeText);
  if (type != 0 && type != 1) return true;
  const double coldtime = params.coldtime;
  const double only = params.skilltmplid;
  const double now = effect.m_tSource->field ? effect.m_tSource->field->CombatTime() : 0;
  for (CombatSkill* skill : source->UnitSkills()) {
    if (!skill || (type == 1 && skill->m_tTmpl->id != only)) continue;
    // As CombatSkill::AddColdTimer: from the later of the cold end and now.
    skill->m_nCold = std::max(skill->m_nCold, now) + coldtime;
  }
  return true;
}

// Names the skill in use as the one that reaches the whole field; the
// plain attack is never widened.
bool PlagueDiffuse(BuffEffect& effect, TRIG_TYPE kind) {
  BuffOwner& owner = effect.m_tOwner;
  if (owner.m_nType != CombatEnum::SOLDIER) return false;
  SPConditionTable& conditions = owner.m_tSPCondition;
  constexpr auto key = CombatEnum::SP_CONDITION::PLAGUE_DIFFUSE;
  if (kind == TRIG_TYPE::EXIT) {
    if (conditions.Count(key) > 0) conditions.counts[key] = 0;
    return true;
  }
  const CombatSkill* inUse = owner.m_curSkill;
  if (!inUse || inUse->isNormal) return false;
  conditions.counts[key] = inUse->m_tTmpl->id;
  return true;
}

}  // namespace combat::BuffHandle
