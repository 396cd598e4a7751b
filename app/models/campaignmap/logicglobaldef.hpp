#pragma once
// Tunables of the war season, settings of the game agreed with the server.

#include <array>

namespace campaignmap::LogicGlobalDef {

// Hours of the day (server time) at which the first-season allocation runs.
inline constexpr std::array<double, 2> War_FirstSeasonHour{12, 20};

}  // namespace campaignmap::LogicGlobalDef
