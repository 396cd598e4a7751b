/*
 * Works out how much of one resource the player holds, can store, gains per hour and keeps in the
 * vault, and writes each figure to its own line of the tooltip. onHintCreate turns the currency
 * number into a field name once and reads the storage, country and vault records by it, while the
 * city and outside sums match producers by the number itself. Both sums pass each producer through
 * perHour, so fractions are dropped per producer, before adding. The country's figure joins the
 * total as its record gives it.
 */
#include "app/views/hint/hintcitycurrency.hpp"

#include <cmath>
#include <map>
#include <string>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/views/hint/hintdata.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace hint {

double perHour(std::optional<double> amount, std::optional<double> period) {
  // Written as !(period > 0) so that NaN is turned away too, which period <= 0 would let through.
  if (!amount || !period || !(*period > 0)) return 0;
  // Multiplies before dividing: 50 every 1800 seconds gives 50 * 3600 / 1800 = 100, and 10 every 7
  // seconds gives floor(5142.86) = 5142.
  return std::floor(*amount * 3600 / *period);
}

namespace {

std::string thousands(double v) {
  if (!model<currency::CurrencyManager>()) return core::toDisplayText(core::Value());
  return currency::CurrencyManager::GetCurrencyTotleString(v);
}

double cityOutput(int code) {
  double sum = 0;
  auto city = model<city::CityMgr>();
  // Without the city model all three values stay nil, and the table test below then skips the
  // loop, where city is used without a further check.
  const core::Value ore = city ? core::Value(city::CityMgr::Ore) : core::Value();
  const core::Value booster = city ? core::Value(city::CityMgr::OreIncrease) : core::Value();
  const core::Value all = city ? core::Value(city->GetBuildingTmpls()) : core::Value();
  if (all.isTable()) {
    std::map<double, core::Value> byId;  // in id order, so the sum repeats
    all.asTable().forEach([&](const core::Value& k, const core::Value& t) { byId[k.numberOr(0)] = t; });
    for (const auto& [id, t] : byId) {
      const core::Value type = field(t, "type");
      // A booster counts whatever its func says, an ore building only when func is 0 or absent.
      // param then tells which currency it yields; a template without one reads as -1 and matches
      // no currency.
      const bool producer = (type == booster) || (type == ore && numberField(t, "func").value_or(0) == 0);
      if (!producer || numberField(t, "param").value_or(-1) != code) continue;
      const double level = city->GetBuildingLevel(numberArg(field(t, "id"), "GetBuildingLevel"));
      const core::Value levels = city->GetOreTmpl(numberArg(field(t, "tmplId"), "GetOreTmpl"));
      // A level with no record leaves rec nil, its fields read as missing, and perHour adds 0.
      const core::Value rec = levels.isTable() ? levels.asTable().get(level) : core::Value();
      sum += perHour(numberField(rec, "buildAmt"), numberField(rec, "buildTime"));
    }
  }
  // Borrowed producers carry buildAmt and buildTime in their own record, so no template or level
  // is looked up.
  for (const core::Value& r : playerRecords("playerborrow", {{"borrowType", core::Value(code)}}))
    sum += perHour(numberField(r, "buildAmt"), numberField(r, "buildTime"));
  return sum;
}

double outsideOutput(int code) {
  double sum = 0;
  auto buildings = model<worldmap::BuildingManager>();
  auto points = model<worldmap::ResPoint>();
  for (const core::Value& r : playerRecords("respoint")) {
    // The yield is two lookups away: the record's buildId finds the building template, and that
    // template's param finds the resource-point template with yieldType, yield and yieldPeriod.
    const core::Value building =
        buildings ? buildings->GetBuildingTmpl(numberArg(field(r, "buildId"), "GetBuildingTmpl")) : core::Value();
    const core::Value point =
        points ? points->GetResPointTmpl(numberArg(field(building, "param"), "GetResPointTmpl")) : core::Value();
    if (numberField(point, "yieldType").value_or(-1) != code) continue;
    sum += perHour(numberField(point, "yield"), numberField(point, "yieldPeriod"));
  }
  return sum;
}

}  // namespace

void HintCityCurrency::onHintCreate(core::Args args) {
  // Binding has to come first: the fill calls below find their nodes by bound name and raise when
  // one is missing.
  app::ViewUtil::BindComponent(*this);
  const int code = core::wholeOr<int>(core::arg(args, 0), 0);
  const std::string key = currencyField(code);
  auto currencies = model<currency::CurrencyManager>();
  const double held = currencies ? currencies->GetCurrency(code) : 0;
  fillText(*this, "currencyAmount", {core::Value(text(key)), core::Value(thousands(held))});

  auto cityModel = model<city::CityMgr>();
  auto storage = cityModel ? cityBuilding({{"type", core::Value(city::CityMgr::Storage)}}) : std::nullopt;
  const core::Value limits = storage ? cityModel->GetStorageTmpl(core::clampWhole(storage->level, 0)) : core::Value();
  fillText(*this, "currencyStorage", {core::Value(thousands(numberField(limits, key).value_or(0)))});

  const double city = cityOutput(code);
  const double outside = outsideOutput(code);
  fillText(*this, "currencyBuildCity", {core::Value(city)});
  fillText(*this, "currencyBuildOutside", {core::Value(outside)});

  double country = 0;
  const core::Value playerId = field(playerRecord("player", {}), "playerId");
  const core::Value joiner = playerRecord("warjoiner", {{"warPlayerId", playerId}});
  if (joiner.isNil()) {
    fillText(*this, "currencyBuildCountry", {core::Value(text(kNoCity))});
  } else {
    const playerdata::PlayerDataMgr* data = playerData();
    // When the joiner's country has no record, the country line is left untouched and country
    // stays 0 in the total.
    if (auto land = data ? playerdata::countryRecord(*data, field(joiner, "countryId")) : nullptr) {
      country = numberField(core::Value(land), key).value_or(0);
      fillText(*this, "currencyBuildCountry", {core::Value(country)});
    }
  }
  fillText(*this, "currencyBuild", {core::Value(city + outside + country)});

  const core::Value vault = cityModel ? cityModel->GetVaultTmpl() : core::Value();
  if (vault.isNil())
    fillText(*this, "currencyKeep", {core::Value(text(kNoVault))});
  else
    fillText(*this, "currencyKeep", {field(vault, key)});
}

}  // namespace hint
