/*
 * Maps currency codes to rows of one fixed table and answers questions about names, qualities and
 * balances from it. Lookups by code go through currencyInfo, whose null for an unknown code turns
 * into an empty result or 0. Balances are read from the player record on each call, so nothing
 * here needs refreshing. A small adapter offers the same table to code that knows only
 * app::CurrencyLooks; it is installed both at registration and when a manager is constructed.
 */
#include "app/models/currency/currencymanager.hpp"

#include <array>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/currency/currencytext.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace currency {
namespace {

// clang-format off
constexpr std::array<CurrencyInfo, 13> kCurrencies{{
    {1, "RMB", "gold", 5},
    {2, "Coin", "coin", 1},
    {3, "Wood", "wood", 1},
    {4, "Stone", "stone", 1},
    {5, "Iron", "iron", 1},
    {6, "Crystal", "crystal", 3},
    {7, "SkillExp", "skillExp", 3},
    {8, "ActionPt", "actionpt", 3},
    {9, "Token", "token", 3},
    {10, "Soldierium", "soldierium", 5},
    {11, "Honor", "honor", 2},
    {12, "Achieve", "achieve", 4},
    {13, "Silver", "silver", 1},
}};
// clang-format on

// The effects' and currency nodes' view of the currencies: the fixed
// table, and balances drawn by the app's currency manager.
class AppCurrencyLooks final : public app::CurrencyLooks {
 public:
  // An unknown code gives nullopt, not an empty text, so a caller can tell it from a real name.
  std::optional<std::string> currencyName(int code) override {
    const CurrencyInfo* c = currencyInfo(code);
    return c ? std::optional<std::string>(c->field) : std::nullopt;
  }
  int currencyQuality(int code) override {
    const CurrencyInfo* c = currencyInfo(code);
    return c ? c->quality : 0;
  }
  void drawBalance(int code, engine::Node& icon, engine::Node& amount) override {
    if (!app::AppStatic) core::raise("currency: no app object");
    core::Ref<CurrencyManager> currencies = app::AppStatic->manager<CurrencyManager>();
    // With check left at false, the label is never turned red here. An amount node that is not a
    // ui::Text casts to null, and then only the icon is drawn.
    currencies->SetCurrency(code, currencies->GetCurrency(code), &icon, dynamic_cast<engine::ui::Text*>(&amount),
                            nullptr);
  }
  int currencyDropType() override { return drop::DROP_TYPE::Currency; }
};

// Has no state of its own, so one object can serve every app that is built.
AppCurrencyLooks appCurrencyLooks;

}  // namespace

// The upper bound follows the table's size, so a new row widens the accepted range by itself.
int currencyCode(double n) { return core::wholeOr(n, 0, {1, static_cast<int>(kCurrencies.size())}); }

const CurrencyInfo* currencyInfo(int code) {
  if (code < 1 || code > static_cast<int>(kCurrencies.size())) return nullptr;
  // The row is found by position, not by search, so the table must stay in code order without
  // gaps: code 13 reads index 12.
  return &kCurrencies[static_cast<std::size_t>(code - 1)];
}

std::string_view CURRENCY_NAME(int code) {
  const CurrencyInfo* c = currencyInfo(code);
  return c ? c->field : "";
}

// Both texts are string literals, so the result stays valid however long a caller keeps it.
PseudoCurrency pseudoCurrency(int dropType) {
  switch (dropType) {
    case 13: return {"other/playerxp", "玩家经验"};
    case 21: return {"other/heroxp", "英雄经验"};
    case 26:
    case 1001: return {"other/contribution", "国家贡献"};
    default: return {"currency/skillExp", "国家贡献"};
  }
}

double CurrencyManager::GetCurrency(int code) const {
  const CurrencyInfo* c = currencyInfo(code);
  if (!c) return 0;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  if (!player) return 0;
  return player->member(c->field).numberOr(0);
}

// A price of 0 passes without a look at the record, even if the balance is negative. An unknown
// code has balance 0, so a positive value fails, and a NaN value fails both tests.
bool CurrencyManager::CheckCurrency(int code, double value) const { return value == 0 || value <= GetCurrency(code); }

std::string CurrencyManager::GetCurrencyName(int code) const {
  const CurrencyInfo* c = currencyInfo(code);
  return c ? app::Localization::GetDescText(c->field) : std::string();
}

std::string CurrencyManager::GetCurrencyGotoDesc(int code) const {
  const CurrencyInfo* c = currencyInfo(code);
  // Code 2 looks up "coin_gotodesc".
  return c ? app::Localization::GetDescText(std::string(c->field) + "_gotodesc") : std::string();
}

int CurrencyManager::GetCurrencyTypeByName(std::string_view field) const {
  // Compares the characters exactly: "coin" gives 2, while the type name "Coin" gives 0.
  for (const CurrencyInfo& c : kCurrencies)
    if (field == c.field) return c.code;
  return 0;
}

int CurrencyManager::GetCurrencyQuality(int code) const {
  const CurrencyInfo* c = currencyInfo(code);
  return c ? c->quality : 0;
}

std::string CurrencyManager::GetCurrencyString(double value) { return shortAmountText(value); }

std::string CurrencyManager::GetCurrencyTotleString(double value) { return fullAmountText(value); }

CurrencyManager::CurrencyManager(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {
  // Repeats the install made at registration, so constructing a manager puts the looks in place
  // again.
  app::installService<app::CurrencyLooks>(appCurrencyLooks);
}

void registerCurrencyManager() {
  app::registerManager<CurrencyManager>(CurrencyManager::kKey);
  // Installed here as well, so the looks do not wait for a manager to be constructed.
  app::installService<app::CurrencyLooks>(appCurrencyLooks);
}

}  // namespace currency
