#pragma once
// The soldier model's tunables: the gold price of a begun minute of
// training finished at once, the weights of hero skills and talent matches
// in fight power, the share of the training price paid in the second stage
// of the war season, and the share of the paid upgrade prices a reset gives
// back, in thousandths.

#include <map>

namespace soldier::LogicGlobalDef {

inline constexpr double InstantSoldierTrainPrice = 2;
inline constexpr double War_SecondStatus_buildSolidersPrecent = 0.8;
inline constexpr double SoldierResetRevertCost = 800;

// Skill quality to the weight of one hero skill.
inline const std::map<int, double>& FightPower_SkillRatio() {
  static const std::map<int, double> ratios{{1, 0.02}, {2, 0.04}, {3, 0.06}, {4, 0.08}, {5, 0.1}};
  return ratios;
}
// Hero quality to the weight of one talent match.
inline const std::map<int, double>& FightPower_TalentRatio() {
  static const std::map<int, double> ratios{{1, 0.01}, {2, 0.02}, {3, 0.03}, {4, 0.04}, {5, 0.05}};
  return ratios;
}

}  // namespace soldier::LogicGlobalDef
