#pragma once
// What the three unit kinds share about their skills: the use chance of a
// skill and the special parameters that raise it.

#include "app/models/combat/field/ownerstandin.hpp"

namespace combat {

// The template's useprob, or its probFunc (level, unit) when it has one.
double useChance(const CombatSkill& skill, BuffOwner& unit);
// The unit's SKILL_PROB_SCHOOL parameter of that school, 0 when none.
double schoolParam(const BuffOwner& unit, int school);

}  // namespace combat
