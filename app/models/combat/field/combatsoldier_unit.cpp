// What target choices and control effects read of a stack.
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"

namespace combat {

std::vector<CombatSkill*> CombatSoldier::UnitSkills() {
  std::vector<CombatSkill*> out;
  out.reserve(skills.size());
  for (const CombatSkillRef& s : skills)
    if (s) out.push_back(s.get());
  return out;
}

}  // namespace combat
