/*
 * Measures what the player holds against a price and, when asked, tells the player what is
 * lacking. A currency amount comes from currencyHeld and an item amount from itemStack; CheckCost
 * and GetCanCostAmount both build on these two, so they agree on the holdings. Holdings are read
 * afresh on each call. Only CheckCost shows hints, and only after a failed test.
 */
#include "app/models/cost/costmgr.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace cost {
namespace {

const core::LogDomain kLog("cost");

constexpr const char* kLackText = "{1}不足";
constexpr const char* kUnknownItem = "未知物品";

}  // namespace

double CostMgr::currencyHeld(int code) {
  // A pool value wins over the stored balance. The balance is used when there is no action-point
  // service or it has no pool for this code.
  if (app::ActionPoints* pools = app::actionPoints())
    if (std::optional<double> pool = pools->currentActPoint(code)) return *pool;
  return getApp().manager<currency::CurrencyManager>()->GetCurrency(code);
}

std::optional<double> CostMgr::itemStack(double tmplId) const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Asked every second (the red dots' costs).
  core::Ref<core::HostObject> record =
      data.GetPlayerDataOne("item", playerdata::fieldFilter("tmplId", core::Value(tmplId)));
  if (!record) return std::nullopt;
  return record->member("stack").numberOr(0);
}

void CostMgr::hintCurrency(int code) {
  if (currency::hasLackOfMoneyPopup(code)) {
    const core::Value argv[] = {core::Value(code)};
    // A popup that does not open is only logged; the toast below is not used as a fallback.
    if (!app::sceneViews().open(kLackOfMoneyView, argv)) kLog.info("lack of money popup for %d not shown", code);
    return;
  }
  auto currencies = getApp().manager<currency::CurrencyManager>();
  app::toasts().show(app::Localization::GetDescText(kLackText, currencies->GetCurrencyName(code)), false);
}

void CostMgr::hintItem(double tmplId) {
  core::Value name;
  if (core::Ref<item::ItemManager> items = getApp().managerIfAny<item::ItemManager>())
    name = app::recordField(items->GetItemTemplate(tmplId), "name");
  // Covers both a missing item manager and a template without a text name.
  const std::string shown = name.isText() ? std::string(name.asText()) : app::Localization::GetDescText(kUnknownItem);
  app::toasts().show(app::Localization::GetDescText(kLackText, shown), false);
}

std::pair<bool, double> CostMgr::CheckCost(int type, double param, double value, bool floatHint) {
  bool ok = false;
  double held = 0;
  if (type == CostType::Currency) {
    const int code = currency::currencyCode(param);
    held = currencyHeld(code);
    // The zero test comes first so that a free price passes even if the held amount is below zero.
    ok = value == 0 || value <= held;
    if (!ok && floatHint) hintCurrency(code);
  } else if (type == CostType::Item) {
    const std::optional<double> stack = itemStack(param);
    held = stack.value_or(0);
    // A price of 5 against a stack of 3 fails; without a record only a price of exactly 0 passes.
    ok = stack ? *stack >= value : value == 0;
    if (!ok && floatHint) hintItem(param);
  }
  return {ok, held};
}

double CostMgr::GetCanCostAmount(int type, double param, double value) {
  // Written as a negation so that NaN is turned away along with zero and negative prices, before
  // the division.
  if (!(value > 0)) return 0;
  double held = 0;
  if (type == CostType::Currency) {
    held = currencyHeld(currency::currencyCode(param));
  } else if (type == CostType::Item) {
    const std::optional<double> stack = itemStack(param);
    if (!stack) return 0;
    held = *stack;
  } else {
    return 0;
  }
  // Holding 10 at a price of 3 gives 3. The comparison also keeps a negative balance from
  // producing a negative count.
  return held >= value ? std::floor(held / value) : 0;
}

void registerCostMgr() { app::registerManager<CostMgr>(CostMgr::kKey); }

}  // namespace cost
