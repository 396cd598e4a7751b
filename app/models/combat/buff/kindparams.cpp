/*
 * Builds the param holders shared by effect kinds, turning missing or odd entries into fixed
 * defaults.
 */
#include "app/models/combat/buff/kindparams.hpp"

#include "core/whole.hpp"

namespace combat::kinds {

OwnerAmount::OwnerAmount(const BuffEffect& e, const char* formulaKey, const char* numberKey)
    : formula(e.Param(formulaKey)), number(e.Param(numberKey).numberOr(0)) {}

// number is taken from formula, so formula must stay declared first in the struct.
LevelAmount::LevelAmount(const BuffEffect& e, const char* key, double fallback)
    : formula(e.Param(key)), number(formula.numberOr(fallback)), fallback(fallback) {}

Anima::Anima(const BuffEffect& e)
    : id(core::wholeOr(e.Param("animaid"), 0)), anchor(core::wholeOr(e.Param("animaanchor"), 0)) {}

}  // namespace combat::kinds
