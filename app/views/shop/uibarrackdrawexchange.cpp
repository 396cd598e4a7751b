/*
 * Runs an exchange list from request to reward. Creation asks the server for the shop, builds the
 * table and then listens for "shopitem" and "shop" changes, each of which rebuilds the entries,
 * countdown and refresh price in onUpdate. A tap takes an entry through the affordability check
 * and a confirmation to the purchase, whose reply ends in bought or refused. items_ is the shared
 * state: the cell callback and the taps both index it, so it must match what the table shows.
 * Derived pages change the purchase steps through the virtual methods.
 */
#include "app/views/shop/uibarrackdrawexchange.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/shop/nodeexchange.hpp"
#include "app/views/shop/shopgoods.hpp"
#include "app/views/shop/shopsteps.hpp"
#include "core/table.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace shop {

using app::numberField;
using app::nodebits::bound;
namespace tag = native::MSG_TAG;

void UIBarrackdrawExchange::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // Set before initHeroTable, which already sends this type in its request.
  listType_ = 4;
  // Builds table_, which onUpdate dereferences without a check, so it has to come before both the
  // listener and the first update.
  initHeroTable();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"shopitem", "shop"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

void UIBarrackdrawExchange::initHeroTable(const char* areaName, float cellWidth) {
  const core::Value f[] = {core::Value(listType_)};
  // No reply handler is given here; the goods appear when onUpdate next finds the shop record.
  app::MessageDelegate::SendSimpleMsg(tag::Shop_Request, core::Args(f, 1));
  if (auto* bt = dynamic_cast<engine::ui::Widget*>(bound(*this, "btnRefresh"))) {
    bt->setVisible(true);
    bt->setTouchEnabled(true);
    bt->addClickEventListener([this](engine::ui::Widget*) { pressRefresh(); });
  }
  engine::Node* area = bound(*this, areaName);
  const engine::Size size = area ? area->getContentSize() : engine::Size{cellWidth, kCellHeight};
  table_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(NodeExchange::kViewName), cellWidth, kCellHeight, {},
      [this](engine::Node& cell, const core::Value&, int idx) {
        // The cell index counts from zero. The cast turns a negative index into a huge one, so
        // this single test rejects both ends.
        if (static_cast<std::size_t>(idx) >= items_.size()) return;
        if (auto* node = dynamic_cast<NodeExchange*>(&cell))
          node->UpdateShopItem(items_[static_cast<std::size_t>(idx)]);
      },
      [this](const core::Value&, int idx, engine::Node&) { tapGoods(idx); }, kAppearDelay);
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  // Without the area node the table goes directly onto the view, so the list is still in the tree.
  if (area)
    area->addChild(table_);
  else
    addChild(table_);
  table_->setContentOffset(table_->minContainerOffset());
}

void UIBarrackdrawExchange::onUpdate() {
  app::MyApp& app = getApp();
  const core::Value record = shopRecord(app, listType_);
  // Until the shop record has arrived there is nothing to draw; an earlier list and needGold_ stay
  // as they were.
  if (record.isNil()) return;
  items_ = goodsEntries(app, listType_);
  // The table gets a copy of items_, while the cell callback reads items_ itself, so both must be
  // replaced together.
  app::TableViewUtil::UpdateData(*table_, items_);
  table_->setContentOffset(table_->minContainerOffset());
  renewalCountdown(bound(*this, "refreshtime"), app.manager<shop::ShopManager>()->renewalTime(listType_, record),
                   [this] { countdownEnded(); });
  // The amount is kept for pressRefresh, so the player is charged against the price last drawn.
  // Only the icon goes to the helper; the number is put into the "price" node's text below.
  needGold_ = drawRefreshPrice(app, listType_, record, app::serverTime(), bound(*this, "nodeGold"), nullptr);
  const core::Value p[] = {core::Value(*needGold_)};
  app::nodebits::setFormat(bound(*this, "price"), p);
}

void UIBarrackdrawExchange::countdownEnded() {
  // One request at a time: the delegate refuses a second while one waits.
  if (app::MessageDelegate::isWaiting(tag::Shop_Request)) return;
  // The error text doubles as the result: an empty string means success and triggers a redraw.
  app::sendWaiting(*this, tag::Shop_Request, {core::Value(listType_)}, [this](const std::string& error) {
    if (error.empty()) onUpdate();
  });
}

void UIBarrackdrawExchange::pressRefresh() {
  // Empty until the first update that found a shop record, so an early press does nothing.
  if (!needGold_) return;
  paidRefresh(getApp(), *this, listType_, *needGold_, [this](const std::string& error) {
    if (error.empty()) onUpdate();
  });
}

void UIBarrackdrawExchange::tapGoods(int idx) {
  // Taps count from 1, unlike the cell callback: with three goods, 3 picks items_[2], while 0 and
  // 4 are ignored.
  if (idx < 1 || idx > static_cast<int>(items_.size())) return;
  app::MyApp& app = getApp();
  const core::Value item = items_[static_cast<std::size_t>(idx) - 1];
  // The hook runs before any price work, so a derived page can take over the tap completely.
  if (buyOtherwise(item)) return;
  const core::Value tmpl = app::recordField(item, "shopitemTmpl");
  const core::Value cost = firstCost(tmpl);
  if (cost.isNil()) return;
  // Computed from the same cost entry and bought amount as NodeExchange::nextPrice, so the
  // question names the price the cell shows.
  const double price = ShopManager::goodsPrice(cost, numberField(item, "buyAmount"));
  const double currency = numberField(cost, "cyType");
  if (!app.manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, currency, price, true).first) return;
  drop::DropManager& drops = *app.manager<drop::DropManager>();
  const std::string goodsName =
      drops
          .GetDropName({numberField(tmpl, "dropType"), numberField(tmpl, "dropParam"), numberField(tmpl, "dropAmount")})
          .value_or("");
  const std::string currencyName = drops.GetDropName({1, currency, price}).value_or("");
  // The order matches the placeholders in kAsk: {1} price, {2} currency name, {3} goods name.
  const core::Value fill[] = {core::Value(price), core::Value(currencyName), core::Value(goodsName)};
  const std::string text = core::toDisplayText(app::Localization::GetDesc(kAsk, core::Args(fill, 3)));
  // The purchase names the player's goods record, not the template id held in the entry's "id".
  const core::Value goodsId(numberField(item, "dataId"));
  // life_ is handed over as a weak token that expires with this view. tmpl is captured by value
  // because items_ may be rebuilt before the reply arrives.
  confirmShopBuy(*this, life_, text, goodsId, [this, tmpl](const std::string& error) {
    if (error.empty())
      bought(tmpl);
    else
      refused(error);
  });
}

// Redraws the cells from the current items_; the entries themselves are rebuilt in onUpdate.
void UIBarrackdrawExchange::bought(const core::Value& tmpl) {
  showReward(tmpl);
  table_->reloadData();
}

void UIBarrackdrawExchange::refused(const std::string& error) { app::toasts().show(error, false); }

void UIBarrackdrawExchange::showReward(const core::Value& tmpl) {
  app::MyApp& app = getApp();
  const double type = numberField(tmpl, "dropType"), param = numberField(tmpl, "dropParam");
  // A chest's template does not say what came out of it, so its contents are taken from the
  // "tempdrop" records and shown in the bag view instead.
  if (isChestDrop(app, type, param)) {
    const core::Value args[] = {tempDrops(app)};
    app::sceneViews().open(kBagGetView, args);
    return;
  }
  // The reward view is given a list, so the single drop is wrapped in a table with one entry.
  auto one = core::Table::make();
  one->push(core::Value(core::Table::map({{"type", core::Value(type)},
                                          {"param", core::Value(param)},
                                          {"amount", core::Value(numberField(tmpl, "dropAmount"))}})));
  const core::Value args[] = {core::Value(one)};
  app::sceneViews().open(kActivityGetView, args);
}

void registerUIBarrackdrawExchange() { app::registerView<UIBarrackdrawExchange>(UIBarrackdrawExchange::kViewName); }

}  // namespace shop
