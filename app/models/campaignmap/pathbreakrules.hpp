#pragma once
// Who may attack a roadblock: the player's teams whose army stands still
// (`moveEndTime` 0) in one of the two cities at the ends of the roadblock's
// road and whose team is free (root state idle); and whether a team of any
// player is attacking it already (a "warpathbreakarmy" record of its road).

#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace campaignmap {

struct PathBreakTeam {
  core::Ref<core::HostObject> team;
  core::Ref<core::HostObject> army;
};

// The army's team may attack the roadblock between cityA and cityB: the army
// stands still in one of them and its team record exists and is free.
bool readyForPathBreak(const playerdata::PlayerDataMirror& data, const core::Value& army, double cityA, double cityB);
// The player's first such army by record id, or null.
core::Ref<core::HostObject> firstArmyForPathBreak(const playerdata::PlayerDataMirror& data, double playerId,
                                                  const core::Value& pathBreakTmpl);
// Of the teams in the order given, those that may attack it, each with its army.
std::vector<PathBreakTeam> teamsForPathBreak(const playerdata::PlayerDataMirror& data, double playerId,
                                             const std::vector<core::Ref<core::HostObject>>& teams,
                                             const core::Value& pathBreakTmpl);
// A "warpathbreakarmy" record of the road exists.
bool pathBreakUnderAttack(const playerdata::PlayerDataMirror& data, const core::Value& tmplKey);

}  // namespace campaignmap
