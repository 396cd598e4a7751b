/*
 * Draws one shop record's goods into numbered layout slots and carries a purchase from the tap to
 * the reward view. onUpdate rebuilds slotGoods_ from the player data; tapSlot takes one merged
 * entry from it and hands it on to buy and showReward, so a redraw in the meantime does not swap
 * the goods under a purchase. Requests are only sent here: changed goods come back through the
 * player data listener, which calls onUpdate again. The buy dialog's answer and the refresh
 * confirmation hold life_ weakly, because either may fire after this view is gone.
 */
#include "app/views/barrack/uibarrackdrawshop.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/barrack/renewalgrid.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/shop/shopgoods.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace barrack {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;
namespace tag = native::MSG_TAG;

namespace {

// The dropType of an item drop; only for this type does showReward look at the item's icon.
constexpr int kDropItem = 4;
constexpr int kBagPage = 2;

// Finds one player record by a single numeric field. A null result becomes a nil value, so callers
// test isNil rather than a pointer.
core::Value recordOf(app::MyApp& app, const char* table, const char* field, double value) {
  auto f = core::Table::map({{core::Value(field), core::Value(value)}});
  core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(table, f.get());
  return r ? core::Value(r) : core::Value();
}

// i counts from 1. A template without a cost list gives nil, which drawSlot takes as "hide this
// cost row".
core::Value costEntry(const core::Value& tmpl, int i) {
  const core::Value list = app::recordField(tmpl, "cost");
  return list.isTable() ? list.asTable().get(static_cast<double>(i)) : core::Value();
}

}  // namespace

// Both directions count from the server's time, so the player's device clock has no say in when
// the shop renews.
double UIBarrackDrawShop::GetNextRefreshTime(double interval) { return nextGridPoint(interval, app::serverTime()); }
double UIBarrackDrawShop::GetPreRefreshTime(double interval) { return previousGridPoint(interval, app::serverTime()); }

// The suffix completes kChestLayout: icon 163 gives "ui/barrack/barrack_draw_baoxiang_yin". An
// icon outside the list gives nothing, and showReward then goes straight to the plain list of
// drops.
std::optional<std::string> UIBarrackDrawShop::chestLook(double icon) {
  if (icon == 162) return "tong";
  if (icon == 163) return "yin";
  if (icon == 164) return "jin";
  if (icon == 168) return "f";
  return std::nullopt;
}

void UIBarrackDrawShop::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& id = core::arg(args, 0);
  // A missing or non-numeric argument falls back to shop type 3.
  m_shopTmplId = id.isNumber() ? id.asNumber() : 3;
  const core::Value f[] = {core::Value(m_shopTmplId)};
  // Nothing waits for this request. The onUpdate call below draws what the player data already
  // holds, and the listener redraws when the shop or its goods change.
  app::MessageDelegate::SendSimpleMsg(tag::BarrackShop_Request, core::Args(f, 1));
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"barrackshop", "barrackItem"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();

  app::nodebits::onClick(bound(*this, "gotoViewBag"), [] {
    const core::Value page(kBagPage);
    app::sceneViews().open(kBagView, core::Args(&page, 1));
  });
  app::MyApp& app = getApp();
  const core::Value row = app.manager<shop::ShopManager>()->GetShopTmpl(m_shopTmplId);
  const core::Value price = app::recordField(row, "refreshCost");
  engine::Node* btn = bound(*this, "btRefresh");
  if (price.isNumber()) {
    // Set only when the template has a numeric price. pressRefresh takes an empty refreshCost_ as
    // "cannot refresh", and otherwise checks the same price that is shown here.
    refreshCost_ = price.asNumber();
    app.manager<cost::CostMgr>()->SetCostComp(bound(*this, "ndCostIcon"), app::nodebits::boundText(*this, "lbCostVal"),
                                              nullptr, nullptr,
                                              {cost::CostType::Currency, shop::ShopManager::kGold, *refreshCost_});
  } else {
    // No row for this shop type: no price to show, and the button does nothing.
    show(bound(*this, "ndCostIcon"), false);
    show(bound(*this, "lbCostVal"), false);
  }
  app::nodebits::onClick(btn, [this] { pressRefresh(); });
}

// Joins three sources: the shop record of this type, the barrackItem records whose shopId is that
// record's dataId, and the goods templates. Without a shop record it returns before touching
// anything, so the slots keep their last look.
void UIBarrackDrawShop::onUpdate() {
  app::MyApp& app = getApp();
  const core::Value record = recordOf(app, "barrackshop", "tmplId", m_shopTmplId);
  if (record.isNil()) return;
  std::map<double, core::Value> byIdx;
  auto f = core::Table::map({{core::Value("shopId"), core::Value(numberField(record, "dataId"))}});
  // Goods are keyed by itemIdx so the slot loop can find them by number; if two records share an
  // index, the later one visited wins.
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("barrackItem", f.get())
      ->forEach([&](const core::Value&, const core::Value& r) { byIdx[numberField(r, "itemIdx")] = r; });
  // Emptied before the loop, so a slot that lost its goods has no entry left and tapSlot ignores
  // it.
  slotGoods_.clear();
  // The layout decides how many slots there are: the loop stops at the first missing lyShopItem,
  // so slots must be numbered from 1 without gaps. With slots 1 to 6, goods with itemIdx 7 are not
  // shown.
  for (int n = 1;; ++n) {
    engine::Node* slot = bound(*this, "lyShopItem", n);
    if (!slot) break;
    auto it = byIdx.find(n);
    const core::Value tmpl =
        it == byIdx.end() ? core::Value()
                          : app.manager<shop::ShopManager>()->GetShopItemTmplate(numberField(it->second, "tmplId"));
    // Goods whose template is missing cannot be priced or drawn: hidden too.
    if (!tmpl.isTable()) {
      show(slot, false);
      continue;
    }
    // One table then carries the player's side and the template's side, and drawSlot, buy and
    // showReward read every field from it.
    const core::Value merged(app::MergeInfo(it->second, tmpl));
    slotGoods_[n] = merged;
    show(slot, true);
    drawSlot(*slot, merged, n);
  }
  if (engine::Node* rare = bound(*this, "rareRefreshTime"))
    app::TimeUtil::SetTimeCountDown(*rare, std::string(app::TimeUtil::kDefaultFormat),
                                    GetNextRefreshTime(LEFT_REFRESH_INTERVAL));
  if (engine::Node* daily = bound(*this, "lbRefreshTime")) {
    // Captured by value, so dailyRenewed gets the instant this countdown ran to; asking the grid
    // again at expiry could already give the following day's.
    const double end = GetNextRefreshTime(RIGHT_REFRESH_INTERVAL);
    app::TimeUtil::SetTimeCountDown(*daily, std::string(app::TimeUtil::kDefaultFormat), end,
                                    [this, end] { dailyRenewed(end); });
  }
}

// Runs again on the same slot at every update, so the marks, cost rows and labels are switched
// both on and off here; a part that was only ever shown would linger from earlier goods.
void UIBarrackDrawShop::drawSlot(engine::Node& slot, const core::Value& goods, int n) {
  app::MyApp& app = getApp();
  const double type = numberField(goods, "dropType"), param = numberField(goods, "dropParam"),
               dropAmount = numberField(goods, "dropAmount");
  auto* name = app::nodebits::boundText(slot, "lbName");
  app.manager<drop::DropManager>()->SetDrop({type, param, dropAmount}, bound(slot, "ndIcon"), nullptr, name,
                                            bound(slot, "imgQuality"));
  // Must follow SetDrop, which is given the same label. A single unit keeps that text; a
  // dropAmount of 5 replaces it with the name followed by "x5".
  if (name && dropAmount > 1) {
    const core::Value fill[] = {
        core::Value(app.manager<drop::DropManager>()->GetDropName({type, param, dropAmount}).value_or("")),
        core::Value(dropAmount)};
    name->setString(core::toDisplayText(app::Localization::GetDesc("{1}x{2}", core::Args(fill, 2))));
  }
  // The units already bought feed the price, the sold-out mark and the count left.
  const double bought = numberField(goods, "amount");
  for (int i = 1;; ++i) {
    engine::Node* row = bound(slot, "lyCost", i);
    if (!row) break;
    const core::Value cost = costEntry(goods, i);
    // Rows beyond the goods' cost list are hidden: with two lyCost rows and one cost entry, the
    // second disappears.
    show(row, cost.isTable());
    if (!cost.isTable()) continue;
    app.manager<cost::CostMgr>()->SetCostComp(
        bound(*row, "ndIcon"), app::nodebits::boundText(*row, "lbVal"), nullptr, nullptr,
        {cost::CostType::Currency, numberField(cost, "cyType"), shop::ShopManager::goodsPrice(cost, bought)});
  }
  // A limit of zero or less shows no count. With a limit of 5 and 2 bought the label gets 3; with
  // 7 bought it gets 0.
  const double limit = numberField(goods, "buyAmount");
  const bool soldOut = shop::ShopManager::soldOut(limit, bought);
  show(bound(slot, "imgEmpty"), soldOut);
  if (engine::Node* bg = bound(slot, "lyBg")) app::ColorUtil::GrayNode(*bg, soldOut);
  engine::Node* left = bound(slot, "lbAmt");
  show(left, limit > 0);
  if (limit > 0) {
    // A server's count past the limit leaves nothing, not a negative.
    const core::Value p[] = {core::Value(std::max(0.0, limit - bought))};
    app::nodebits::setFormat(left, p);
  }
  const double sale = numberField(goods, "sale");
  // A "discount" of 100% or more is none.
  const bool discounted = sale > 0 && sale < 100;
  show(bound(slot, "lySale"), discounted);
  if (discounted) {
    // sale is a percentage while the label takes tenths, so 85 fills in 8.5.
    const core::Value p[] = {core::Value(sale / 10)};
    app::nodebits::setFormat(bound(slot, "lbSale"), p);
  }
  // The handler keeps the slot number and not the goods, so a tap looks up whatever the latest
  // update put there.
  app::nodebits::onTap(bound(slot, "lyBg"), [this, n] { tapSlot(n); });
}

// Sold-out goods are grayed but their background still takes taps, so the limit is tested again
// before the dialog opens.
void UIBarrackDrawShop::tapSlot(int n) {
  auto it = slotGoods_.find(n);
  if (it == slotGoods_.end()) return;
  // Kept outside the map, because an update while the dialog is open clears slotGoods_.
  const core::Value goods = it->second;
  if (shop::ShopManager::soldOut(numberField(goods, "buyAmount"), numberField(goods, "amount"))) return;
  std::weak_ptr<bool> alive = life_;
  // The dialog gets this function as its second argument and calls it with the chosen amount
  // first.
  auto answer = core::function([this, alive, goods](core::Args a) {
    if (alive.expired()) return core::Value();
    buy(goods, core::arg(a, 0).numberOr(0));
    return core::Value();
  });
  const core::Value args[] = {goods, core::Value(answer)};
  app::sceneViews().open(kBuyView, core::Args(args, 2));
}

// An empty error string means success. The reward is shown only then, and is worked out from the
// goods and amount captured at the time of sending.
void UIBarrackDrawShop::buy(const core::Value& goods, double amount) {
  app::sendWaiting(*this, tag::BarrackShop_ItemBuy, {core::Value(numberField(goods, "dataId")), core::Value(amount)},
                   [this, goods, amount](const std::string& error) {
                     if (!error.empty()) {
                       app::toasts().show(error, false);
                       return;
                     }
                     app::toasts().show(kBought, true);
                     showReward(goods, amount);
                   });
}

// Takes one of three ways: an ordinary drop is shown as a computed reward, a chest with a known
// look plays its opening first, and other chests go straight to the list of drops.
void UIBarrackDrawShop::showReward(const core::Value& goods, double amount) {
  app::MyApp& app = getApp();
  const double type = numberField(goods, "dropType"), param = numberField(goods, "dropParam");
  if (!shop::isChestDrop(app, type, param)) {
    auto one = core::Table::make();
    // The amount is units per purchase times purchases: a dropAmount of 10 bought 3 times shows
    // 30.
    one->push(core::Value(core::Table::map({{"type", core::Value(type)},
                                            {"param", core::Value(param)},
                                            {"amount", core::Value(numberField(goods, "dropAmount") * amount)}})));
    const core::Value args[] = {core::Value(one)};
    app::sceneViews().open(kRewardView, core::Args(args, 1));
    return;
  }
  // A chest's contents cannot be computed from the template, so they are read from the drops held
  // by the shop code.
  const core::Value drops = shop::tempDrops(app);
  const core::Value item = app.manager<item::ItemManager>()->GetItemTemplate(param);
  // param is looked up as an item id, so an icon is trusted to choose a chest look only when the
  // drop is an item.
  const std::optional<std::string> look = type == kDropItem ? chestLook(numberField(item, "icon")) : std::nullopt;
  if (!look) {
    const core::Value args[] = {drops};
    app::sceneViews().open(kBagGetView, core::Args(args, 1));
    return;
  }
  auto rewards = core::Table::make();
  drops.asTable().forEach([&](const core::Value&, const core::Value& r) {
    // The chest view gets the keys type, param and amount, while the drops carry lowercase
    // droptype, dropparam and dropamount. The bag view below is given the drops under their own
    // keys.
    rewards->push(core::Value(core::Table::map({{"type", core::Value(numberField(r, "droptype"))},
                                                {"param", core::Value(numberField(r, "dropparam"))},
                                                {"amount", core::Value(numberField(r, "dropamount"))}})));
  });
  // Handed to the chest view to open the list of drops afterwards. It captures drops and no
  // member, so it needs no life_ check.
  auto done = core::function([drops](core::Args) {
    const core::Value args[] = {drops};
    app::sceneViews().open(kBagGetView, core::Args(args, 1));
    return core::Value();
  });
  const core::Value args[] = {core::Value(std::string(kChestLayout) + *look), core::Value(rewards), core::Value(done)};
  app::sceneViews().open(kChestView, core::Args(args, 3));
}

// Each renewal instant is asked for once: a second countdown ending at the same instant is
// dropped, while the next day's, 86400 seconds later, differs from askedAt_ and sends again.
void UIBarrackDrawShop::dailyRenewed(double instant) {
  if (askedAt_ == instant) return;
  askedAt_ = instant;
  const core::Value f[] = {core::Value(m_shopTmplId)};
  app::MessageDelegate::SendSimpleMsg(tag::BarrackShop_Request, core::Args(f, 1));
}

void UIBarrackDrawShop::pressRefresh() {
  if (!refreshCost_) return;
  // Gold is checked before the question, so a player who cannot pay does not reach the
  // confirmation.
  if (!getApp()
           .manager<cost::CostMgr>()
           ->CheckCost(cost::CostType::Currency, shop::ShopManager::kGold, *refreshCost_, true)
           .first)
    return;
  // The confirmation is attached to the running scene and not to this view, so it can be answered
  // after the view has gone.
  std::weak_ptr<bool> alive = life_;
  app::AlertUtil::Confirm(
      engine::Director::instance().getRunningScene(), kAskRefresh,
      [this, alive] {
        if (!alive.expired()) refresh();
      },
      {}, std::string("确定"), std::string("取消"), core::Value(kRefreshSkipTag));
}

void UIBarrackDrawShop::refresh() {
  // No reply handler: the new goods arrive as pushes.
  const core::Value f[] = {core::Value(m_shopTmplId)};
  app::MessageDelegate::SendSimpleWaitingMsg(tag::BarrackShop_Refresh, core::Args(f, 1), true);
}

void registerUIBarrackDrawShop() { app::registerView<UIBarrackDrawShop>(UIBarrackDrawShop::kViewName); }

}  // namespace barrack
