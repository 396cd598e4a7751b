// What a stack gives the effect kinds: base attributes, level and star, the
// first normal attack, floating texts and copies of itself.
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/unitskills.hpp"

namespace combat {

std::optional<double> CombatSoldier::FinalAttribute(std::string_view name) const {
  return tableAttribute(finalAttributes, name);
}

double CombatSoldier::UnitLevel() const { return records::number(info, "level"); }

double CombatSoldier::UnitStar() const { return records::number(info, "star"); }

CombatSkill* CombatSoldier::FirstNormalSkill() const {
  for (const CombatSkillRef& s : skills)
    if (s && s->isNormal) return s.get();
  return nullptr;
}

void CombatSoldier::FloatText(const std::string& text) {
  if (combatField().m_bAnimate && m_sprSoldier && m_sprSoldier->m_sprCost) m_sprSoldier->m_sprCost->PlayString(text);
}

void CombatSoldier::SummonCopy(double soldiers, bool side, HexTile* at) {
  combatField().CreateSummonCreature(templateId(), UnitStar(), UnitLevel(), side, soldiers, at);
}

}  // namespace combat
