/*
 * Works out what one team is doing at a given server time by matching its status code against the
 * mirror's war, raid, gathering and road-block records. stateOf tries the cases in a fixed order
 * and returns at the first that fits, while the helpers fetch the records a case needs and turn
 * them into an end time or seconds left. When such a record is missing, found is cleared but the
 * status stays set, so a caller must check both. Remaining times and prices are measured from the
 * now passed in.
 */
#include "app/models/team/teamstate.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using soldier::num;

namespace {

constexpr double kAccelPerMinute = 10;

using Filter = std::initializer_list<std::pair<const char*, core::Value>>;

// Wraps the answer in a Value so that callers can test for a missing record with isNil.
core::Value one(playerdata::PlayerDataMgr& data, std::string_view tag, Filter f) {
  auto filter = core::Table::make();
  for (const auto& [k, v] : f) filter->set(k, v);
  return core::Value(data.GetPlayerDataOne(tag, filter.get()));
}

// A march's seconds left: a war move still on its road counts its keys.
double warMarchLeft(const core::Value& war, double now) {
  // The path is a comma-separated text, and a missing one may read as "nil". "3,7,9" has two
  // commas, hence three keys and three times War_ArmyMoveTime; now plays no part in that case.
  const std::string path = core::toDisplayText(app::recordField(war, "movePath"));
  if (!path.empty() && path != "nil")
    return LogicGlobalDef::War_ArmyMoveTime * static_cast<double>(std::count(path.begin(), path.end(), ',') + 1);
  return std::max(0.0, num(war, "moveEndTime") - now);
}

// The gathering's end, or none (reported) without its point or templates.
std::optional<double> gatherEnd(app::MyApp& app, const core::Value& point) {
  const double buildId = num(point, "buildId");
  core::Ref<worldmap::ResPoint> points = app.managerIfAny<worldmap::ResPoint>();
  if (!points) {
    core::printError("can't find building template %s", core::formatNumber(buildId).c_str());
    return std::nullopt;
  }
  const core::Value tmpl = points->GetBuildingResPointTmpl(buildId);
  // Without a template there is no gathering time to add, so the caller gets none and stateOf
  // clears found.
  if (tmpl.isNil()) return std::nullopt;
  return num(point, "startTime") + num(tmpl, "gatherTime");
}

// A raid team marching in one of the player's own raids: its seconds left.
std::optional<double> raidMarchLeft(playerdata::PlayerDataMgr& data, double playerId, double teamId, double now) {
  for (const auto& march : soldier::sortedRecords(data, "raidarmy", "raidPlayerId", playerId)) {
    if (march->member("raidPlayerType").numberOr(0) != 0) continue;
    const core::Value army(data.GetPlayerData("dsArmy", march->member("dsArmyId").numberOr(0)));
    if (army.isNil()) continue;
    // A march names only its army, so the team is matched through the army's team entries. The
    // first march in sorted order whose army holds the team decides.
    if (one(data, "dsArmyteam", {{"armyId", core::Value(num(army, "dataId"))}, {"teamId", core::Value(teamId)}})
            .isNil())
      continue;
    // A march past its end gives 0 rather than none, so stateOf still takes the team as marching,
    // not defending.
    return std::max(0.0, march->member("endTime").numberOr(0) - now);
  }
  return std::nullopt;
}

// The team's entry in the wall's defence, nil when it does not defend.
core::Value defenceEntry(playerdata::PlayerDataMgr& data, double teamId) {
  const core::Value raid(data.GetPlayerDataOne("raid"));
  const double defence = num(raid, "defenceArmyId");
  // An army id of 0 or less means no defence is set, and the lookup is skipped.
  const core::Value army = defence > 0 ? core::Value(data.GetPlayerData("dsArmy", defence)) : core::Value();
  if (army.isNil()) return {};
  return one(data, "dsArmyteam", {{"armyId", core::Value(num(army, "dataId"))}, {"teamId", core::Value(teamId)}});
}

}  // namespace

double revivalPrice(app::MyApp& app, double secondsLeft) {
  const core::Value player(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player"));
  // The limit itself is still free: level 9 pays nothing, level 10 pays GetReliveCost.
  if (num(player, "level") <= kFreeReviveLevel) return 0;
  return app.manager<TeamManager>()->GetReliveCost(std::max(0.0, secondsLeft));
}

// With 61 seconds left, two minutes have begun and the price is 20; with exactly 60 it is 10.
double gatherSpeedUpPrice(double secondsLeft) { return std::ceil(secondsLeft / 60) * kAccelPerMinute; }

TeamState stateOf(app::MyApp& app, const core::Value& t, double now) {
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  TeamState s;
  if (t.isNil()) return s;
  s.hasTeam = true;
  // CanTeamAddSoldier needs the mirror's own record, so the team is fetched again by its dataId.
  // If the mirror has none, canTakeReserves stays false.
  if (core::Ref<core::HostObject> rec = data.GetPlayerData("team", num(t, "dataId")))
    s.canTakeReserves = app.manager<TeamManager>()->CanTeamAddSoldier(*rec);
  s.tiredUntil = num(t, "tiredTime");
  s.tired = s.tiredUntil > now;

  const double playerId = data.m_nPlayerID.numberOr(0);
  const double teamId = num(t, "dataId");
  // A status that is not a whole int is no known state, and not idle.
  const int status = core::wholeOr(num(t, "status"), LogicGlobalDef::kRootMask);
  const int root = status & LogicGlobalDef::kRootMask;
  // The lock is a flag tested apart from the root code, so a team can be idle at its root and
  // still locked.
  const bool locked = (status & LogicGlobalDef::TEAM_STATUS_LOCKCHANGE) != 0;
  const core::Value war =
      one(data, "wararmy", {{"armyPlayerId", core::Value(playerId)}, {"teamId", core::Value(teamId)}});

  // Tested before the root code, which would otherwise report a dead team as busy or idle. Once
  // now reaches deadTime the test fails and the root code decides.
  if (locked && !war.isNil() && num(war, "deadTime") > now) {
    s.status = TeamStatus::Dead;
    s.until = num(war, "deadTime");
    s.price = revivalPrice(app, s.until - now);
    return s;
  }
  // Returns the defaults, Free and found. An idle but locked team goes on to the cases below.
  if (root == LogicGlobalDef::TEAM_STATUS_IDLE && !locked) return s;

  if (root == LogicGlobalDef::TEAM_STATUS_GATHER) {
    s.status = TeamStatus::Gathering;
    const core::Value point = one(data, "respoint", {{"teamId", core::Value(teamId)}});
    const std::optional<double> end = point.isNil() ? std::nullopt : gatherEnd(app, point);
    s.found = end.has_value();
    if (!end) return s;
    s.until = *end;
    s.price = gatherSpeedUpPrice(*end - now);
    s.buildId = num(point, "buildId");
    return s;
  }
  if (root == LogicGlobalDef::TEAM_STATUS_WAR) {
    s.status = TeamStatus::War;
    // A moveEndTime of 0 means no march. The team then counts as found only if its war record has
    // a negative status, while the stationed case at the end asks for exactly 0.
    if (!war.isNil() && num(war, "moveEndTime") != 0)
      s.marchLeft = warMarchLeft(war, now);
    else
      s.found = !war.isNil() && num(war, "status") < 0;
    return s;
  }
  if (root == LogicGlobalDef::TEAM_STATUS_RAID) {
    s.status = TeamStatus::Raid;
    // The march is tried first; only a team without one is looked up in the wall's defence.
    s.marchLeft = raidMarchLeft(data, playerId, teamId, now);
    if (s.marchLeft) return s;
    const core::Value entry = defenceEntry(data, teamId);
    s.found = !entry.isNil();
    s.defencePos = num(entry, "pos");
    return s;
  }
  if (root == LogicGlobalDef::TEAM_STATUS_PATHBREAK) {
    s.status = TeamStatus::RoadBlock;
    const core::Value march = one(data, "warpathbreakarmy", {{"teamId", core::Value(teamId)}});
    s.found = !march.isNil();
    if (s.found) s.marchLeft = std::max(0.0, num(march, "moveEndTime") - now);
    return s;
  }
  // Stationed on the war map.
  s.status = TeamStatus::Other;
  s.found = !war.isNil() && num(war, "status") == 0;
  return s;
}

}  // namespace team
