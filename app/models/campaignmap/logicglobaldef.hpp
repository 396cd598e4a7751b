#pragma once
// Tunables of the war season, settings of the game agreed with the server.
// The share of a war city's durable regained per minute is
// team::LogicGlobalDef::RecoverMinDurable.

#include <array>

namespace campaignmap::LogicGlobalDef {

// Hours of the day (server time) at which the first-season allocation runs.
inline constexpr std::array<double, 2> War_FirstSeasonHour{12, 20};
// The share of a war city's defence troop total regained per whole minute.
inline constexpr double War_RecoverDefenceNpc = 0.05;
// Seconds a holy blessing lasts.
inline constexpr double War_ActivityHolyLastTime = 7200;
// Seconds of the monster siege count-down.
inline constexpr double War_ActivityMonsterLastTime = 3600;
// The tutorial cities that hold the first small treasure boxes, counted
// from 1 by the boxes passed plus one.
inline constexpr std::array<double, 2> War_Guide_Mapping_FirstBoxCityId{3003, 3004};

// Seconds the limited-hero event runs from the season's start, and the
// seconds of its results period after that.
inline constexpr double Activity_LimitedHeroLastTime = 7 * 86400;
inline constexpr double Activity_LimitedHeroShowTime = 86400;

}  // namespace campaignmap::LogicGlobalDef
