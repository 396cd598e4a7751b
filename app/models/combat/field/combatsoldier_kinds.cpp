// What a stack gives the effect kinds: base attributes, level and star, the
// first normal attack, floating texts, summon marks, copies of itself and
// moves.
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/unitskills.hpp"

namespace combat {

std::optional<double> CombatSoldier::FinalAttribute(std::string_view name) const {
  return tableAttribute(finalAttributes, name);
}

double CombatSoldier::InfoLevel() const { return records::number(info, "level"); }

double CombatSoldier::UnitStar() const { return records::number(info, "star"); }

// The order of the skills list decides when several are normal; null means the stack has none.
CombatSkill* CombatSoldier::FirstNormalSkill() const {
  for (const CombatSkillRef& s : skills)
    if (s && s->isNormal) return s.get();
  return nullptr;
}

void CombatSoldier::FloatText(const std::string& text) {
  if (combatField().m_bAnimate && m_sprSoldier && m_sprSoldier->m_sprCost) m_sprSoldier->m_sprCost->PlayString(text);
}

// The copy shares template, star and level, while soldiers, side and tile come from the caller.
// Current hit points and buffs are not passed on.
void CombatSoldier::SummonCopy(double soldiers, bool side, HexTile* at) {
  combatField().CreateSummonCreature(TemplateId(), UnitStar(), InfoLevel(), side, soldiers, at);
}

// The tag is reported only for a summoned stack. MarkSummon does not set isSummon, so marking
// alone does not make the tag appear here.
StackUnit::SummonMarks CombatSoldier::Summoned() const {
  return {isSummon, summoneffectId, isSummon ? std::optional<double>(summonTag) : std::nullopt};
}

void CombatSoldier::MarkSummon(double effectId, double tag) {
  summoneffectId = effectId;
  summonTag = tag;
}

bool CombatSoldier::MoveOnto(HexTile& to) {
  // A refused tile leaves position and field untouched. Once the tile is taken, the field is told
  // of the new shape and the stack jumps there without animation.
  if (!to.SetSoldier(this)) return false;
  CombatField& f = combatField();
  f.ShapeChange();
  SetPosition(HexLib::hex_to_pixel(f.m_tMap->m_Layout, to.m_tCoord), false);
  return true;
}

}  // namespace combat
