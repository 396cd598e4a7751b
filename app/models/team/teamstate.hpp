#pragma once
// What a team is doing, read from its status code and the war, raid and
// world-map records, with the times and prices the team page shows. A query:
// it reads the mirror afresh and changes nothing.

#include <optional>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace team {

enum class TeamStatus { Dead, Free, Gathering, War, Raid, RoadBlock, Other };

struct TeamState {
  TeamStatus status = TeamStatus::Free;
  // False when a record the state needs is missing: nothing of it shows.
  bool found = true;
  bool hasTeam = false;          // false for an empty slot
  bool canTakeReserves = false;  // CanTeamAddSoldier of the team
  bool tired = false;
  double tiredUntil = 0;  // server time the fatigue ends
  // War, raid and road block: seconds of the march left; none when not
  // marching (a war team is then in a city battle, a raid team defends).
  std::optional<double> marchLeft;
  double until = 0;       // Dead: the revival time; Gathering: its end
  double price = 0;       // Dead: the revival price now, 0 when free; Gathering: the speed-up price now
  double buildId = 0;     // Gathering: the resource point's building
  double defencePos = 0;  // Raid, defending: the defence slot
};

// The state of a team record (nil for an empty slot) at server time now.
TeamState stateOf(app::MyApp& app, const core::Value& team, double now);

// Premium currency to revive a dead team with secondsLeft of death to go:
// free up to level kFreeReviveLevel.
double revivalPrice(app::MyApp& app, double secondsLeft);
inline constexpr double kFreeReviveLevel = 9;

// Premium currency to finish a gathering secondsLeft from its end: ten a
// begun minute.
double gatherSpeedUpPrice(double secondsLeft);

}  // namespace team
