/*
 * Finds the armies of a player that may attack a roadblock and tells whether its road is already
 * under attack. Both army searches narrow the mirror's "wararmy" records with a filter and then
 * leave the decision to readyForPathBreak, so its tests of movement, city and team hold for both.
 * The two end cities come from the roadblock's template row. Nothing is kept between calls.
 */
#include "app/models/campaignmap/pathbreakrules.hpp"

#include <map>

#include "app/controls/common/recordfields.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "core/table.hpp"

namespace campaignmap {

namespace {

// Makes a new table on each call, so teamsForPathBreak can add a second field without changing
// another filter.
core::Ref<core::Table> filterOf(std::string_view field, const core::Value& value) {
  auto f = core::Table::make();
  f->set(core::Value(std::string(field)), value);
  return f;
}

}  // namespace

bool readyForPathBreak(const playerdata::PlayerDataMirror& data, const core::Value& army, double cityA, double cityB) {
  const double city = app::numberField(army, "cityId");
  // A NaN field refuses the army as well, since NaN differs from 0 and from both cities.
  if (app::numberField(army, "moveEndTime") != 0 || (city != cityA && city != cityB)) return false;
  auto team = data.GetPlayerData("team", app::numberField(army, "teamId"));
  if (!team) return false;
  return team::LogicGlobalDef::RootStatus(app::numberField(team, "status")) == team::LogicGlobalDef::TEAM_STATUS_IDLE;
}

core::Ref<core::HostObject> firstArmyForPathBreak(const playerdata::PlayerDataMirror& data, double playerId,
                                                  const core::Value& pathBreakTmpl) {
  const double a = app::numberField(pathBreakTmpl, "cityA"), b = app::numberField(pathBreakTmpl, "cityB");
  // By record id: the mirror's own order is not fixed.
  std::map<double, core::Ref<core::HostObject>> byId;
  // The temporary filter lives until the end of this whole statement, so its raw pointer stays
  // valid through the walk.
  data.GetPlayerDataAll("wararmy", filterOf("armyPlayerId", core::Value(playerId)).get())
      ->forEach([&](const core::Value&, const core::Value& row) {
        if (row.isHost()) byId[app::numberField(row, "dataId")] = row.hostRef();
      });
  for (const auto& [id, army] : byId)
    if (readyForPathBreak(data, core::Value(army), a, b)) return army;
  return nullptr;
}

std::vector<PathBreakTeam> teamsForPathBreak(const playerdata::PlayerDataMirror& data, double playerId,
                                             const std::vector<core::Ref<core::HostObject>>& teams,
                                             const core::Value& pathBreakTmpl) {
  const double a = app::numberField(pathBreakTmpl, "cityA"), b = app::numberField(pathBreakTmpl, "cityB");
  std::vector<PathBreakTeam> out;
  for (const auto& team : teams) {
    if (!team) continue;
    auto filter = filterOf("armyPlayerId", core::Value(playerId));
    filter->set("teamId", team->member("dataId"));
    // One army record is tested per team, the one the mirror gives first for this player and team.
    auto army = data.GetPlayerDataOne("wararmy", filter.get());
    if (army && readyForPathBreak(data, core::Value(army), a, b)) out.push_back({team, army});
  }
  return out;
}

bool pathBreakUnderAttack(const playerdata::PlayerDataMirror& data, const core::Value& tmplKey) {
  return data.GetPlayerDataOne("warpathbreakarmy", filterOf("pathKey", tmplKey).get()) != nullptr;
}

}  // namespace campaignmap
