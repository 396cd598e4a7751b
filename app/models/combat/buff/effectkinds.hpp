#pragma once
// The effect kinds 0 to 24, registered family by family into a handler
// table, and what their handlers share.

#include <optional>
#include <string_view>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/combatenum.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"

namespace combat {

class BuffHandleTable;

// Daze, stop, bless, disable, immunity, dispel.
void registerStateKinds(BuffHandleTable& table);
// Streak, critical, counter, jump.
void registerAttackKinds(BuffHandleTable& table);
// The five correction writers.
void registerCorrectionKinds(BuffHandleTable& table);
// Damage and healing over time, kills.
void registerOverTimeKinds(BuffHandleTable& table);
// Special parameters and raising the dead.
void registerSpecialKinds(BuffHandleTable& table);
// Physical damage, magic damage and healing.
void registerDamageKinds(BuffHandleTable& table);
// Attribute changes and trigger placing.
void registerAttrKinds(BuffHandleTable& table);

namespace kinds {

inline constexpr double U = CombatEnum::COMBAT_CALC_UNIT;

// A formula's number, or fallback when the field is no formula or gives no
// number.
template <class... A>
double callNumber(const core::Value& formula, double fallback, A&&... args) {
  if (!formula.isCallable()) return fallback;
  return formula.asCallable().invoke(std::forward<A>(args)...).numberOr(fallback);
}

// An attribute of a unit, 0 when unset.
inline double attrOf(const BuffOwner& unit, std::string_view name) { return unit.GetAttribute(name).value_or(0); }

inline bool isGrid(const BuffOwner* unit) { return unit && unit->m_nType == CombatEnum::GRID; }

// The unit as formulas see it; nothing for none.
inline core::Value scriptOf(BuffOwner* unit) { return unit ? unit->AsScriptValue() : core::Value(); }

// Numbers of a record list, in list order.
std::vector<double> numberList(const core::Value& list);

// An effect's or trigger's group (nothing for none) is in groups.
bool groupIn(std::optional<double> group, const std::vector<double>& groups);

// max(1, floor(x + 0.5)); a result that is not a number gives 1, as the
// server's max does.
double atLeastOne(double x);

}  // namespace kinds
}  // namespace combat
