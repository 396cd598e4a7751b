/*
 * Answers questions about the player's teams and soldier stacks: who is idle, who can take more
 * soldiers, which stacks lag behind their kind's level, and what a revival costs. All of it is
 * worked out on demand from the player-data records; hero attributes and city limits come from
 * their own managers, which may be absent and then count as 0. The yes-or-no queries stop at the
 * first hit, while the list queries collect records and sort them.
 */
#include "app/models/team/teammgr.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using soldier::num;

std::vector<core::Ref<core::HostObject>> TeamManager::records(std::string_view tag, const char* field, double value) {
  return soldier::sortedRecords(*getApp().manager<playerdata::PlayerDataMgr>(), tag, field, value);
}

// The cap is the soldiers attribute of the team's hero at its present star and level. With no such
// hero or no hero manager it is 0, so no stack of the team has room.
double TeamManager::soldierCap(core::HostObject& team) {
  core::Ref<core::HostObject> hero =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", team.member("heroId").numberOr(0));
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  if (!hero || !heroes) return 0;
  const core::Value rec(hero);
  const core::Value attrs(
      heroes->GetHeroAttrs(num(rec, "dataId"), num(rec, "tmplId"), num(rec, "star"), num(rec, "level"), true));
  return num(attrs, "soldiers");
}

// Without a city manager the limit is 0, which leaves no team a free slot for a new kind.
double TeamManager::kindLimit() {
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  return city ? city->GetTeamSoldierTmplLimit() : 0;
}

double TeamManager::rareKindLimit() {
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  return city ? city->GetSpRaceLimit() : 0;
}

bool TeamManager::isRare(double tmplId) {
  auto& soldiers = *getApp().manager<soldier::SoldierManager>();
  return num(soldiers.GetSoldierTemplate(tmplId), "race") == soldier::SoldierManager::SpRace;
}

// Teams with equal pos keep the order records gave them, and a team without a pos sorts as 0.
std::vector<core::Ref<core::HostObject>> TeamManager::GetAllTeams() {
  std::vector<core::Ref<core::HostObject>> teams = records("team");
  std::stable_sort(teams.begin(), teams.end(), [](const auto& a, const auto& b) {
    return a->member("pos").numberOr(0) < b->member("pos").numberOr(0);
  });
  return teams;
}

bool TeamManager::HaveTeamIdle() {
  // RootStatus drops the high byte, so an idle team that carries TEAM_STATUS_LOCKCHANGE (0x100)
  // still counts as idle. A record with no status reads as 0, which is idle as well.
  for (const auto& t : records("team"))
    if (LogicGlobalDef::RootStatus(t->member("status").numberOr(0)) == LogicGlobalDef::TEAM_STATUS_IDLE) return true;
  return false;
}

// True as soon as one reserve stack could go into the team, either as a new kind in a free slot or
// on top of a stack of the same kind and level. An empty reserve gives false.
bool TeamManager::CanTeamAddSoldier(core::HostObject& team) {
  // The red dots ask every second: the records are walked in their kept
  // lists, in id order, the team's stack of a kind its first of that kind.
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double teamId = team.member("dataId").numberOr(0);
  const soldier::SortedWalk stacks(data, "teamsoldier", "teamId", teamId);
  const bool freeSlot = static_cast<double>(stacks.size()) < kindLimit();
  // These two are worked out only when a reserve stack first needs them and are then kept for the
  // rest of the walk, which spares the hero attribute lookup in many calls.
  std::optional<double> rareHeld;
  std::optional<double> cap;
  for (const auto& [reserveId, reserve] : soldier::SortedWalk(data, "homesoldier")) {
    const double tmplId = reserve->member("tmplId").numberOr(0);
    const auto it = std::find_if(stacks.begin(), stacks.end(), [&](const soldier::SortedWalk::Row& s) {
      return s.second->member("tmplId").numberOr(0) == tmplId;
    });
    if (it == stacks.end()) {
      // A kind the team lacks needs a free slot. The walk goes on without one, since a later
      // reserve stack may still top up a kind the team holds.
      if (!freeSlot) continue;
      if (!isRare(tmplId)) return true;
      if (!rareHeld) {
        rareHeld = 0;
        for (const auto& [id, s] : stacks)
          if (isRare(s->member("tmplId").numberOr(0))) ++*rareHeld;
      }
      // A rare kind needs room under its own limit besides the free slot. With a limit of 2 and
      // two rare stacks in the team, it is passed over.
      if (*rareHeld < rareKindLimit()) return true;
      continue;
    }
    // Stacks of different levels do not mix, so a level 3 reserve cannot fill up a level 2 stack.
    if (it->second->member("level").numberOr(0) != reserve->member("level").numberOr(0)) continue;
    if (!cap) cap = soldierCap(team);
    // The cap is compared with this one stack's amount, not with the sum over the team's stacks.
    if (*cap > it->second->member("amount").numberOr(0)) return true;
  }
  return false;
}

bool TeamManager::HaveTeamAddSoldier() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Only positions 1 to 3 are asked, and of several records at one position only the first counts.
  for (double pos = 1; pos <= 3; ++pos) {
    const soldier::SortedWalk teams(data, "team", "pos", pos);
    if (!teams.empty() && CanTeamAddSoldier(*teams.rows().front().second)) return true;
  }
  return false;
}

bool TeamManager::HavaSoldierCanUpgrade() {
  // GetAllVeteranSoldiers() is not empty: a stack below its kind's level,
  // the level of the kind's last record by id.
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const soldier::SortedWalk soldiers(data, "soldier");
  const auto below = [&](const char* tag) {
    for (const auto& [id, stack] : soldier::SortedWalk(data, tag)) {
      const double tmplId = stack->member("tmplId").numberOr(0);
      // Searches from the back so that the kind's last record decides, as it does in
      // GetAllVeteranSoldiers, where later records overwrite earlier ones. The two must keep
      // agreeing on this.
      const auto kind = std::find_if(soldiers.rows().rbegin(), soldiers.rows().rend(),
                                     [&](const auto& s) { return s.second->member("tmplId").numberOr(0) == tmplId; });
      if (kind != soldiers.rows().rend() &&
          kind->second->member("level").numberOr(0) > stack->member("level").numberOr(0))
        return true;
    }
    return false;
  };
  return below("homesoldier") || below("teamsoldier");
}

// Lists each reserve or team stack whose level is below the current level of its kind, with both
// levels and the amount.
std::vector<Veteran> TeamManager::GetAllVeteranSoldiers() {
  std::map<double, double> current;
  for (const auto& s : records("soldier")) current[s->member("tmplId").numberOr(0)] = s->member("level").numberOr(0);
  std::vector<Veteran> out;
  const auto consider = [&](const core::Ref<core::HostObject>& stack, double teamId) {
    const double tmplId = stack->member("tmplId").numberOr(0);
    const double level = stack->member("level").numberOr(0);
    auto it = current.find(tmplId);
    // A stack whose kind has no soldier record is left out, as is one already at or above the
    // kind's level.
    if (it == current.end() || !(it->second > level)) return;
    out.push_back({tmplId, level, it->second, stack->member("amount").numberOr(0), teamId});
  };
  // Team id 0 marks the reserve, and the sort below relies on it to tell the two apart.
  for (const auto& r : records("homesoldier")) consider(r, 0);
  for (const auto& r : records("teamsoldier")) consider(r, r->member("teamId").numberOr(0));
  // Team stacks come before reserve stacks, then higher levels, then larger tmplId. A level 2
  // stack in a team therefore precedes a level 5 stack in the reserve.
  std::stable_sort(out.begin(), out.end(), [](const Veteran& a, const Veteran& b) {
    const bool ta = a.teamId != 0, tb = b.teamId != 0;
    if (ta != tb) return ta;
    if (a.level != b.level) return a.level > b.level;
    return a.tmplId > b.tmplId;
  });
  return out;
}

double TeamManager::GetReliveCost(double remainTime) {
  auto filter =
      core::Table::map({{core::Value("warPlayerId"), getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID}});
  core::Ref<core::HostObject> joiner =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("warjoiner", filter.get());
  // Stays 0 when the player has no joiner record or when its refresh time falls on another server
  // day, so an old count does not raise the price.
  double count = 0;
  if (joiner) {
    const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
    if (app::sameServerDay(joiner->member("transArmyRefreshTime").numberOr(0), now))
      count = joiner->member("reviveArmyAmt").numberOr(0);
  }
  // The stored count covers revivals already made, so one is added for this one. After two today
  // with 90 seconds left, the third costs 30 plus 2 begun minutes, which is 32.
  return LogicGlobalDef::GetReliveCost(count + 1, remainTime);
}

void registerTeamMgr() { app::registerManager<TeamManager>(TeamManager::kKey); }

}  // namespace team
