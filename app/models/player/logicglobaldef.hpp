#pragma once
// The player model's tunables: the lord level at which a level-up offers
// the month card, and the levels at which it offers the growth plan.

#include <vector>

namespace player::LogicGlobalDef {

inline constexpr double WarActivity_PopCardViewLevel = 10;

inline const std::vector<double>& WarActivity_PopGrowUpViewLevel() {
  static const std::vector<double> levels{15, 20, 25, 30};
  return levels;
}

}  // namespace player::LogicGlobalDef
