#pragma once
// The player's teams on the war map joined with what keeps them busy: the
// war army of each team, the raid it marches in, its roadblock march and
// the time it is busy until. The team bar and the map's idle armies read
// these rows instead of the records.

#include <vector>

#include "core/host.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace campaignmap {

struct WarTeam {
  core::Ref<core::HostObject> team, army;
  core::Ref<core::HostObject> raid;       // the player's own raid whose army holds the team, or null
  core::Ref<core::HostObject> pathBreak;  // the team's roadblock march, or null
  double busyEnd = 0;                     // warmap::BusyEnd of the three; 0 when idle
};

// Every "team" with a "wararmy" of the player, by the team's pos (teams of
// one pos in record order). A team's raid is the first "raidarmy" of the
// player (as a player, not a guild) whose "dsArmy" has a "dsArmyteam" of
// the team.
std::vector<WarTeam> warTeams(const playerdata::PlayerDataMirror& data);

}  // namespace campaignmap
