/*
 * Looks up tavern tables and tests on the client whether a draw can go ahead. CheckTavern runs the
 * hero cap first, then picks a price from the draw style and the player's tavern record, and
 * finally has the cost manager confirm it. The tables are read through one shared reader, each
 * with its own cache member. Player records are fetched anew on each call, so the answers follow
 * the current data.
 */
#include "app/models/tavern/tavernmgr.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace tavern {
namespace {

namespace g = hero::LogicGlobalDef;

constexpr double kCostCurrency = 1;
constexpr double kCostItem = 4;
constexpr double kGoldCode = 1;     // RMB
constexpr double kCrystalCode = 6;  // Crystal

// With type kCostCurrency param is a currency code, with kCostItem it is the item's id; value is
// the amount to pay.
struct Price {
  double type, param, value;
};

}  // namespace

TavernMgr::TavernMgr(app::MyApp& app, std::string key) : TavernMgr(app, std::move(key), Options{}) {}

TavernMgr::TavernMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), reader_(app::readerOr(std::move(options.reader))) {}

// The lookups call asTable on the result without a test, so what comes back must be a table.
const core::Value& TavernMgr::table(core::Value& cache, const char* file) {
  return app::keptTable(reader_, file, cache);
}

core::Value TavernMgr::GetExhibitionTmpl(double id) { return table(exhibition_, kExhibitionFile).asTable().get(id); }

core::Value TavernMgr::GetTavernPowerTmpl(double level) {
  return table(tavernPower_, kTavernPowerFile).asTable().get(level);
}

// Takes the row with the highest tavernLevel not above the given level, whatever order the rows
// come in. With rows for 1, 5 and 10, level 7 gives row 5. When no row qualifies the result is
// nil, and rows at level 0 or below are never taken.
core::Value TavernMgr::GetTavernLvTmpl(double level) {
  core::Value taken;
  double best = 0;
  table(tavernLevel_, kTavernLevelFile).asTable().forEach([&](const core::Value&, const core::Value& row) {
    const double lv = hero::numberOf(row, "tavernLevel");
    if (lv <= level && lv > best) {
      best = lv;
      taken = row;
    }
  });
  return taken;
}

double TavernMgr::GetHeroLv(double level) {
  const core::Value row = GetTavernLvTmpl(level);
  const core::Value lv = app::recordField(row, "heroLevel");
  return lv.isNumber() ? lv.asNumber() : 1;
}

// Turns an empty reference into nil, so the callers need only one test for a missing record.
core::Value TavernMgr::tavernRecord() const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> r = data.GetPlayerDataOne("tavern");
  return r ? core::Value(r) : core::Value();
}

bool TavernMgr::HaveFreeTimes() {
  const core::Value r = tavernRecord();
  // The time must be strictly past goldFreeTime; at that very second the draw still costs.
  return !r.isNil() && app::serverTime() > hero::numberOf(r, "goldFreeTime");
}

// Without a cost manager nothing counts as affordable. A type that is no whole number is passed on
// as 0.
bool TavernMgr::hasCost(double type, double param, double value, bool hint) {
  core::Ref<cost::CostMgr> costs = getApp().managerIfAny<cost::CostMgr>();
  return costs && costs->CheckCost(core::wholeOr(type, 0), param, value, hint).first;
}

bool TavernMgr::CheckTavern(int style, double amount) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The cap holds for the total after the draw: with 98 heroes a draw of 2 passes and a draw of 3
  // is refused.
  if (static_cast<double>(data.GetPlayerDataAmount("hero")) + amount > kMaxHero) {
    app::toasts().show(kTooManyHeroes, false);
    return false;
  }
  const core::Value r = tavernRecord();
  const double now = app::serverTime();
  // Left unset while nothing has to be paid, as for a single gold draw whose free time has come;
  // the final cost test is then skipped.
  std::optional<Price> price;
  if (style == kNormal) {
    price = Price{kCostCurrency, kCrystalCode, g::TavernNormalPay * amount};
  } else if (style == kDaily) {
    // An amount of 0 blocks the draw only if the record was refreshed on the current server day. A
    // count left from an earlier day is ignored.
    if (!r.isNil() && app::sameServerDay(hero::numberOf(r, "refreshTime"), now) && hero::numberOf(r, "amount") == 0) {
      app::toasts().show(kNoDrawsLeft, false);
      return false;
    }
    price = Price{kCostCurrency, kCrystalCode, g::TavernVIPPay};
  } else if (style == kGold && !r.isNil()) {
    // Coupons and gold are never mixed: short of coupons, gold pays it all.
    if (amount == 1) {
      // Uses the same strict comparison as HaveFreeTimes, so both agree on when the draw is free.
      // The coupon test passes hint as false because being short of coupons only switches the
      // price to gold.
      if (!(now > hero::numberOf(r, "goldFreeTime")))
        price = hasCost(kCostItem, g::TavernVIPCoupon, 1, false) ? Price{kCostItem, g::TavernVIPCoupon, 1}
                                                                 : Price{kCostCurrency, kGoldCode, g::TavernVVIPPay};
    } else if (amount == 10) {
      // It takes all ten coupons: a player with nine is tested against the full gold price.
      price = hasCost(kCostItem, g::TavernVIPCoupon, 10, false)
                  ? Price{kCostItem, g::TavernVIPCoupon, 10}
                  : Price{kCostCurrency, kGoldCode, g::TavernVVIPCrazyPay};
    }
  }
  // Tests the chosen price with hint on. A coupon price has passed once already, so in practice
  // this decides the currency prices.
  if (price && !hasCost(price->type, price->param, price->value, true)) return false;
  return true;
}

void registerTavernMgr() { app::registerManager<TavernMgr>(TavernMgr::kKey); }

}  // namespace tavern
