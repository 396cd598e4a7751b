#pragma once
// The soldier screens' tunables: the share of the training price paid in
// the second stage of the war season, and the share of the paid upgrade
// prices a reset gives back, in thousandths.

namespace soldier::ViewGlobalDef {

inline constexpr double War_SecondStatus_buildSolidersPrecent = 0.8;
inline constexpr double SoldierResetRevertCost = 800;

}  // namespace soldier::ViewGlobalDef
