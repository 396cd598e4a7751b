/*
 * Fills one exchange cell from three kinds of record: a shop goods entry, a show entry or an
 * academy item. Each fill starts with prepare(), which puts the shared nodes into a common state,
 * and then hides, shows or fills what its kind needs. Drawing of icons, names and prices is left
 * to the drop, item and cost managers, which receive the cell's bound nodes.
 */
#include "app/views/shop/nodeexchange.hpp"

#include "app/views/shop/shopgoods.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace shop {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

void NodeExchange::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// Undoes what an earlier fill of the same cell may have left behind: a disabled button, a hidden
// price or visible grade nodes. It has to run before the fill makes its own changes, or it would
// overwrite them.
void NodeExchange::prepare() {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(*this, "button"))) {
    w->setSwallowTouches(false);
    w->setEnabled(true);
  }
  show(bound(*this, "labelPrice"), true);
  show(bound(*this, "iconPrice"), true);
  show(bound(*this, "showDesc"), false);
  show(bound(*this, "showType"), false);
}

// The price depends on how many units were already bought, so the same goods can cost more on the
// next tap. An entry whose template has no first cost gives nullopt, which is distinct from a
// price of zero.
std::optional<double> NodeExchange::nextPrice(const core::Value& entry) {
  const core::Value cost = firstCost(app::recordField(entry, "shopitemTmpl"));
  if (cost.isNil()) return std::nullopt;
  return ShopManager::goodsPrice(cost, numberField(entry, "buyAmount"));
}

// Anything but exactly 1 or 2 gets the highest grade, so 3 does, but so do 0 and 1.5.
const char* NodeExchange::powerText(double power) { return power == 1 ? "低" : power == 2 ? "中" : "高"; }

void NodeExchange::UpdateShopItem(const core::Value& entry) {
  prepare();
  const core::Value tmpl = app::recordField(entry, "shopitemTmpl");
  const core::Value cost = firstCost(tmpl);
  auto* priceLabel = app::nodebits::boundText(*this, "labelPrice");
  // A present price implies that cost is not nil, because nextPrice reads the same first cost
  // entry; cyType can then be read from it.
  if (const std::optional<double> price = nextPrice(entry)) {
    getApp().manager<cost::CostMgr>()->SetCostComp(bound(*this, "iconPrice"), priceLabel, nullptr, nullptr,
                                                   {cost::CostType::Currency, numberField(cost, "cyType"), *price});
  } else {
    // No template: the cell shows no price and no goods.
    show(priceLabel, false);
    show(bound(*this, "iconPrice"), false);
  }
  // Runs whether or not a price was found, so goods with a template but no cost entry still get
  // their icon and name.
  getApp().manager<drop::DropManager>()->SetDrop(
      {numberField(tmpl, "dropType"), numberField(tmpl, "dropParam"), numberField(tmpl, "dropAmount")},
      bound(*this, "nodeIcon"), app::nodebits::boundText(*this, "lbAmount"),
      app::nodebits::boundText(*this, "labelName"), nullptr);
}

void NodeExchange::UpdateShowShopDropItem(const core::Value& entry) {
  prepare();
  // Must follow prepare(), which enables the button; show entries are for viewing and cannot be
  // pressed.
  if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(*this, "button"))) w->setEnabled(false);
  show(bound(*this, "labelPrice"), false);
  show(bound(*this, "showDesc"), true);
  show(bound(*this, "showType"), true);
  app::nodebits::setText(bound(*this, "showType"), powerText(numberField(entry, "power")));
  const double tmplId = numberField(entry, "tmplId");
  engine::Node* icon = bound(*this, "nodeIcon");
  getApp().manager<item::ItemManager>()->SetItemInfo(tmplId, core::Value(0), icon, nullptr,
                                                     app::nodebits::boundText(*this, "labelName"), nullptr);
  show(bound(*this, "lbAmount"), false);
  // The hint needs a node to attach to, hence the check; the calls before it take the icon pointer
  // as it is.
  if (icon) getApp().manager<cost::CostMgr>()->AddHint(*icon, {cost::CostType::Item, tmplId, 1}, {80, 50}, 0);
}

// Here the record itself carries the price, so no cost entry or bought amount is involved.
void NodeExchange::Update(const core::Value& barrackItem) {
  prepare();
  getApp().manager<item::ItemManager>()->SetItemInfo(numberField(barrackItem, "id"), core::Value(0),
                                                     bound(*this, "nodeIcon"), nullptr,
                                                     app::nodebits::boundText(*this, "labelName"), nullptr);
  show(bound(*this, "lbAmount"), false);
  getApp().manager<cost::CostMgr>()->SetCostComp(
      bound(*this, "iconPrice"), app::nodebits::boundText(*this, "labelPrice"), nullptr, nullptr,
      {cost::CostType::Currency, kSoldierium, numberField(barrackItem, "price")});
}

void registerNodeExchange() { app::registerView<NodeExchange>(NodeExchange::kViewName); }

}  // namespace shop
