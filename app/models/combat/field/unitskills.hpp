#pragma once
// What the three unit kinds share about their skills: the use chance of a
// skill and the special parameters that raise it, and attribute access.

#include <optional>
#include <string_view>

#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/skill/skill.hpp"
#include "core/value.hpp"

namespace combat {

// The template's useprob, or its probFunc (level, unit) when it has one;
// plus the unit's SKILL_PROB and its SKILL_PROB_SCHOOL of the skill's school.
double useChance(const CombatSkill& skill, BuffOwner& unit);

// An attribute table's entry; nothing when unset.
std::optional<double> tableAttribute(const core::Value& table, std::string_view name);
void setTableAttribute(const core::Value& table, std::string_view name, std::optional<double> value);

}  // namespace combat
