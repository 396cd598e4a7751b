#pragma once
// What a battle round needs loaded before its sprites show: the stacks'
// skeletons and heads, and every effect their skills can reach through
// buffs and the triggers of buffs.

#include <functional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace combat {
class CombatField;
}

namespace combatview {

struct EffectSource {
  std::function<core::Value(double id)> effect;
  std::function<core::Value(double id)> trigger;
};

// Effect animations reached from a skill's buff list: each buff's trigger
// and exit animation, and through a trigger buff the effects its trigger
// fires, each id walked once, so a cycle of triggers ends.
void WalkBuffEffects(const std::vector<int>& buffList, const EffectSource& source, std::vector<std::string>& items);
// The round's items, attackers first, each name once, in first-seen order.
std::vector<std::string> TeamResourceItems(combat::CombatField& field);

}  // namespace combatview
