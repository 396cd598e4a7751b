/*
 * Ranks the countries by force and decides the dots, waits and prices of the country shop and the
 * war exchange. The exchange's figures depend on one process-wide WarShopOptions: priceTier turns
 * the day's purchases into a rate, warShopPrice applies it to an item's first cost, and warShopDot
 * joins both with the cooldown and the player's currency. Specialties come from a config table
 * chosen by the season's war level and are matched against the levels of the player's fiefs.
 */
#include "app/models/nation/warshoprules.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/nation/nationrules.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/shop/goodsoverlay.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/models/warseason/seasonrules.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace nation {

using app::numberField;

namespace {

playerdata::PlayerDataMgr& mirror(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

WarShopOptions& options() {
  static WarShopOptions o;
  return o;
}
// Restores the defaults by assignment, so references obtained from warShopOptions keep pointing at
// the live object.
void resetOptions() { options() = WarShopOptions{}; }
[[maybe_unused]] const bool kResetListed = app::addStaticReset("nation::warShopOptions", &resetOptions);

constexpr double kHideRefreshType = 2;

}  // namespace

// ---- the ranking tab

std::vector<core::Value> countriesByForce(app::MyApp& app) {
  // The sort handles small entries, and dataId leads from each back to its record through byId.
  // This needs distinct dataIds: two records sharing one would both come out as the later.
  std::vector<warseason::CountryEntry> entries;
  std::map<double, core::Value> byId;
  mirror(app).GetPlayerDataAll("warcountry")->forEach([&](const core::Value&, const core::Value& r) {
    const double id = numberField(r, "dataId");
    entries.push_back({numberField(r, "countryId"), numberField(r, "force"), id});
    byId[id] = r;
  });
  warseason::sortCountries(entries);
  std::vector<core::Value> out;
  for (const warseason::CountryEntry& e : entries) out.push_back(byId[e.dataId]);
  return out;
}

std::string rankBackground(int rank) {
  return rank >= 1 && rank <= 3 ? "nation/rank" + std::to_string(rank) : std::string("nation/rankother");
}

// ---- the country shop

bool countryShopDot(app::MyApp& app) {
  if (myJoiner(app).isNil()) return false;
  auto f = core::Table::map({{core::Value("tmplId"), core::Value(kCountryShopType)}});
  core::Ref<core::HostObject> shop = mirror(app).GetPlayerDataOne("shop", f.get());
  if (!shop) return false;
  const core::Value dot = app::recordField(core::Value(shop), "firstDot");
  // The dot needs an explicit number 0; a missing firstDot or one of another type shows nothing.
  return dot.isNumber() && dot.asNumber() == 0;
}

bool refreshHidden(app::MyApp& app, double shopType) {
  auto f = core::Table::map(
      {{core::Value("type"), core::Value(kHideRefreshType)}, {core::Value("param"), core::Value(shopType)}});
  // The mere presence of a matching record is the answer; its other fields are not read.
  return static_cast<bool>(mirror(app).GetPlayerDataOne("lsTempData", f.get()));
}

// ---- the war exchange

WarShopOptions& warShopOptions() { return options(); }

// With a WarShop_ClearCdCost of 60 and 150 s left, the price is ceil(150 / 60) = 3. Once the
// cooldown is over, remaining goes negative and is returned so, while the price is held at 0. The
// limit is strict: a wait exactly as long as WarShop_CdTimeLimit is not limited.
Cooldown cooldownAt(const WarShopOptions& o, double buyCdTime, double now) {
  Cooldown c;
  c.remaining = buyCdTime - now;
  // A clearing rate of 0 clears nothing: no price rather than a division.
  if (o.WarShop_ClearCdCost > 0) c.clearPrice = std::max(0.0, std::ceil(c.remaining / o.WarShop_ClearCdCost));
  c.limited = c.remaining > o.WarShop_CdTimeLimit;
  return c;
}

double purchasesToday(double buyAmount, double refreshTime, double now) {
  // The stored amount belongs to the day of refreshTime, so on another server day it reads as 0
  // even before a new record arrives.
  return app::sameServerDay(refreshTime, now) ? buyAmount : 0;
}

// Picks the last tier whose count has been reached. With tiers 0, 5 and 10, 4 purchases give
// position 1, 5 give position 2 and 12 give position 3. Fewer purchases than the first count still
// give the first tier, and an empty list gives a default PriceTier.
PriceTier priceTier(const WarShopOptions& o, double purchases) {
  PriceTier tier;
  const auto& tiers = o.WarShop_SellExpensive;  // ascending by count
  int position = 0;
  for (auto it = tiers.begin(); it != tiers.end(); ++it) {
    ++position;
    tier = {it->second, position};
    const auto next = std::next(it);
    // The end test has to come first, as the last tier has no next one to read.
    if (next == tiers.end() || purchases < next->first) break;
  }
  return tier;
}

std::string stockText(int position) {
  constexpr int kTexts = static_cast<int>(std::size(EXPENSIVE_DESC));
  // Positions run from 1. A position of 0, or one beyond the texts when there are more tiers than
  // texts, gives an empty string instead of reading outside the array.
  return position >= 1 && position <= kTexts ? EXPENSIVE_DESC[position - 1] : std::string();
}

double progressPercent(const WarShopOptions& o, double specialCount) {
  // Unlike the overload that takes two forces, this one does not stop at 100.
  return o.WarShop_CriticalMax != 0 ? 100 * specialCount / o.WarShop_CriticalMax : 0;
}

double progressGain(const WarShopOptions& o, double previous, double current) {
  const double gain = current - previous;
  // A drop means the counter wrapped at the maximum. With a maximum of 100, going from 90 to 10 is
  // -80 + 100 = 20. One wrap at most is accounted for.
  return gain < 0 ? gain + o.WarShop_CriticalMax : gain;
}

core::Value warShop(app::MyApp& app) {
  core::Ref<core::HostObject> r = mirror(app).GetPlayerDataOne("warshop");
  return r ? core::Value(r) : core::Value();
}

std::vector<core::Value> warShopGoods(app::MyApp& app) { return shop::overlaidGoods(app, "warshopitem"); }

// Only the first cost entry is priced, and a cyType that does not convert to an int gives no
// price. The product is not rounded: 15 at a rate of 1.5 is 22.5.
std::optional<GoodsPrice> warShopPrice(const core::Value& goods, double rate) {
  const core::Value first = shop::costEntry(goods, 1);
  if (first.isNil()) return std::nullopt;
  const std::optional<int> currency = core::wholeIn<int>(numberField(first, "cyType"));
  if (!currency) return std::nullopt;
  return GoodsPrice{*currency, numberField(first, "cyValue") * rate};
}

bool warShopDot(app::MyApp& app, double now) {
  const core::Value record = warShop(app);
  if (record.isNil()) return false;
  const WarShopOptions& o = warShopOptions();
  // Only a wait above the limit suppresses the dot; a shorter cooldown still running does not.
  if (cooldownAt(o, numberField(record, "buyCdTime"), now).limited) return false;
  const double rate =
      priceTier(o, purchasesToday(numberField(record, "buyAmount"), numberField(record, "refreshTime"), now)).rate;
  auto costs = app.manager<cost::CostMgr>();
  for (const core::Value& goods : warShopGoods(app)) {
    const std::optional<GoodsPrice> price = warShopPrice(goods, rate);
    // One affordable item settles the answer, so the remaining goods are not checked.
    if (price && costs->CheckCost(cost::CostType::Currency, price->currency, price->value, false).first) return true;
  }
  return false;
}

// ---- the exchange's specialties

std::vector<SpecialtyRow> specialtyRows(app::MyApp& app) {
  std::vector<SpecialtyRow> rows;
  const core::Value season = app.manager<campaignmap::CampaignMapMgr>()->GetWarCampaignTmpl();
  const core::Value level = app::recordField(season, "warLevel");
  if (!level.isNumber()) return rows;
  const core::Value table =
      app::readTableFile(app::readerOr({}), "config/war/warshopspecial/" + core::formatNumber(level.asNumber()));
  if (!table.isTable()) return rows;
  // The loop has no upper bound and ends at the first index without a row, so rows must be
  // numbered from 1 without gaps; those after a gap are not read.
  for (double i = 1;; ++i) {
    const core::Value row = table.asTable().get(i);
    if (!row.isTable()) break;
    rows.push_back({numberField(row, "shopItemId"), numberField(row, "cityAmt"), numberField(row, "cityLv")});
  }
  return rows;
}

std::vector<SpecialtyRow> basicSpecialties(const std::vector<SpecialtyRow>& rows) {
  std::vector<SpecialtyRow> out;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), [](const SpecialtyRow& r) { return r.basic(); });
  return out;
}

std::vector<SpecialtyRow> listedSpecialties(const std::vector<SpecialtyRow>& rows) {
  std::vector<SpecialtyRow> out;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), [](const SpecialtyRow& r) { return r.listed(); });
  // The stable sort keeps rows of equal cityLv in the order of the config table.
  std::stable_sort(out.begin(), out.end(),
                   [](const SpecialtyRow& a, const SpecialtyRow& b) { return a.cityLv < b.cityLv; });
  return out;
}

int fiefsAtLeast(app::MyApp& app, double cityLv) {
  int n = 0;
  for (const Fief& f : fiefs(app))  // fiefs without a city template are not among them
    if (f.level >= cityLv) ++n;
  return n;
}

// Higher fiefs count towards a lower demand: with fiefs of levels 2, 3 and 5, a row asking for 2
// cities of level 3 is met, one asking for 3 is not. The fiefs are gathered anew on each call.
bool specialtyAvailable(app::MyApp& app, const SpecialtyRow& row) {
  return fiefsAtLeast(app, row.cityLv) >= row.cityAmt;
}

}  // namespace nation
