#pragma once
// The army dispatch's rules as plain functions: whether a team may go to a
// city now and why not, its default choice, its march time, the teleport
// offer, the bottom row's places and the truce refusal of a march. The
// dialog and its rows read the records; these only decide.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/team/wartunables.hpp"

namespace campaignmap::dispatch {

// What a row knows of a team's war army.
struct Army {
  double status = 0;     // below 0 while it fights in a city battle
  double isInQueue = 0;  // above 0 while it waits for a city battle
  double cityId = 0;     // where it stands or goes
  double pathKey = 0;    // its road, 0 while it stands in a city
  std::string movePath;  // the cities still to come after the road
  double moveEndTime = 0;
  double deadTime = 0;
};

struct RowFacts {
  std::optional<std::pair<double, double>> season;  // seasonTime, startTime; none without "wartime"
  double teamStatus = 0;
  std::optional<Army> army;
  bool raidDefender = false;  // the team is in the castle's raid defence army
  double now = 0;
  double fightPower = 0;
  double target = 0;
  bool targetAttacked = false;
  bool armyCityAttacked = false;  // the army's own city is attacked
  bool assembleCity = false;      // the target is the country's assembly city
  std::optional<double> homeCity;
};

// GetMovePath of the war map for (from city or road key, target).
using PathFinder = std::function<CampaignMapMgr::MoveResult(double fromKey)>;

struct RowVerdict {
  bool gray = false;
  std::string reason = "队伍忙碌中";
  std::optional<CampaignMapMgr::Route> path;
};

// The availability rules in order, the first match deciding.
RowVerdict rowVerdict(const RowFacts& f, const PathFinder& findPath);

// The army's final destination: the last city of movePath (entries that are
// no number skipped), else the road's to-city.
double finalDestination(const Army& army);

// A row's choice at its first refresh: free and not on a road.
bool defaultChoice(bool gray, const std::optional<Army>& army);

// The march time left now: zero toward the assembly city; on a road going
// on to the path's first city, the time to marchEnd; turning back, L moves
// minus the time left on the road; standing, L moves. Never below zero.
double marchSeconds(bool assembleCity, const std::optional<Army>& army, const CampaignMapMgr::Route& path, double now);
// The march time counts down (an army on a road) rather than standing still.
bool marchCountsDown(bool assembleCity, const std::optional<Army>& army);
// Where the count-down of a counting march ends: going on, the road's end
// plus the (L - 1) roads after it; turning back, the road's end (the shown
// time grows until the army stands again). None when it does not count.
std::optional<double> marchEnd(bool assembleCity, const std::optional<Army>& army, const CampaignMapMgr::Route& path);

// ---- the dialog ----

enum class Currency { None, Silver, Gold };
struct TransOffer {
  bool shown = false;
  Currency currency = Currency::None;
  double price = 0;
  bool showHolding = false;
  std::optional<bool> gray;  // none: the button's grey state is left as it is
};
// The teleport group for n chosen teams: free at the assembly city, gold by
// team into an attacked own big city, silver by team into a quiet one.
TransOffer transOffer(bool assembleCity, bool ownBigCity, bool attacked, std::size_t chosen, double gold,
                      double silver);

// The four bottom controls in order: close, auto-fill, march, teleport.
inline constexpr double kBottomGap = 240;
struct BottomPlace {
  bool shown = false;
  double x = 0;
};
// A control shows when its style bit is set and it is visible; the shown
// ones stand kBottomGap apart, centred.
std::array<BottomPlace, 4> bottomRow(double style, const std::array<bool, 4>& visible);

// A march into an enemy big city inside the day's truce window is refused
// (only for a player with a "dsplayerinfo" record); dayStart is the server
// day's midnight.
bool truceRefuses(bool hasPlayerInfo, bool enemyOwner, bool bigCity, double now, double dayStart,
                  const team::LogicGlobalDef::DailyWindow& window = team::LogicGlobalDef::War_BattleDoubleTiredTime);

}  // namespace campaignmap::dispatch
