/*
 * Adds up a skill's use chance and reads or writes the numbers in an attribute table, with an
 * unset entry carried as nullopt both ways.
 */
#include "app/models/combat/field/unitskills.hpp"

#include "core/table.hpp"

namespace combat {

double useChance(const CombatSkill& skill, BuffOwner& unit) {
  const skill::SkillTmpl& tmpl = *skill.m_tTmpl;
  const double prob =
      tmpl.probFunc ? tmpl.probFunc->invoke(skill.m_nLevel, unit.AsScriptValue()).numberOr(0) : tmpl.useprob;
  // The sum is not clamped here, so large or negative bonuses reach the caller unchanged.
  return prob + unit.GetSPParam(CombatEnum::SP_PARAMS::SKILL_PROB) + unit.GetSPParam(skill.probSchoolKey);
}

std::optional<double> tableAttribute(const core::Value& table, std::string_view name) {
  if (!table.isTable()) return std::nullopt;
  const core::Value v = table.asTable().get(name);
  if (!v.isNumber()) return std::nullopt;
  return v.asNumber();
}

void setTableAttribute(const core::Value& table, std::string_view name, std::optional<double> value) {
  if (!table.isTable()) return;
  table.asTable().set(name, value ? core::Value(*value) : core::Value());
}

}  // namespace combat
