// Passability and the breadth-first searches over the roads: the route of
// an army, the barrier test that opens cloud areas, and the nearest city a
// caller accepts.

#include <deque>

#include "app/controls/common/localization.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {
namespace {

// Decides which cities an army may pass and searches the city graph breadth first. The three
// searches take their edges from neighbours() and skip roads held in m_pathBreakMap, though the
// barrier search still lets through those whose template is no barrier. IsCityCanMove is the test
// for passing through a city in GetMovePath and GetCheckPath, while the barrier search ignores who
// owns a city. A city is marked as seen when first met, so it is queued at most once and the first
// arrival has the fewest steps. During the tutorial, ids are translated between guide cities and
// real ones.
const core::LogDomain kLog("campaignmap");

std::int64_t keyOf(double v) { return core::wholeOr(v, std::int64_t{0}); }

// A missing list gives no ids, so a city without neighbours simply ends its branch of a search.
std::vector<double> idsOf(const core::Value& list) {
  std::vector<double> out;
  if (list.isTable())
    for (const core::Value& v : list.asTable().arrayPart())
      if (v.isNumber()) out.push_back(v.asNumber());
  return out;
}

}  // namespace

core::Value CampaignMapMgr::neighbours(double cityId) {
  if (!m_tMapConfig.isTable()) return {};
  const core::Value city = m_tMapConfig.asTable().get("cities").asTable().get(cityId);
  return city.isTable() ? city.asTable().get("neibour") : core::Value();
}

// A city can be passed when it has a record, nobody is attacking it, the given country owns it and
// its template is not marked isLost. In the tutorial the record is looked up under the guide city,
// while the template is still asked for by the id passed in.
bool CampaignMapMgr::IsCityCanMove(double countryId, double cityId) {
  const double rowCity = inTutorial() ? tutorial().guideCityOr(cityId) : cityId;
  core::Table filter;
  filter.set("cityId", core::Value(rowCity));
  const core::Ref<core::HostObject> row =
      getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("warcity", &filter);
  if (!row || row->member("attackCountry").numberOr(0) != 0) return false;
  if (row->member("countryId").numberOr(0) != countryId) return false;
  const core::Value tmpl = GetWarMapTmpl(cityId);
  return !(tmpl.isTable() && tmpl.asTable().get("isLost").truthy());
}

// The route leaves out the start city and ends with the target. An empty route means the army is
// already there; no route at all means the way is barred, and a text comes with it only when a
// lost city is the reason.
CampaignMapMgr::MoveResult CampaignMapMgr::GetMovePath(double fromKey, double toCity, double countryId) {
  if (inTutorial()) {
    fromKey = realCity(fromKey);
    toCity = realCity(toCity);
    if (fromKey == toCity) return {Route{}, {}};
  }
  const double target = toCity;
  if (const core::Value tmpl = GetWarMapTmpl(target); tmpl.isTable() && tmpl.asTable().get("isLost").truthy()) {
    core::Table filter;
    filter.set("cityId", core::Value(target));
    const core::Ref<core::HostObject> lost =
        getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("lostcity", &filter);
    const double t = now();
    // A lost city is open from startTime up to, but not including, endTime, and only while closed
    // is 0. Without a record it counts as shut.
    if (!lost || !(t >= lost->member("startTime").numberOr(0)) || !(t < lost->member("endTime").numberOr(0)) ||
        lost->member("closed").numberOr(0) != 0)
      return {std::nullopt, app::Localization::GetDescText(kLostCityText)};
  }

  // Predecessors: a city, or none for a start taken from a road key.
  std::map<double, std::optional<double>> pred;
  std::set<double> seen;
  std::deque<double> queue;
  std::optional<double> startCity;
  bool targetFree = true;
  const std::int64_t from = keyOf(fromKey);
  if (isRoadKey(from)) {
    const auto [rawA, rawB] = GetPathCity(from);
    const double a = realCity(static_cast<double>(rawA));
    const double b = realCity(static_cast<double>(rawB));
    // An army on a road that touches the target has just that one step left, whoever owns the
    // cities at either end.
    if (a == target || b == target) return {Route{target}, {}};
    for (double s : {a, b}) {
      // Only ends the country may pass become starting points. If neither qualifies, the queue
      // stays empty and no route is found.
      if (seen.count(s) || !IsCityCanMove(countryId, s)) continue;
      seen.insert(s);
      pred[s] = std::nullopt;
      queue.push_back(s);
    }
  } else {
    startCity = fromKey;
    seen.insert(fromKey);
    queue.push_back(fromKey);
    // Starting from a city the country can pass, the target is accepted whoever holds it, so enemy
    // cities can be marched on. From any other city the target itself must be passable.
    targetFree = IsCityCanMove(countryId, fromKey);
  }

  while (!queue.empty()) {
    const double cur = queue.front();
    queue.pop_front();
    for (double nb : idsOf(neighbours(cur))) {
      if (m_pathBreakMap.count(BuildPathKey(keyOf(cur), keyOf(nb)))) continue;
      if (nb == target && (targetFree || IsCityCanMove(countryId, nb))) {
        std::deque<double> walk;
        double node = cur;
        // Walks back from the last city to the start. The start city has no entry in pred, so the
        // loop must stop before asking for it. From city 1 through 2 and 3 to 4 the route is 2, 3,
        // 4; a start taken from a road is part of the route.
        while (!(startCity && node == *startCity)) {
          walk.push_front(node);
          const std::optional<double> p = pred.at(node);
          if (!p) break;
          node = *p;
        }
        Route route(walk.begin(), walk.end());
        route.push_back(target);
        return {route, {}};
      }
      if (seen.count(nb)) continue;
      // Marked before the ownership test, so a city that fails it is not looked up again from
      // another neighbour.
      seen.insert(nb);
      if (!IsCityCanMove(countryId, nb)) continue;
      pred[nb] = cur;
      queue.push_back(nb);
    }
  }
  kLog.info("can't move from %s, to %s", core::formatNumber(fromKey).c_str(), core::formatNumber(toCity).c_str());
  return {};
}

// Tells whether barriers cut the two cities off from each other. True means the search ran out of
// open roads before meeting toCity.
bool CampaignMapMgr::IsCityCantReachByBarrier(double fromCity, double toCity) {
  if (fromCity == toCity) return false;
  std::set<double> seen{fromCity};
  std::deque<double> queue{fromCity};
  const core::Value index = GetWarPathBreakTmpl();
  while (!queue.empty()) {
    const double cur = queue.front();
    queue.pop_front();
    for (double nb : idsOf(neighbours(cur))) {
      const std::int64_t key = templateKey(keyOf(cur), keyOf(nb));
      const core::Value tmpl = index.isTable() ? index.asTable().get(static_cast<double>(key)) : core::Value();
      // A road in neither map is open. One that is in either map is open only if its template
      // exists and is no barrier, so a missing template counts as closed.
      const bool open = (!_pathBreakOpeningMap.count(key) && !m_pathBreakMap.count(key)) ||
                        (tmpl.isTable() && !tmpl.asTable().get("isBarrier").truthy());
      if (!open) continue;
      if (nb == toCity) return false;
      if (seen.insert(nb).second) queue.push_back(nb);
    }
  }
  return true;
}

// Finds the nearest city checkFunc accepts. That city may belong to anyone; only the cities on the
// way must be passable. The route leaves out fromCity, which is never the answer itself.
std::optional<CampaignMapMgr::Route> CampaignMapMgr::GetCheckPath(double fromCity, double countryId,
                                                                  const CheckFunc& checkFunc) {
  guide::GuideWarMgr& guide = tutorial();
  const bool during = guide.isGuide;
  auto hasCounterpart = [&](double id) { return guide.getOriginalCity(id) || guide.getGuideCity(id); };
  std::map<double, double> pred;
  std::set<double> seen{fromCity};
  std::deque<double> queue{fromCity};
  while (!queue.empty()) {
    const double cur = queue.front();
    queue.pop_front();
    // The road data is asked for by real id, so a guide city is turned into its original before
    // its neighbours are read.
    const std::optional<double> real = during ? guide.getOriginalCity(cur) : std::nullopt;
    for (double nb : idsOf(neighbours(real.value_or(cur)))) {
      if (nb == fromCity || m_pathBreakMap.count(BuildPathKey(keyOf(cur), keyOf(nb)))) continue;
      // This runs before the seen test, so checkFunc can be asked about the same city more than
      // once and should give the same answer each time.
      if (checkFunc(nb) && (!during || hasCounterpart(nb))) {
        Route route;
        for (double node = cur; node != fromCity; node = pred.at(node)) route.insert(route.begin(), node);
        route.push_back(nb);
        return route;
      }
      if (seen.count(nb)) continue;
      seen.insert(nb);
      if (!IsCityCanMove(countryId, nb) || (during && !hasCounterpart(nb))) continue;
      pred[nb] = cur;
      queue.push_back(nb);
    }
  }
  return std::nullopt;
}

}  // namespace campaignmap
