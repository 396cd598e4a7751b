/*
 * Decides what the dispatch dialog may offer, from facts the caller has gathered, and keeps no
 * state between calls. rowVerdict judges one team and yields a path, which the caller can hand to
 * marchEnd and marchSeconds for the times. Those two share goesOn, so they agree on whether an
 * army continues along its road or turns back. transOffer, bottomRow and truceRefuses stand apart
 * from that path and work from their arguments alone.
 */
#include "app/models/campaignmap/dispatchrules.hpp"

#include <algorithm>

#include "app/models/campaignmap/warmaprules.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "core/whole.hpp"

namespace campaignmap::dispatch {
namespace {

namespace G = team::LogicGlobalDef;

// A key that is no whole number is read as 0 before it is split into its two cities.
double toCityOf(double pathKey) {
  const std::int64_t key = core::wholeOr<std::int64_t>(pathKey, 0);
  return static_cast<double>(GetPathCity(key).second);
}

// Works on a copy and leaves the path as it was, so a verdict can be grey and still carry a route.
RowVerdict grey(RowVerdict v, const char* reason) {
  v.gray = true;
  v.reason = reason;
  return v;
}

// The army goes on along its road: the path starts at the road's to-city.
bool goesOn(const Army& army, const CampaignMapMgr::Route& path) {
  return !path.empty() && toCityOf(army.pathKey) == path.front();
}

}  // namespace

double finalDestination(const Army& army) {
  const std::vector<double> rest = warmap::PathCities(army.movePath);
  return rest.empty() ? toCityOf(army.pathKey) : rest.back();
}

// The order of the tests sets which reason the player sees when several apply. The reason field
// starts with a text even in a free verdict, so gray must be read first.
RowVerdict rowVerdict(const RowFacts& f, const PathFinder& findPath) {
  RowVerdict v;
  // No "wartime" record: no season is known, so none has begun.
  if (!f.season || f.season->first < f.season->second) return grey(v, "休赛期");
  const std::optional<int> root = G::RootStatus(f.teamStatus);
  const bool onRoad = f.army && f.army->pathKey != 0;
  // A busy status does not block a team whose army is on a road, since such an army can be
  // redirected.
  if (root != G::TEAM_STATUS_IDLE && f.teamStatus != G::TEAM_STATUS_WAR && !onRoad) {
    if (root == G::TEAM_STATUS_RAID) return grey(v, f.raidDefender ? "城堡驻防中" : "掠夺其他玩家中");
    return grey(v, "队伍忙碌中");
  }
  const std::optional<int> whole = core::wholeIn<int>(f.teamStatus);
  // Both are needed: the status bit, and a deadTime still ahead of now. Once the time has passed,
  // a bit still set no longer blocks the team.
  if (whole && (*whole & G::TEAM_STATUS_LOCKCHANGE) && f.army && f.army->deadTime > f.now) return grey(v, "队伍复活中");
  if (f.fightPower == 0) return grey(v, "队伍没有士兵");
  std::optional<CampaignMapMgr::MoveResult> found;
  if (f.army) {
    const Army& a = *f.army;
    if (a.status < 0 || a.isInQueue > 0) return grey(v, a.cityId == f.target ? "队伍战斗中" : "队伍城市战斗中");
    if (a.cityId == f.target && a.pathKey == 0) {
      if (!f.targetAttacked) return grey(v, "队伍已在本城");
      // It joins the fight where it stands.
      v.path = CampaignMapMgr::Route{};
      return v;
    }
    // Does not return: the route is still searched, so the grey row can carry a path. The gray
    // flag then keeps the last test from replacing this reason.
    if (a.cityId != f.target && f.armyCityAttacked) v = grey(v, "所在城市交战中");
    if (a.pathKey == 0) {
      found = findPath(a.cityId);
    } else {
      if (finalDestination(a) == f.target) return grey(v, "部队正在赶往本城");
      // On a road the search starts from the road key, not from cityId, so the route fits an army
      // between two cities.
      found = findPath(a.pathKey);
    }
  } else if (f.homeCity) {
    found = findPath(*f.homeCity);
  }
  if (found && found->route) v.path = found->route;
  // Reached with no route when the search failed, or when the team has neither an army nor a home
  // city and no search ran. The search's own message wins over the general text.
  if (!f.assembleCity && !v.gray && !v.path) {
    const std::string text = found ? found->message : std::string();
    v.gray = true;
    v.reason = text.empty() ? "无法抵达该城" : text;
  }
  return v;
}

bool defaultChoice(bool gray, const std::optional<Army>& army) { return !gray && !(army && army->pathKey != 0); }

bool marchCountsDown(bool assembleCity, const std::optional<Army>& army) {
  return !assembleCity && army && army->pathKey != 0;
}

std::optional<double> marchEnd(bool assembleCity, const std::optional<Army>& army, const CampaignMapMgr::Route& path) {
  if (!marchCountsDown(assembleCity, army)) return std::nullopt;
  if (!goesOn(*army, path)) return army->moveEndTime;
  // The first road ends at moveEndTime, so a path of 3 cities adds 2 more moves.
  return army->moveEndTime + (static_cast<double>(path.size()) - 1) * G::War_ArmyMoveTime;
}

double marchSeconds(bool assembleCity, const std::optional<Army>& army, const CampaignMapMgr::Route& path, double now) {
  if (assembleCity) return 0;
  const double moves = static_cast<double>(path.size());
  // Turning back with 3 cities in the path and 10 seconds left on the road gives three moves less
  // 10 seconds. That value rises as the road time runs out, up to the full three moves.
  double t = moves * G::War_ArmyMoveTime;
  if (const std::optional<double> end = marchEnd(assembleCity, army, path))
    t = goesOn(*army, path) ? *end - now : t - std::max(0.0, *end - now);
  return std::max(0.0, t);
}

TransOffer transOffer(bool assembleCity, bool ownBigCity, bool attacked, std::size_t chosen, double gold,
                      double silver) {
  TransOffer o;
  if (!assembleCity && !ownBigCity) return o;
  o.shown = true;
  if (assembleCity) {
    o.currency = Currency::Silver;
    // Leaves gray unset, so the caller keeps the button's state, and the price stays 0.
    return o;
  }
  const double n = static_cast<double>(chosen);
  o.showHolding = true;
  o.currency = attacked ? Currency::Gold : Currency::Silver;
  o.price = n * (attacked ? G::War_TransTeamGold : G::War_TransTeamSilver);
  // Holding exactly the price is enough; no chosen team greys the button although the price is
  // then 0.
  o.gray = chosen == 0 || (attacked ? gold : silver) < o.price;
  return o;
}

std::array<BottomPlace, 4> bottomRow(double style, const std::array<bool, 4>& visible) {
  // A style that is no whole number counts as all bits set, so visibility alone decides.
  const std::int64_t bits = core::wholeOr<std::int64_t>(style, 0xff);
  std::array<BottomPlace, 4> out{};
  std::size_t k = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    out[i].shown = (bits & (std::int64_t{1} << i)) != 0 && visible[i];
    if (out[i].shown) ++k;
  }
  // Places are counted among the shown controls, so hidden ones leave no gap: two stand at -120
  // and 120, three at -240, 0 and 240.
  std::size_t at = 0;
  for (BottomPlace& p : out)
    if (p.shown) p.x = -(static_cast<double>(k) - 1) * kBottomGap / 2 + static_cast<double>(at++) * kBottomGap;
  return out;
}

bool truceRefuses(bool hasPlayerInfo, bool enemyOwner, bool bigCity, double now, double dayStart,
                  const team::LogicGlobalDef::DailyWindow& window) {
  return hasPlayerInfo && enemyOwner && bigCity && warmap::InDailyWindow(now, dayStart, window);
}

}  // namespace campaignmap::dispatch
