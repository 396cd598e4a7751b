#pragma once
// The war-map scene's rules as plain queries: the season status, the
// double-fatigue hours, the grouping of marching armies by road, where a
// march stands, the team bar's slots, busy ends and states, the speech
// bubble's text box, the dots of a route line and a marker's scale.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/wartunables.hpp"

namespace campaignmap::warmap {

// In season when the season's clock has reached its start.
inline bool InSeason(double seasonTime, double startTime) { return seasonTime >= startTime; }

// now strictly inside the day's window (dayStart its midnight); a window
// over midnight holds after its start or before its end; an empty one
// (start equal to end) never holds.
bool InDailyWindow(double now, double dayStart, const team::LogicGlobalDef::DailyWindow& window);

// Armies on one road closer than this (|dx| + |dy|) share a marker.
inline constexpr double kMergeDistance = 60;

struct Point {
  double x = 0, y = 0;
};
// The runs of a road's bucket, in order: each run holds consecutive
// entries that lie less than kMergeDistance from the run's first one.
std::vector<std::vector<std::size_t>> MergeRuns(const std::vector<Point>& bucket);

// The share of the road covered: 1 - (end - now) / moveTime; clamped to
// 0..1 when asked (drawing), unbounded for culling. A move time of 0 or
// less counts as arrived.
double PosPct(double moveEndTime, double now, double moveTime, bool clamp);
Point Along(Point from, Point to, double pct);
// The drawn position: Along, floored on each axis.
Point AlongFloored(Point from, Point to, double pct);

// The map rectangle widened by margin on every side, bounds included.
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};
bool InWidened(const Rect& r, double margin, Point p);

// A marker's node scale at map scale s: sqrt(s * 1.666) / s.
double MarkerScale(double mapScale);

// The cities of a movePath text ("12,15"); entries that are no number are
// skipped.
std::vector<double> PathCities(const std::string& movePath);
// The arrival at the final city: the road's end plus one move per city to go.
inline double FinalArrival(double moveEndTime, std::size_t citiesToGo) {
  return moveEndTime + team::LogicGlobalDef::War_ArmyMoveTime * static_cast<double>(citiesToGo);
}

// The listed team (0-based) that slot (1-based) of slots shows, or none:
// the teams fill the last slots.
std::optional<std::size_t> TeamOfSlot(std::size_t slot, std::size_t slots, std::size_t teams);

// A team's busy end: its march to the final city, else its raid's end,
// else its roadblock march; 0 when idle.
double BusyEnd(double moveEndTime, std::size_t citiesToGo, std::optional<double> raidEnd,
               std::optional<double> pathBreakEnd);

enum class TeamState { Marching, Reviving, InBattle, Fatigued, Idle };
struct TeamFacts {
  double busyEnd = 0;
  double deadTime = 0;
  double teamStatus = 0;
  double armyStatus = 0;
  double tiredTime = 0;
};
TeamState StateOf(const TeamFacts& f, double now);
// "行军中", "复活中", "国战中", "疲劳中"; "" for idle.
const char* StateText(TeamState s);

// The speech bubble's text width for a text of display length len (a
// multi-byte character counts 2): s * 64 with s = ceil(sqrt(len / 8)), or
// ceil(len / 2) * 16 when len < 8 * s.
double BubbleTextWidth(std::size_t displayLen);

// The x of each dot of a route line of length len with dots w wide:
// ceil(len / w) touching dots centred on the midpoint; none for len 0.
std::vector<double> LineDots(double len, double w);
// The line's rotation (clockwise degrees) from P to Q.
double LineRotation(Point p, Point q);

}  // namespace campaignmap::warmap
