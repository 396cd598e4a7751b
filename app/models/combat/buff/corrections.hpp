#pragma once
// Damage corrections: rates that effects lay on their owner per key
// (DMG_ADD, DMG_MUL, DOT_ADD, HEAL_ADD), role (1 dealing, 2 receiving) and
// record id, and the rule by which a calculation reads them. The store
// lives in the owner's special conditions, so a buff reset empties it.
//
// A correction is a shared {type, value} table: the reading rule writes the
// defender's receiving corrections into the attacker's dealing map when the
// attacker has one, where they stay (the server plays it so).

#include <functional>
#include <vector>

#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/combatenum.hpp"
#include "core/value.hpp"

namespace combat::corrections {

using Key = CombatEnum::SP_CONDITION;

// The owner's map of record id to correction for (key, role); nothing when
// it was never made and create is false.
core::Value RoleMap(BuffOwner& owner, Key key, int role, bool create);

// The corrections a calculation of A on D reads under key: A's dealing map
// (or a map of this calculation only) with D's receiving entries merged in.
core::Value Joined(BuffOwner& attacker, BuffOwner& defender, Key key);

// Values of the joined map's corrections whose type passes match, by
// ascending record id.
std::vector<double> Matching(const core::Value& joined, const std::function<bool(double type)>& match);

// Damage kind bit and subtype mask of DMG_ADD and DMG_MUL corrections.
bool MatchesDamage(double type, int damageKind, double subtype);

// amount × (U + sum) / U.
double ApplyAdditive(double amount, const std::vector<double>& values);
// amount × product of (U + value) / U.
double ApplyMultiplicative(double amount, const std::vector<double>& values);

}  // namespace combat::corrections
