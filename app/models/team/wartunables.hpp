#pragma once
// The war map's tunables, one copy for every screen and manager that reads
// them: march and raid times, fatigue, the daily truce and double-fatigue
// windows, the war map's zoom, the red packet and income figures, the wall's
// recovery, the chariots' title, the announcement right and the war
// tutorial's cities.

#include "core/table.hpp"

namespace team::LogicGlobalDef {

// Seconds of a march to a roadblock.
inline constexpr double War_PathBreakMoveTime = 60;
// Seconds of a raid march.
inline constexpr double Raid_DispatchTime = 300;
// Action points a raid costs.
inline constexpr double Raid_DispatchActPt = 5;
// Seconds a spy result stays valid.
inline constexpr double Raid_InvestigateValidTime = 1800;
// Gold per team teleported into an attacked own big city, silver per team
// into a quiet one.
inline constexpr double War_TransTeamGold = 20;
inline constexpr double War_TransTeamSilver = 5000;
// Phantoms one player may have in a city where he holds a fief, and in any
// other city.
inline constexpr double War_CityPowerShadowAmount = 3;
inline constexpr double War_CityShadowAmount = 1;
// Seconds of fatigue per fatigue point.
inline constexpr double War_TiredReduceTime = 60;
// The item whose param is the fatigue points one of it removes.
inline constexpr double War_TiredReduceItem = 701;
// The default zoom of the war map.
inline constexpr double Default_Warmap_Scale = 0.8;
// How many takes one country red packet allows.
inline constexpr double Country_RedTotleRobTime = 20;
// The period, in seconds, of a war city's income figures.
inline constexpr double War_CastellanIncomeTime = 3600;
// Seconds of a castellan's term, and of the protection from challenges at
// its start.
inline constexpr double War_CastellanTime = 86400;
inline constexpr double War_CastellanProtectTime = 7200;
// The share of a wall's full durability it regains per minute.
inline constexpr double RecoverMinDurable = 0.01;
// A city lord's income bonus, in thousandths.
inline constexpr double War_CastellanIncomeIncrease = 100;
// The war title level from which the war chariots open.
inline constexpr double War_ChariotWarTitleLeveLimit = 3;
// The bit of an office's authority that lets it edit the country's
// announcement.
inline constexpr double WarServant_Authority_ChangeDesc = 1;

// A daily window on the server's clock; a `to` before `from` spans midnight.
struct ClockTime {
  int hour = 0;
  int min = 0;
  int second = 0;
};
struct DailyWindow {
  ClockTime from;
  ClockTime to;
};
inline constexpr DailyWindow Raid_TruceTime{{0, 0, 0}, {8, 0, 0}};
inline constexpr DailyWindow War_BattleDoubleTiredTime{{22, 0, 0}, {2, 0, 0}};

// The war tutorial: tutorial city id to its war-city template record (a new
// table on each call, so a reader may stamp its copy).
core::Ref<core::Table> War_Guide_citys();
// Country id to the list of real war-city ids the tutorial cities stand in for.
core::Ref<core::Table> War_Guide_city_mapping();
// The tutorial city ids; position i pairs with position i of a country's list.
core::Ref<core::Table> War_Guide_city_list();
// A big city's template level to the name of its minimap icon in the
// "campaign" frames (a new table on each call).
core::Ref<core::Table> War_Mini_Map_Icon();

}  // namespace team::LogicGlobalDef

namespace team {

// Fatigue points for that many seconds left: ceil(left / the seconds per
// point), 0 when none are left.
double tiredPoints(double secondsLeft);

}  // namespace team
