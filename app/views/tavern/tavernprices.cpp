#include "app/views/tavern/tavernprices.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/hero/logicglobaldef.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "packages/mvc/myapp.hpp"

namespace tavern {

namespace g = hero::LogicGlobalDef;

namespace {
constexpr int kCurrency = cost::CostType::Currency;
constexpr int kItem = cost::CostType::Item;
constexpr double kGold = 1;
constexpr double kCrystal = 6;
constexpr int kInnerTag = 0x7a01;
}  // namespace

double heldCoupons(app::MyApp& app) {
  return app.manager<cost::CostMgr>()->CheckCost(kItem, g::TavernVIPCoupon, 1).second;
}

DrawPrice drawPrice(app::MyApp& app, int style, double amount) {
  if (style == TavernMgr::kNormal) return {{kCurrency, kCrystal, g::TavernNormalPay * amount}};
  if (style == TavernMgr::kDaily) return {{kCurrency, kCrystal, g::TavernVIPPay * amount}};
  if (heldCoupons(app) >= amount) return {{kItem, g::TavernVIPCoupon, amount}, true};
  return {{kCurrency, kGold, amount == 10 ? g::TavernVVIPCrazyPay : g::TavernVVIPPay}};
}

void setPrice(app::MyApp& app, engine::Node& place, const DrawPrice& price) {
  engine::Node* inner = place.getChildByTag(kInnerTag);
  if (!inner) {
    core::Ref<engine::Node> made = engine::Node::create();
    made->setTag(kInnerTag);
    place.addChild(made);
    inner = made.get();
  }
  const std::optional<engine::Size> size =
      app.manager<cost::CostMgr>()->SetCost(*inner, price.cost, true, false, price.coupons);
  inner->setPosition({size ? -size->width / 2 : 0, 0});
}

core::Value tavernRecord(app::MyApp& app) {
  core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("tavern");
  return r ? core::Value(r) : core::Value();
}

bool freeDrawReady(app::MyApp& app) {
  const core::Value r = tavernRecord(app);
  return r.isNil() || app::serverTime() > app::numberField(r, "goldFreeTime");
}

double dailyRecordAmount(app::MyApp& app) { return app::numberField(tavernRecord(app), "amount"); }

}  // namespace tavern
