#include "app/models/combat/field/unitskills.hpp"

#include <string>

namespace combat {

double useChance(const CombatSkill& skill, BuffOwner&) {
  if (skill.m_tTmpl->probFunc) return skill.m_tTmpl->probFunc->invoke(skill.m_nLevel).numberOr(0);
  return skill.m_tTmpl->useprob;
}

double schoolParam(const BuffOwner& unit, int school) {
  return unit.GetSPParam("skillprobschool" + std::to_string(school));
}

}  // namespace combat
