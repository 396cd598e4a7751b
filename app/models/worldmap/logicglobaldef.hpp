#pragma once
// The world map's tunables for resource points: what one collection of the
// mines' production yields and costs, its shared cooldown, the span of the
// country's war income and the daily give-ups of held points; and the
// exploration pictures of the maps.

#include <map>

namespace worldmap::LogicGlobalDef {

// Seconds of hourly production one collection yields; also the span of the
// income estimates of the resource point screens.
inline constexpr double BuildingCurrencyGatherTime = 1800;
// Tokens one collection costs.
inline constexpr double BuildingCurrencyGatherToken = 1;
// Full length in seconds of the shared collection cooldown.
inline constexpr double BuildingCurrencyGatherCd = 600;
// Seconds over which one "warincome" amount accrues.
inline constexpr double War_IncomeTime = 3600;
// Held resource points the player may give up a day.
inline constexpr double Resource_Get_Times = 3;
// Map id to the number of its exploration picture; a map not listed has picture 1.
inline const std::map<int, int> Exploremap_bgResId{};

}  // namespace worldmap::LogicGlobalDef
