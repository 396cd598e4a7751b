// What target choices and control effects read of a stack.
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"

namespace combat {

std::optional<Hex> CombatSoldier::TileCoord() const {
  if (!tile) return std::nullopt;
  return tile->m_tCoord;
}

double CombatSoldier::SoldierType() const { return records::number(tmpl, "type"); }

std::vector<CombatSkill*> CombatSoldier::UnitSkills() {
  std::vector<CombatSkill*> out;
  out.reserve(skills.size());
  for (const CombatSkillRef& s : skills)
    if (s) out.push_back(s.get());
  return out;
}

}  // namespace combat
