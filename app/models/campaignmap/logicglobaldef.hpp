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
// The country fight's daily start times, seconds after midnight, ascending.
inline constexpr std::array<double, 1> War_ActivityCountryFight{13 * 3600};
// The share of the country-fight rewards given when the country misses its
// target.
inline constexpr double Mail_WarActivityCountryFightFailRatio = 0.5;
// The hour of the day at which the holy-city activity starts.
inline constexpr double War_ActivityHolyStartHour = 18;
// One public build: its silver, the construction points it adds and the
// contributions it gives to the city and to the country.
inline constexpr double War_Upgradebuild_CostSilver = 1000;
inline constexpr double War_Upgradebuild_AddExp = 10;
inline constexpr double War_Upgradebuild_CityDevote = 10;
inline constexpr double War_Upgradebuild_CountryDevote = 5;
// Seconds of remaining build cooldown at and above which building waits.
inline constexpr double War_Citybuild_MaxColdTime = 3600;
// Seconds of build cooldown one gold clears.
inline constexpr double War_Upgradebuild_ClearColdtime = 60;
// The share of the silver put into a city returned to a player who gives
// up his fief there.
inline constexpr double War_GiveupCityPowerReturndSiver = 0.5;

// Seconds the limited-hero event runs from the season's start, and the
// seconds of its results period after that.
inline constexpr double Activity_LimitedHeroLastTime = 7 * 86400;
inline constexpr double Activity_LimitedHeroShowTime = 86400;

}  // namespace campaignmap::LogicGlobalDef
