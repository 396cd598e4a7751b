#pragma once
// The team tunables: the status codes (root state in the low byte, mask
// bits in the high byte), the time of a war-map move and the price of
// reviving a dead team.

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/whole.hpp"

namespace team::LogicGlobalDef {

inline constexpr int TEAM_STATUS_IDLE = 0;
inline constexpr int TEAM_STATUS_GATHER = 1;
inline constexpr int TEAM_STATUS_WAR = 2;
inline constexpr int TEAM_STATUS_RAID = 3;
inline constexpr int TEAM_STATUS_PATHBREAK = 4;
inline constexpr int TEAM_STATUS_DEAD = 5;
inline constexpr int TEAM_STATUS_LOCKCHANGE = 0x100;

inline constexpr int kRootMask = 0xff;

// Seconds per road key of a war-map move.
inline constexpr double War_ArmyMoveTime = 30;

// The root state of a team record's status; none for a status that is no
// whole number in int's range (not a state: no team in it counts as idle).
inline std::optional<int> RootStatus(double status) {
  const std::optional<int> s = core::wholeIn<int>(status);
  return s ? std::optional<int>(*s & kRootMask) : std::nullopt;
}

// Premium currency for the count-th revival of the day with remainTime
// seconds of death left: a begun minute costs one, and each revival of the
// day adds ten to the base, up to the tenth.
inline double GetReliveCost(double count, double remainTime) {
  const double minutes = remainTime > 0 ? std::ceil(remainTime / 60) : 0;
  return 10 * std::clamp(count, 1.0, 10.0) + minutes;
}

}  // namespace team::LogicGlobalDef
