/*
 * Shared building blocks for shop pages, which supply their own nodes, shop type and reply
 * callback. Prices and affordability go through CostMgr, and requests go out through
 * app::sendWaiting with the owner node. The two purchase dialogs end in sendShopBuy, but only
 * after checking that the owner is still alive.
 */
#include "app/views/shop/shopsteps.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace shop {

namespace tag = native::MSG_TAG;

void renewalCountdown(engine::Node* label, std::optional<double> end, std::function<void()> due) {
  if (!label || !end) return;
  app::TimeUtil::SetTimeCountDown(*label, std::string(app::TimeUtil::kDefaultFormat), *end, std::move(due));
}

// Returns the same amount it draws, so the caller can keep it and pass it to paidRefresh on a
// press.
double drawRefreshPrice(app::MyApp& app, int shopType, const core::Value& shopRecord, double now, engine::Node* icon,
                        engine::ui::Text* value) {
  const double gold = app.manager<ShopManager>()->refreshPrice(shopType, shopRecord, now);
  app.manager<cost::CostMgr>()->SetCostComp(icon, value, nullptr, nullptr,
                                            {cost::CostType::Currency, ShopManager::kGold, gold});
  return gold;
}

void paidRefresh(app::MyApp& app, engine::Node& owner, int shopType, double gold,
                 std::function<void(const std::string&)> onReply) {
  // When the player cannot pay, nothing is sent and onReply does not run.
  if (!app.manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, ShopManager::kGold, gold, true).first) return;
  app::sendWaiting(owner, tag::Shop_Refresh, {core::Value(shopType)}, std::move(onReply));
}

void sendShopBuy(engine::Node& owner, const core::Value& goodsId, std::function<void(const std::string&)> onReply) {
  app::sendWaiting(owner, tag::Shop_Buy, {goodsId}, std::move(onReply));
}

// The dialog may outlast the page that opened it, so the callback holds a raw node pointer
// together with a weak token. Everything else it needs is captured by value.
void confirmShopBuy(engine::Node& owner, std::weak_ptr<bool> alive, const std::string& text, const core::Value& goodsId,
                    std::function<void(const std::string&)> onReply) {
  engine::Node* at = &owner;  // alive is the owner's own: it goes with it
  app::alerts().confirm(
      text,
      [at, alive, goodsId, onReply] {
        // This test must come before at is dereferenced; once the owner's token is gone, the
        // pointer may dangle and the confirmation is dropped.
        if (alive.expired()) return;
        sendShopBuy(*at, goodsId, onReply);
      },
      {}, std::string(kBuyCaption), std::string(kCancelCaption));
}

void itemDialogBuy(engine::Node& owner, std::weak_ptr<bool> alive, const core::Value& goods, const core::Value& goodsId,
                   std::function<void(const std::string&)> onReply) {
  engine::Node* at = &owner;  // alive is the owner's own: it goes with it
  // The dialog receives two arguments in this order: the goods to show, and a callable for its OK
  // button that ignores its own arguments and returns nil.
  const core::Value args[] = {goods, core::Value(core::function([at, alive, goodsId, onReply](core::Args) {
                                if (!alive.expired()) sendShopBuy(*at, goodsId, onReply);
                                return core::Value();
                              }))};
  app::sceneViews().open(kItemBuyDialog, core::Args(args, 2));
}

}  // namespace shop
