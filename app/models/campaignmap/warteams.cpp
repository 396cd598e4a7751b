/*
 * Joins the player's team records with their army, raid and roadblock records into sorted rows.
 * Each team goes through a chain of filtered lookups in the data mirror, and the times found are
 * reduced to one busy end by warmap::BusyEnd. The rows hold references to the records, so nothing
 * is written back here.
 */
#include "app/models/campaignmap/warteams.hpp"

#include <algorithm>
#include <optional>

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/warmaprules.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/table.hpp"

namespace campaignmap {

namespace {

// The first of the player's own raids whose defending army holds the team.
core::Ref<core::HostObject> raidOf(const playerdata::PlayerDataMirror& data, const core::Value& teamId) {
  core::Table rf;
  rf.set("raidPlayerId", data.m_nPlayerID);
  rf.set("raidPlayerType", core::Value(0));
  core::Ref<core::HostObject> found;
  data.GetPlayerDataAll("raidarmy", &rf)->forEach([&](const core::Value&, const core::Value& raid) {
    // The loop runs on over the remaining raids, so this check is what keeps the first match.
    if (found) return;
    core::Ref<core::HostObject> ds = data.GetPlayerData("dsArmy", app::numberField(raid, "dsArmyId"));
    if (!ds) return;
    core::Table tf;
    // The army's dataId links it to its team rows; both keys must match for the raid to count.
    tf.set("armyId", ds->member("dataId"));
    tf.set("teamId", teamId);
    if (data.GetPlayerDataOne("dsArmyteam", &tf)) found = raid.hostRef();
  });
  return found;
}

}  // namespace

std::vector<WarTeam> warTeams(const playerdata::PlayerDataMirror& data) {
  std::vector<WarTeam> out;
  data.GetPlayerDataAll("team")->forEach([&](const core::Value&, const core::Value& team) {
    if (!team.isHost()) return;
    const core::Value teamId = app::recordField(team, "dataId");
    core::Table af;
    af.set("armyPlayerId", data.m_nPlayerID);
    af.set("teamId", teamId);
    core::Ref<core::HostObject> army = data.GetPlayerDataOne("wararmy", &af);
    // A team without a war army gets no row, so the result can be shorter than the team list.
    if (!army) return;
    WarTeam row{team.hostRef(), army, raidOf(data, teamId), nullptr, 0};
    core::Table pf;
    pf.set("teamId", teamId);
    row.pathBreak = data.GetPlayerDataOne("warpathbreakarmy", &pf);
    // Only the number of cities still to go matters here: "12,15" adds two moves to moveEndTime.
    const std::size_t toGo = warmap::PathCities(app::textField(core::Value(army), "movePath")).size();
    row.busyEnd = warmap::BusyEnd(
        app::numberField(army, "moveEndTime"), toGo,
        row.raid ? std::optional<double>(app::numberField(row.raid, "endTime")) : std::nullopt,
        row.pathBreak ? std::optional<double>(app::numberField(row.pathBreak, "moveEndTime")) : std::nullopt);
    out.push_back(std::move(row));
  });
  std::stable_sort(out.begin(), out.end(), [](const WarTeam& a, const WarTeam& b) {
    return app::numberField(a.team, "pos") < app::numberField(b.team, "pos");
  });
  return out;
}

}  // namespace campaignmap
