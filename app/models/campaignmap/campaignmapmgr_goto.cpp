// Quest targets on the war map: the cities quests lead the player to.

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/random.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// Breaks ties at random, so two calls with the same data may name different cities. The range
// includes both ends, hence the size minus one, and the empty case has to leave first because it
// would give a range from 0 to -1.
template <class T>
std::optional<T> pick(const std::vector<T>& tied) {
  if (tied.empty()) return std::nullopt;
  return tied[static_cast<std::size_t>(core::scriptRandom().range(0, static_cast<std::int64_t>(tied.size()) - 1))];
}

constexpr double kCoin = 2;  // Coin of CURRENCY_TYPE

}  // namespace

double CampaignMapMgr::infoCountryId() {
  return playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>()).id;
}

// The query narrows by country, and the size is tested per row because it comes from IsWarBigCity
// and not from a field of the record.
std::vector<double> CampaignMapMgr::ownBigCities() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double country = infoCountryId();
  std::vector<double> out;
  // Country 0 holds the unheld cities: a player without a country owns none.
  if (country <= 0) return out;
  core::Table f;
  f.set("countryId", core::Value(country));
  data.GetPlayerDataAll("warcity", &f)->forEach([&](const core::Value&, const core::Value& row) {
    const double city = app::numberField(row, "cityId");
    if (IsWarBigCity(city)) out.push_back(city);
  });
  return out;
}

// The mere presence of a warplyPowerCity record for the city is the answer; none of its fields are
// read.
bool CampaignMapMgr::IsFiefCity(double cityId) {
  core::Table f;
  f.set("cityId", core::Value(cityId));
  return getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("warplyPowerCity", &f) != nullptr;
}

// The returned Refs keep the army records alive after the query's table is gone.
std::vector<core::Ref<core::HostObject>> CampaignMapMgr::myArmies() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Table f;
  f.set("armyPlayerId", data.m_nPlayerID);
  std::vector<core::Ref<core::HostObject>> out;
  data.GetPlayerDataAll("wararmy", &f)->forEach([&](const core::Value&, const core::Value& row) {
    if (row.isHost()) out.push_back(row.hostRef());
  });
  return out;
}

// An empty route counts as not connected, just like a missing one. Without a numeric home city
// nothing is connected, so GetNotPowerHighestLevelBigCity then finds no city.
bool CampaignMapMgr::connectedToCapital(double cityId) {
  const core::Value capital = GetPlayerHomeCityIdNew();
  if (!capital.isNumber()) return false;
  const MoveResult r = GetMovePath(capital.asNumber(), cityId, infoCountryId());
  return r.route && !r.route->empty();
}

// Keeps every city that shares the best level so far. For levels 3, 5, 5 the first city is dropped
// when the second raises the best, and the last two remain for pick. The raise has to come before
// the equality test, or the city that sets a new best would not be added. An empty list gives
// nullopt.
std::optional<double> CampaignMapMgr::highestLevel(const std::vector<double>& cities) {
  double best = -1;
  std::vector<double> tied;
  for (double city : cities) {
    const double level = app::numberField(GetWarMapTmpl(city), "level");
    if (level > best) {
      best = level;
      tied.clear();
    }
    if (level == best) tied.push_back(city);
  }
  return pick(tied);
}

// Finds the closest matching city for each army, then keeps the closest of those. Distance is the
// number of cities in the route. Two armies that find the same city at the same distance add it
// twice, which raises its chance in pick.
std::optional<double> CampaignMapMgr::nearestFrom(const std::vector<core::Ref<core::HostObject>>& armies,
                                                  const CheckFunc& test, bool zeroCounts) {
  if (armies.empty()) return std::nullopt;
  const double country = infoCountryId();
  double best = 99999;
  std::vector<double> tied;
  for (const auto& army : armies) {
    const double from = app::numberField(army, "cityId");
    double distance = 0, found = from;
    // With zeroCounts, an army already standing in a matching city gives distance 0 and no search
    // is made. Without it, the army's own city is left to GetCheckPath.
    if (!(zeroCounts && test(from))) {
      const std::optional<Route> route = GetCheckPath(from, country, test);
      if (!route || route->empty()) continue;
      distance = static_cast<double>(route->size());
      found = route->back();
    }
    if (distance < best) {
      best = distance;
      tied.clear();
    }
    if (distance == best) tied.push_back(found);
  }
  return pick(tied);
}

std::optional<double> CampaignMapMgr::GetHighestLevelBigCity() { return highestLevel(ownBigCities()); }

// The route search from the capital runs only for cities that are not fiefs, so the cheap record
// lookup has to stay first.
std::optional<double> CampaignMapMgr::GetNotPowerHighestLevelBigCity() {
  std::vector<double> cities;
  for (double c : ownBigCities())
    if (!IsFiefCity(c) && connectedToCapital(c)) cities.push_back(c);
  return highestLevel(cities);
}

std::optional<double> CampaignMapMgr::GetPowerHighestLevelBigCity() {
  std::vector<double> cities;
  for (double c : ownBigCities())
    if (IsFiefCity(c)) cities.push_back(c);
  return highestLevel(cities);
}

namespace {

// A country of 0 or less owns nothing. Without this check a player without a country would match
// the unheld cities, whose records carry 0.
bool ownCity(playerdata::PlayerDataMgr& data, double cityId, double country) {
  if (country <= 0) return false;
  core::Table f;
  f.set("cityId", core::Value(cityId));
  const core::Ref<core::HostObject> row = data.GetPlayerDataOne("warcity", &f);
  return row && app::numberField(row, "countryId") == country;
}

}  // namespace

// The test captures locals by reference, which works because nearestFrom uses it only while it
// runs. An army already in such a city makes that city the answer at distance 0.
std::optional<double> CampaignMapMgr::GetNotPowerNearestBigCity() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double country = infoCountryId();
  return nearestFrom(
      myArmies(),
      [&](double c) { return IsWarBigCity(c) && ownCity(data, c, country) && !IsFiefCity(c) && connectedToCapital(c); },
      true);
}

std::optional<double> CampaignMapMgr::GetPowerNearestBigCity() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double country = infoCountryId();
  guide::GuideWarMgr& guide = tutorial();
  return nearestFrom(
      myArmies(),
      [&](double c) {
        // During the guide the id is swapped for its real city before the tests. This changes only
        // the lambda's own copy, so the city returned is still the one on the walked route.
        if (guide.isGuide) c = guide.realCity(c);
        return IsWarBigCity(c) && ownCity(data, c, country) && IsFiefCity(c);
      },
      true);
}

std::optional<double> CampaignMapMgr::GetNearestEnemySmallCity() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double country = infoCountryId();
  // The armies whose hero has the highest level; one without its team or
  // hero takes no part.
  double best = -1;
  std::vector<core::Ref<core::HostObject>> strongest;
  for (const auto& army : myArmies()) {
    // The level is reached in two steps, from army to team and from team to hero.
    const core::Ref<core::HostObject> team = data.GetPlayerData("team", app::numberField(army, "teamId"));
    const core::Ref<core::HostObject> hero =
        team ? data.GetPlayerData("hero", app::numberField(team, "heroId")) : nullptr;
    if (!hero) continue;
    const double level = app::numberField(hero, "level");
    if (level > best) {
      best = level;
      strongest.clear();
    }
    if (level == best) strongest.push_back(army);
  }
  return nearestFrom(
      strongest,
      [&](double c) {
        if (IsWarBigCity(c)) return false;
        core::Table f;
        f.set("cityId", core::Value(c));
        const core::Ref<core::HostObject> row = data.GetPlayerDataOne("warcity", &f);
        // Unheld cities, whose country is 0, count as enemy ones for a player with a country. A
        // city without a record does not.
        return row && app::numberField(row, "countryId") != country;
      },
      false);
}

// A farm without a build record counts as level 1. To pass, the next level must exist in the table
// and the present level must be below the title's limit: with a limit of 5, level 4 passes and
// level 5 does not.
bool CampaignMapMgr::IsFarmUpgradable(double farmTmplId, double cityId, bool coinOnly) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Table f;
  f.set("tmplId", core::Value(farmTmplId));
  const core::Ref<core::HostObject> build = data.GetPlayerDataOne("warPrivateBuild", &f);
  const double level = build ? app::numberField(build, "level") : 1;
  const core::Value levels = GetWarCityBuildingUpgradeTmpl(core::Value(farmTmplId), cityId);
  // A site without its level table cannot be raised.
  if (!levels.isTable() || !levels.asTable().get(core::Value(level + 1)).isTable()) return false;
  // The currency is taken from the level 1 entry and stands for the whole farm, whatever its
  // present level.
  if (coinOnly && app::numberField(levels.asTable().get(core::Value(1.0)), "cyType") != kCoin) return false;
  core::Table jf;
  jf.set("warPlayerId", data.m_nPlayerID);
  const core::Ref<core::HostObject> joiner = data.GetPlayerDataOne("warjoiner", &jf);
  const core::Value title = GetWarTitleTmpl(joiner ? app::numberField(joiner, "workId") : 0);
  return level < app::numberField(title, "privatebuildlvlimit");
}

// Prefers fief cities that have something to upgrade. The first such city throws away all
// candidates so far, and cities without farms are skipped from then on. A level 5 city with an
// upgradable farm thus beats a level 8 city without one. If no city has any, the highest fief city
// is returned with an empty farm list.
std::optional<CampaignMapMgr::UpgradableCity> CampaignMapMgr::upgradableHighest(bool coinOnly) {
  bool withSites = false;
  double best = -1;
  std::vector<UpgradableCity> tied;
  const core::Value farmsOf = m_tMapConfig.isTable() ? m_tMapConfig.asTable().get("cityFarms") : core::Value();
  for (double city : ownBigCities()) {
    if (!IsFiefCity(city)) continue;
    UpgradableCity entry{city, {}};
    // The farm sites are keyed by the real city's number written as text, so the id is mapped and
    // formatted before the lookup. A city without sites stays a candidate, with no farms.
    const core::Value sites =
        farmsOf.isTable() ? farmsOf.asTable().get(core::Value(core::formatNumber(realCity(city)))) : core::Value();
    if (sites.isTable())
      for (const core::Value& site : sites.asTable().arrayPart()) {
        const double tmplId = app::numberField(site, "tmplid");
        if (IsFarmUpgradable(tmplId, city, coinOnly)) entry.farms.push_back(tmplId);
      }
    if (!entry.farms.empty() && !withSites) {
      withSites = true;
      best = -1;
      tied.clear();
    }
    if (withSites && entry.farms.empty()) continue;
    const double level = app::numberField(GetWarMapTmpl(city), "level");
    if (level > best) {
      best = level;
      tied.clear();
    }
    if (level == best) tied.push_back(entry);
  }
  return pick(tied);
}

std::optional<CampaignMapMgr::UpgradableCity> CampaignMapMgr::GetUpgradablePowerHighestLevelBigCity() {
  return upgradableHighest(false);
}

std::optional<CampaignMapMgr::UpgradableCity> CampaignMapMgr::GetUpgradableGoldHighestLevelBigCity() {
  return upgradableHighest(true);
}

}  // namespace campaignmap
