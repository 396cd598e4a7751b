/*
 * Computes the income of the mine currencies and the small rules around collecting and giving up
 * points. incomeEstimate adds up city, point and country terms, and these all pass through
 * termOver, so they share one rounding rule. The bonus is not part of the estimate: gatherAmount
 * adds it through withWorkshopBonus to an hourly total the caller supplies. Records and templates
 * are read anew on each call, and no state is kept between calls.
 */
#include "app/models/worldmap/gathering.hpp"

#include <cmath>
#include <map>
#include <set>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

double cityTerms(app::MyApp& app, int currency, double span) {
  auto& city = *app.manager<city::CityMgr>();
  std::map<double, core::Value> byId;  // id order, so a run repeats
  city.GetBuildingTmpls()->forEach([&](const core::Value& k, const core::Value& t) { byId[k.numberOr(0)] = t; });
  double sum = 0;
  for (const auto& [id, t] : byId) {
    const double type = app::numberField(t, "type", -1);
    // Two kinds of building produce: type OreIncrease, and type Ore with func 0. An Ore building
    // with another func adds nothing.
    const bool producer =
        type == city::CityMgr::OreIncrease || (type == city::CityMgr::Ore && app::numberField(t, "func") == 0);
    if (!producer || app::numberField(t, "param", -1) != currency) continue;
    const core::Value levels = city.GetOreTmpl(app::numberField(t, "tmplId"));
    if (!levels.isTable()) continue;
    // The level table is indexed by the building's current level; a level without a row adds
    // nothing. The template's key stands in when it has no id field.
    const core::Value row = levels.asTable().get(city.GetBuildingLevel(app::numberField(t, "id", id)));
    if (!row.isTable()) continue;
    sum += termOver(app::numberFieldIf(row, "buildAmt"), app::numberFieldIf(row, "buildTime"), span);
  }
  const core::Ref<core::Table> loans = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("playerborrow");
  loans->forEach([&](const core::Value&, const core::Value& r) {
    if (app::numberField(r, "borrowType", -1) != currency) return;
    // Each loan is rounded down on its own, like each building, so the sum can be lower than
    // rounding the total once.
    sum += termOver(app::numberFieldIf(r, "buildAmt"), app::numberFieldIf(r, "buildTime"), span);
  });
  return sum;
}

double pointTerms(app::MyApp& app, int currency, const IncomeRule& rule) {
  auto& buildings = *app.manager<BuildingManager>();
  auto& points = *app.manager<ResPoint>();
  std::set<double> counted;
  double sum = 0;
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("respoint")
      ->forEach([&](const core::Value&, const core::Value& r) {
        const core::Value b = buildings.GetBuildingTmpl(app::numberField(r, "buildId"));
        if (!b.isTable()) return;
        const double id = app::numberField(b, "id");
        // The two rule switches are independent: one drops points not held, the other drops a
        // building already counted.
        if (rule.heldOnly && !buildings.IsBuildingOccupied(id)) return;
        if (rule.countOnce && counted.count(id)) return;
        const core::Value p = points.GetResPointTmpl(app::numberField(b, "param"));
        if (!p.isTable() || app::numberField(p, "yieldType", -1) != currency) return;
        // The id is noted only after the currency matched, so the set holds just the points that
        // added a term.
        counted.insert(id);
        sum += termOver(app::numberFieldIf(p, "yield"), app::numberFieldIf(p, "yieldPeriod"), rule.span);
      });
  return sum;
}

double countryTerm(app::MyApp& app, int currency, double span) {
  const core::Ref<core::HostObject> war = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("warincome");
  const std::string_view name = currency::CURRENCY_NAME(currency);
  if (!war || name.empty()) return 0;
  // The war record keeps one amount per currency, in a field named after it; a currency with an
  // empty name has left above with 0.
  return termOver(app::numberFieldIf(core::Value(war), name), LogicGlobalDef::War_IncomeTime, span);
}

}  // namespace

double termOver(std::optional<double> amount, std::optional<double> period, double span) {
  // Written as !(period > 0) so that NaN is refused too, along with 0 and negative periods; this
  // also keeps the division below from dividing by zero.
  if (!amount || !period || !(*period > 0) || !std::isfinite(*amount)) return 0;
  // Multiplying first keeps the fraction until the end: 10 per 7 seconds over 3600 gives
  // floor(36000 / 7) = 5142, where rounding 10 / 7 first would give 3600.
  return std::floor(*amount * span / *period);
}

double hourlyYield(const core::Value& point) {
  const std::optional<double> yield = app::numberFieldIf(point, "yield");
  const std::optional<double> period = app::numberFieldIf(point, "yieldPeriod");
  if (!yield || !(*yield > 0) || !period || !(*period > 0)) return 0;
  // A yield of 2 every 4 seconds gives 1800. Nothing is rounded, so slow points can still be
  // compared.
  return *yield / *period * 3600;
}

Income incomeEstimate(app::MyApp& app, int currency, const IncomeRule& rule) {
  Income out;
  out.city = cityTerms(app, currency, rule.span);
  out.points = pointTerms(app, currency, rule);
  out.country = countryTerm(app, currency, rule.span);
  return out;
}

double withWorkshopBonus(app::MyApp& app, int currency, double v) {
  if (currency < currency::CURRENCY_TYPE::Coin || currency > currency::CURRENCY_TYPE::Iron) return v;
  const double bonus = app.manager<city::CityMgr>()->GetCurrencyIncrease(currency);
  // The bonus is per mille and only the added part is rounded down: 1050 with a bonus of 125 gains
  // floor(131.25) = 131 and becomes 1181.
  return bonus > 0 ? v + std::floor(v * bonus / 1000) : v;
}

double gatherAmount(app::MyApp& app, int currency, double hourlyTotal) {
  return withWorkshopBonus(app, currency, hourlyTotal * LogicGlobalDef::BuildingCurrencyGatherTime / 3600);
}

double giveUpsToday(app::MyApp& app, double now) {
  const core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("unoccupytimes");
  if (!r) return 0;
  const std::optional<double> amount = app::numberFieldIf(core::Value(r), "amount");
  if (!amount) return 0;
  const double refresh = r->member("refreshTime").numberOr(0);
  // A refreshTime of 0 counts as not set, so the amount stands without a day check.
  if (refresh != 0 && !app::sameServerDay(refresh, now)) return 0;
  return *amount;
}

std::optional<double> nextTokenAt(double freshTime, double recoverTime, double now) {
  if (!(recoverTime > 0)) return std::nullopt;
  // The result lies after now even when a token falls due at this moment: from 100 with period 60,
  // now 220 gives 280. A now of 90, before freshTime, gives 100.
  return freshTime + recoverTime * (std::floor((now - freshTime) / recoverTime) + 1);
}

// A started minute counts in full: 61 seconds cost 2, 60 cost 1 and 0 cost nothing.
double clearPrice(double secondsLeft) { return std::ceil(secondsLeft / 60); }

std::optional<ReplaceCandidate> replaceCandidate(app::MyApp& app, int tab, double wantedId) {
  auto& buildings = *app.manager<BuildingManager>();
  auto& points = *app.manager<ResPoint>();
  std::optional<ReplaceCandidate> best;
  for (const core::Value& b : buildings.GetResBuildingTmplList(tab)) {
    const double id = app::numberField(b, "id");
    // The wanted point is skipped by id, so it cannot be offered in exchange for itself.
    if (id == wantedId || !buildings.IsBuildingOccupied(id)) continue;
    const core::Value point = points.GetResPointTmpl(app::numberField(b, "param"));
    const std::optional<double> yield = app::numberFieldIf(point, "yield");
    if (!yield || !(*yield > 0)) continue;
    const double hourly = hourlyYield(point);
    // The strict comparison keeps the first of equal yields, so the list order decides ties: of
    // 300, 200 and 200 the second is chosen.
    if (!best || best->hourly > hourly) best = ReplaceCandidate{b, point, hourly};
  }
  return best;
}

}  // namespace worldmap
