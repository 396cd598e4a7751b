/*
 * Shows a shop's goods in a scrolling list and two bottom slots, and sells them from either place.
 * A successful request leads to onUpdateShop, which splits the goods entries into items_ for the
 * table and the special ones for the slots, then starts the count-down that will ask again. A tap
 * checks the price, asks the player and hands the purchase to confirmShopBuy. On success the local
 * count rises by one and the prices are redrawn without a new request, because goodsPrice depends
 * on that count.
 */
#include "app/views/shop/uinationmainshop.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/models/shop/specialgoods.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/shop/nodeexchange.hpp"
#include "app/views/shop/shopgoods.hpp"
#include "app/views/shop/shopsteps.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace shop {

using app::numberField;
using app::recordField;
using app::nodebits::bound;
using app::nodebits::show;
namespace tag = native::MSG_TAG;

namespace {

constexpr const char* kBought = "购买成功";
constexpr int kCurrencyDrop = 1;

// Cost lists count from 1. Nil means the goods have no price at that place: drawPrices then hides
// the slot, and the tap handlers stop.
core::Value costEntry(const core::Value& tmpl, double i) {
  const core::Value list = recordField(tmpl, "cost");
  return list.isTable() ? list.asTable().get(i) : core::Value();
}

std::string dropName(app::MyApp& app, const core::Value& tmpl) {
  return app.manager<drop::DropManager>()
      ->GetDropName({numberField(tmpl, "dropType"), numberField(tmpl, "dropParam"), numberField(tmpl, "dropAmount")})
      .value_or("");
}

// The name is that of a drop of one unit: currency type 3 is asked for as {1, 3, 1}. Without a
// name the text is empty.
std::string currencyName(app::MyApp& app, double type) {
  return app.manager<drop::DropManager>()->GetDropName({kCurrencyDrop, type, 1}).value_or("");
}

// Here bought is the count before this purchase. The question's text uses the same goodsPrice
// call, so the sum checked is the sum shown.
bool canPay(app::MyApp& app, const core::Value& cost, double bought) {
  return app.manager<cost::CostMgr>()
      ->CheckCost(cost::CostType::Currency, numberField(cost, "cyType"), ShopManager::goodsPrice(cost, bought), true)
      .first;
}

}  // namespace

// ---- a bottom slot

void UINationMainShopNode::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (auto* touch = dynamic_cast<engine::ui::Widget*>(bound(*this, "lyTouch"))) {
    touch->setTouchEnabled(true);
    // Taps reach what lies beneath as well.
    touch->setSwallowTouches(false);
    touch->addClickEventListener([this](engine::ui::Widget*) { tap(); });
  }
}

// The count is copied out of the entry because a purchase raises bought_ alone. The next call here
// sets it back to what the entry says.
void UINationMainShopNode::UpdateShopItem(const core::Value& entry) {
  entry_ = entry;
  bought_ = numberField(entry, "buyAmount");
  const core::Value tmpl = recordField(entry, "shopitemTmpl");
  getApp().manager<drop::DropManager>()->SetDrop(
      {numberField(tmpl, "dropType"), numberField(tmpl, "dropParam"), numberField(tmpl, "dropAmount")},
      bound(*this, "ndIcon"), nullptr, app::nodebits::boundText(*this, "lbName"),
      app::nodebits::boundText(*this, "lbName"));
  drawPrices();
}

void UINationMainShopNode::drawPrices() {
  const core::Value tmpl = recordField(entry_, "shopitemTmpl");
  auto currencies = getApp().manager<currency::CurrencyManager>();
  for (int i = 1; i <= 2; ++i) {
    engine::Node* slot = bound(*this, "ndCost", i);
    const core::Value cost = costEntry(tmpl, i);
    show(slot, !cost.isNil());
    if (!slot || cost.isNil()) continue;
    // A type that yields no int skips SetCurrency, so the slot is visible but its icon and number
    // are not redrawn.
    const std::optional<int> type = core::wholeIn<int>(numberField(cost, "cyType"));
    if (type)
      currencies->SetCurrency(*type, ShopManager::goodsPrice(cost, bought_), bound(*slot, "ndType"),
                              app::nodebits::boundText(*slot, "lbVal"), nullptr);
  }
}

// Slot goods need both prices: if either is missing or can't be paid, the tap ends before the
// question is asked.
void UINationMainShopNode::tap() {
  app::MyApp& app = getApp();
  const core::Value tmpl = recordField(entry_, "shopitemTmpl");
  const core::Value first = costEntry(tmpl, 1), second = costEntry(tmpl, 2);
  if (first.isNil() || second.isNil()) return;
  if (!canPay(app, first, bought_) || !canPay(app, second, bought_)) return;
  // The order must follow the placeholders of kAsk: {1} and {2} are the first price and its
  // currency, {3} and {4} the second, {5} the goods.
  const core::Value fill[] = {core::Value(ShopManager::goodsPrice(first, bought_)),
                              core::Value(currencyName(app, numberField(first, "cyType"))),
                              core::Value(ShopManager::goodsPrice(second, bought_)),
                              core::Value(currencyName(app, numberField(second, "cyType"))),
                              core::Value(dropName(app, tmpl))};
  const std::string text = core::toDisplayText(app::Localization::GetDesc(kAsk, core::Args(fill, 5)));
  const core::Value goodsId = recordField(entry_, "dataId");
  confirmShopBuy(*this, life_, text, goodsId, [this](const std::string& error) {
    if (!error.empty()) return;
    app::toasts().show(app::Localization::GetDescText(kBought), true);
    // Raised after a reply without error, and before the redraw, so the next unit is priced with
    // the new count.
    bought_ += 1;
    drawPrices();
  });
}

// ---- the window

void UINationMainShop::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // A missing holder or a view of another type is skipped, so slots_ can end up shorter than
  // kSlots. Holders stay hidden until onUpdateShop has goods for them.
  for (int i = 1; i <= kSlots; ++i) {
    engine::Node* holder = bound(*this, "ndSpecial", i);
    if (!holder) continue;
    core::Ref<app::ViewBase> v = getApp().createView(UINationMainShopNode::kViewName);
    auto* node = dynamic_cast<UINationMainShopNode*>(v.get());
    if (!node) continue;
    holder->addChild(v);
    show(holder, false);
    slots_.emplace_back(node);
  }
  engine::Node* area = bound(*this, "lyList");
  // Without the list area the table is one cell large and hangs on the window itself.
  const engine::Size size = area ? area->getContentSize() : engine::Size{kCellWidth, kCellHeight};
  table_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(NodeExchange::kViewName), kCellWidth, kCellHeight, {},
      [this](engine::Node& cell, const core::Value&, int idx) {
        // Indices count from 0 here but from 1 in tapGoods. The cell is drawn from items_, not
        // from the row handed in.
        if (idx < 0 || static_cast<std::size_t>(idx) >= items_.size()) return;
        if (auto* node = dynamic_cast<NodeExchange*>(&cell))
          node->UpdateShopItem(items_[static_cast<std::size_t>(idx)]);
      },
      [this](const core::Value&, int idx, engine::Node&) { tapGoods(idx); }, kAppearDelay);
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  (area ? area : static_cast<engine::Node*>(this))->addChild(table_);
  // The smallest offset shows the top of the list. With a view 300 high and ten cells of 118 it is
  // 300 - 1180 = -880.
  table_->setContentOffset(table_->minContainerOffset());
  // Comes last, since the reply fills table_ and slots_.
  request();
}

// Counts from 1, so slot(1) is slots_[0]; outside the built slots it gives null.
UINationMainShopNode* UINationMainShop::slot(int i) const {
  return i >= 1 && i <= static_cast<int>(slots_.size()) ? slots_[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

void UINationMainShop::request() {
  // A failed request leaves the window as it was, its text unshown.
  app::sendWaiting(*this, tag::Shop_Request, {core::Value(kShopType)}, [this](const std::string& error) {
    if (error.empty()) onUpdateShop();
  });
}

void UINationMainShop::onUpdateShop() {
  app::MyApp& app = getApp();
  const core::Value record = shopRecord(app, kShopType);
  SplitGoods goods = splitGoods(goodsEntries(app, kShopType));
  // items_ must be replaced before UpdateData, because the draw callback reads it by index.
  items_ = std::move(goods.list);
  app::TableViewUtil::UpdateData(*table_, items_);
  table_->setContentOffset(table_->minContainerOffset());
  if (engine::Node* label = bound(*this, "lbRefreshTime"); label && !record.isNil()) {
    // When the count-down ends it sends a request, whose answer comes back here and starts the
    // next one. Without an end time the label is not touched.
    if (const std::optional<double> end = app.manager<ShopManager>()->renewalTime(kShopType, record))
      app::TimeUtil::SetTimeCountDown(*label, std::string(app::TimeUtil::kDefaultFormat), *end, [this] { request(); });
  }
  // Special goods beyond the built slots are not shown.
  for (std::size_t i = 0; i < goods.special.size() && i < slots_.size(); ++i) {
    show(slots_[i]->getParent(), true);
    slots_[i]->UpdateShopItem(goods.special[i]);
  }
}

void UINationMainShop::tapGoods(int idx) {
  // Accepts 1 to the size of the list; idx 1 buys items_[0].
  if (idx < 1 || idx > static_cast<int>(items_.size())) return;
  app::MyApp& app = getApp();
  // A copy is kept for the reply, so a refresh that replaces items_ while the question is open
  // can't change which goods are counted.
  const core::Value item = items_[static_cast<std::size_t>(idx) - 1];
  const core::Value tmpl = recordField(item, "shopitemTmpl");
  // List goods are paid with their first price alone; a second one would be ignored.
  const core::Value cost = costEntry(tmpl, 1);
  if (cost.isNil()) return;
  const double price = ShopManager::goodsPrice(cost, numberField(item, "buyAmount"));
  if (!canPay(app, cost, numberField(item, "buyAmount"))) return;
  const core::Value fill[] = {core::Value(price), core::Value(currencyName(app, numberField(cost, "cyType"))),
                              core::Value(dropName(app, tmpl))};
  const std::string text =
      core::toDisplayText(app::Localization::GetDesc("是否确认花费{1}{2}购买{3}", core::Args(fill, 3)));
  confirmShopBuy(*this, life_, text, recordField(item, "dataId"), [this, item](const std::string& error) {
    if (!error.empty()) return;
    app::toasts().show(app::Localization::GetDescText(kBought), true);
    // The new count is written into the goods' own table, which the cells are drawn from, so it
    // has to happen before reloadData.
    if (item.isTable()) item.asTable().set("buyAmount", core::Value(numberField(item, "buyAmount") + 1));
    table_->reloadData();
  });
}

// Both names must be registered before the window opens, as its onCreate makes the slots by name.
void registerUINationMainShop() {
  app::registerView<UINationMainShop>(UINationMainShop::kViewName);
  app::registerView<UINationMainShopNode>(UINationMainShopNode::kViewName);
}

}  // namespace shop
