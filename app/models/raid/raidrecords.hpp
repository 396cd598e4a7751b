#pragma once
// The raid records the server pushes ("raid", "raidtarget", "raidgroup",
// "raidarmy") and the rules that read them: the own castle's site, the
// pairing of a site, the raid state of a team, the defence line-up's
// numbering and a raid's carry. The client never writes these records.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace raid {

// The own castle stands at this base plus the home city of the country.
inline constexpr double kOwnSiteBase = 10000000;

bool isOwnSite(double site);
// 10000000 + `homeCity` of the player's country; none without the country's
// record.
std::optional<double> ownSite(const playerdata::PlayerDataMirror& data);

// The player's "raid" record; null when the server sent none.
core::Ref<core::HostObject> raidRecord(const playerdata::PlayerDataMirror& data);
// The wall protection's end, 0 without a record.
double wallProtectEnd(const playerdata::PlayerDataMirror& data);
bool wallProtected(const playerdata::PlayerDataMirror& data, double now);
// The "dsArmy" id of the castle's defence: `defenceArmyId` when above 0
// and its army record is there; none otherwise.
std::optional<double> defenceArmy(const playerdata::PlayerDataMirror& data);
// The protections opened today: the count when `refreshTime` falls on the
// server day of now (sameDay tells), else 0; 0 without a record.
double wallProtectUseCount(const playerdata::PlayerDataMirror& data, double now,
                           const std::function<bool(double, double)>& sameDay);

// The "raidtarget" record standing at a site; null for none.
core::Ref<core::HostObject> targetAt(const playerdata::PlayerDataMirror& data, double site);
bool hasAnyTarget(const playerdata::PlayerDataMirror& data);

// The player's pairing at a site and the suffix of the other side.
struct Pairing {
  core::Ref<core::HostObject> group;
  std::string side;  // "A" or "B": the target's side

  // A field of the target side ("playerName" reads "playerNameB").
  core::Value field(std::string_view name) const;
  double number(std::string_view name) const;
  std::string text(std::string_view name) const;
  double playerId() const { return number("playerId"); }
  double playerType() const { return number("playerType"); }
  bool robot() const { return playerType() == 1; }
};
// First as side A (player id, type 0, site A), then as side B.
std::optional<Pairing> pairingAt(const playerdata::PlayerDataMirror& data, double site);

enum class TeamState {
  Idle,       // free for raids and defence
  Raiding,    // marches on one of the player's own raids
  Defending,  // stands in the castle's defence army
  Busy,       // any other state (a raid status found in neither army too)
};
TeamState teamState(const playerdata::PlayerDataMirror& data, const core::Ref<core::HostObject>& team);

// A defence team's number in the line-up: the turret's three come first.
inline int defenderNumber(int rankAmongDefenceTeams) { return 3 + rankAmongDefenceTeams; }

// The defence army's teams ("dsArmyteam") in ascending `pos`.
std::vector<core::Ref<core::HostObject>> defenceTeams(const playerdata::PlayerDataMirror& data, double armyId);

// At most what a raid carries back: the sum over the stacks of `amount`
// times the carry of the stack's `level` (a level without a carry adds 0).
double carryOf(const std::vector<core::Ref<core::HostObject>>& stacks,
               const std::function<core::Value(double level)>& carryOfLevel);

}  // namespace raid
