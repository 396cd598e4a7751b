#pragma once
// The troops screens' tunables beside the team model's status codes:
// fatigue, war-map marches and the fatigue item.

#include "app/models/team/logicglobaldef.hpp"

namespace team::LogicGlobalDef {

// Seconds of fatigue per fatigue point.
inline constexpr double War_TiredReduceTime = 60;
// The item whose param is the fatigue points one of it removes.
inline constexpr double War_TiredReduceItem = 701;
// Seconds per road key of a war-map move.
inline constexpr double War_ArmyMoveTime = 30;

}  // namespace team::LogicGlobalDef

namespace team {

// Fatigue points for that many seconds left: ceil(left / the seconds per
// point), 0 when none are left.
double tiredPoints(double secondsLeft);

}  // namespace team
