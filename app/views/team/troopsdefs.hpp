#pragma once
// The troops screens' tunables beside the team model's status codes:
// fatigue and the fatigue item.

#include "app/models/team/logicglobaldef.hpp"

namespace team::LogicGlobalDef {

// Seconds of fatigue per fatigue point.
inline constexpr double War_TiredReduceTime = 60;
// The item whose param is the fatigue points one of it removes.
inline constexpr double War_TiredReduceItem = 701;

}  // namespace team::LogicGlobalDef

namespace team {

// Fatigue points for that many seconds left: ceil(left / the seconds per
// point), 0 when none are left.
double tiredPoints(double secondsLeft);

}  // namespace team
