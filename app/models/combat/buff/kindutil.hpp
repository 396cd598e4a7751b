#pragma once
// Shared reading of the records of the other effect kinds: formulas that
// may fail without stopping the battle, numbers or formulas, sides.

#include <optional>
#include <string>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"

namespace combat::kinds {

// A formula's number; nothing when it is not a formula, gives no number or
// fails: a failing record must not raise out of the battle (that would
// drop the player's connection), so its error becomes an error line.
template <class... A>
std::optional<double> formula(const BuffEffect& effect, const core::Value& fn, A&&... args) {
  if (!fn.isCallable()) return std::nullopt;
  try {
    const core::Value v = fn.asCallable().invoke(std::forward<A>(args)...);
    if (v.isNumber()) return v.asNumber();
  } catch (const core::ScriptError& e) {
    printError("buff %s formula failed: %s", core::formatNumber(effect.TmplId()).c_str(), e.what());
  }
  return std::nullopt;
}

// A param read once that is a number or a formula of args; fallback when
// it is neither.
template <class... A>
std::optional<double> numberOrFormulaOf(const BuffEffect& effect, const core::Value& v, std::optional<double> fallback,
                                        A&&... args) {
  if (v.isNumber()) return v.asNumber();
  if (v.isCallable()) return formula(effect, v, std::forward<A>(args)...);
  return fallback;
}

inline bool isSoldier(const BuffOwner* unit) { return unit && unit->m_nType == CombatEnum::SOLDIER; }
inline bool isGrid(const BuffOwner& unit) { return unit.m_nType == CombatEnum::GRID; }

// The owner's side, turned when a confused stack fights for the other.
inline bool sideOf(const BuffOwner& owner) {
  const bool confused = isSoldier(&owner) && owner.m_tSPCondition.Count(CombatEnum::SP_CONDITION::CONFUSED) > 0;
  return confused ? !owner.isDefend : owner.isDefend;
}

// Each family's slots.
void registerTimeKinds(BuffHandleTable& table);
void registerCountKinds(BuffHandleTable& table);
void registerSummonKinds(BuffHandleTable& table);
void registerMoveKinds(BuffHandleTable& table);
void registerReflectKinds(BuffHandleTable& table);

// The stack behind a soldier owner on a field; nothing otherwise.
inline StackUnit* stackOnField(BuffOwner& owner) { return owner.field ? asStack(&owner) : nullptr; }

inline double hpOf(const BuffOwner& unit) { return unit.GetAttribute(CombatEnum::ATTR_TYPE::HP).value_or(0); }

inline core::Value unitValue(BuffOwner* unit) { return unit ? unit->AsScriptValue() : core::Value(); }

}  // namespace combat::kinds
