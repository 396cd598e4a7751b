/*
 * Shows a shop item with its prices and sells it, once or in a chosen amount. The shared base
 * loads the template and price entries, and the price display and payment check both work from
 * those, so showShopItem has to run first. Prices can rise with each purchase, so totals depend on
 * the units already bought as well as on the amount. In the amount dialog the slider's reports
 * drive the price rows and button states. A purchase that cannot be paid leaves either dialog
 * open.
 */
#include "app/views/base/uialertitembuy.hpp"

#include <algorithm>
#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

namespace {

const core::LogDomain kLog("shop");

constexpr int kDropItem = 4;
constexpr int kDropHeroSoul = 23;

using app::nodebits::nodeValue;

}  // namespace

// ---- shop item display ----

void ShopItemDialog::showShopItem(const core::Value& shopItem) {
  // Stores the item, its template and its prices before it touches a node, so the later steps can
  // rely on them even where the layout lacks some nodes.
  shopItem_ = shopItem;
  const core::Value tmplId = recordField(shopItem, "tmplId");
  if (auto shop = getApp().managerIfAny<shop::ShopManager>())
    tmpl_ = shop->GetShopItemTmplate(core::argAs<double>(core::Args(&tmplId, 1), 0, "GetShopItemTmplate"));
  if (tmpl_.isNil()) kLog.info("no shop item template %s", core::toDisplayText(tmplId).c_str());
  prices_ = priceEntries(tmpl_);

  const double type = numberField(tmpl_, "dropType");
  const core::Value param = recordField(tmpl_, "dropParam");
  const core::Value dropAmount = recordField(tmpl_, "dropAmount");
  engine::Node* icon = node("ndIcon");
  engine::ui::Text* name = text("lbName");
  engine::Node* quality = node("imgQuality");
  engine::ui::Text* desc = text("lbDesc");
  // Only these two drop types fill the icon, name and description; for others the nodes keep what
  // the layout gave them.
  if (type == kDropItem) {
    auto items = getApp().managerIfAny<item::ItemManager>();
    const core::Value itemTmpl = items && param.isNumber() ? items->GetItemTemplate(param.asNumber()) : core::Value();
    if (items)
      items->SetItemInfo(core::argAs<double>(core::Args(&param, 1), 0, "SetItemInfo"), dropAmount, icon, nullptr, name,
                         quality);
    // Set after the item info has been filled in; quality 1 stands in when the template has none.
    if (name) QualityUtil::SetQuality(*name, recordField(itemTmpl, "quality").numberOr(1));
    if (desc) desc->setString(core::toDisplayText(recordField(itemTmpl, "desc")));
  } else if (type == kDropHeroSoul) {
    auto heroes = getApp().managerIfAny<hero::HeroManager>();
    const core::Value heroTmpl =
        heroes ? heroes->GetHeroTemplate(core::argAs<double>(core::Args(&param, 1), 0, "GetHeroTemplate"))
               : core::Value();
    if (auto drops = getApp().managerIfAny<drop::DropManager>()) {
      // Souls have no item template, so the icon goes through a drop record built from type, param
      // and amount, while the quality comes from the hero template.
      auto d = core::Table::map({{"type", type}, {"param", param}, {"amount", dropAmount}});
      drops->SetDrop(drop::dropOf(core::Value(d)), icon, nullptr, name, quality);
    }
    if (name) QualityUtil::SetQuality(*name, recordField(heroTmpl, "quality").numberOr(1));
    if (desc) desc->setString(Localization::GetDescText(kHeroSoulDesc));
  }
}

// Rows count from 1 and price entries from 0, hence the k - 1 wherever the two meet.
engine::Node* ShopItemDialog::priceRow(int k) { return ViewUtil::BoundNode(*this, "ndCost", k); }

engine::Node* ShopItemDialog::rowIcon(int k) {
  engine::Node* row = priceRow(k);
  return row ? ViewUtil::BoundNode(*row, "ndType") : nullptr;
}

engine::ui::Text* ShopItemDialog::rowValue(int k) {
  engine::Node* row = priceRow(k);
  return row ? dynamic_cast<engine::ui::Text*>(ViewUtil::BoundNode(*row, "lbVal")) : nullptr;
}

void ShopItemDialog::showPrices(int n) {
  auto currencies = getApp().manager<currency::CurrencyManager>();
  std::vector<engine::Node*> rows;
  for (int k = 1; k <= kPriceRows; ++k) {
    engine::Node* row = priceRow(k);
    if (!row) continue;
    const bool has = k <= static_cast<int>(prices_.size());
    row->setVisible(has);
    // Hidden rows are handed to CenterWithParent as well; only rows missing from the layout are
    // left out.
    rows.push_back(row);
    if (!has) continue;
    const PriceEntry& e = prices_[k - 1];
    currencies->SetCurrency(e.cyType, e.sum(bought(), n), rowIcon(k), rowValue(k), nullptr, true);
  }
  ViewUtil::CenterWithParent(rows);
}

// Stops at the first currency that falls short, so at most one shortage is handled per call. An
// item without prices passes.
bool ShopItemDialog::canPay(int n) {
  auto costs = getApp().manager<cost::CostMgr>();
  for (const PriceEntry& e : prices_)
    if (!costs->CheckCost(cost::CostType::Currency, e.cyType, e.sum(bought(), n), true).first) return false;
  return true;
}

// ---- one purchase ----

void UIAlertItemBuy::onCreate(core::Args args) {
  bind(args);
  showShopItem(core::arg(args, 1));
  showPrices(1);
  const core::Value& ok = core::arg(args, 2);
  if (ok.isCallable()) onOk_ = [f = ok.callableRef()] { f->call({}); };
  onClick("btSure", [this] { onSure(); });
  onClick("btClose", [this] { doClose(); });
  open();
}

void UIAlertItemBuy::onSure() {
  if (!canPay(1)) return;
  closeThen(onOk_);
}

// ---- several purchases ----

int UIAlertItemBuyBarrack::affordableMax() {
  // Starts from the purchase limit and lets each currency lower it; a later currency is tested
  // only up to what the earlier ones allow.
  auto currencies = getApp().manager<currency::CurrencyManager>();
  int max = maxAmount;
  for (int k = 1; k <= kPriceRows && k <= static_cast<int>(prices().size()); ++k) {
    if (!priceRow(k)) continue;
    const PriceEntry& e = prices()[k - 1];
    // e.sum(bought(), i) added up as i grows; i is wide, as max may be INT_MAX.
    double sum = 0;
    for (long long i = 1; i <= max; ++i) {
      // Adds the price of the next unit. With cyValue 10, valueGrow 5 and 2 already bought, the
      // units cost 20, 25 and 30; if 50 can be paid, the sums 20 and 45 pass, 75 fails, and max
      // becomes 2.
      sum += e.cyValue + e.valueGrow * (bought() + i - 1);
      if (!currencies->CheckCurrency(e.cyType, sum)) {
        max = static_cast<int>(i - 1);
        break;
      }
    }
  }
  // The limit can be below zero when more was bought than it allows.
  return std::max(max, 0);
}

void UIAlertItemBuyBarrack::onAmountChange(int n) {
  // An amount of 0 is not shown: the slider is sent back to 1 and buyAmount stays as it was.
  if (n == 0) {
    slider_->setCurAmount(1);
    return;
  }
  buyAmount = n;
  if (engine::Node* minus = node("btnMinus")) ColorUtil::GrayNode(*minus, n <= 1);
  if (engine::Node* plus = node("btnPlus")) ColorUtil::GrayNode(*plus, n >= maxAmount);
  // The layout's colours are put back before showPrices, which may colour a price, so the colour
  // of an earlier amount does not linger.
  for (int k = 1; k <= kPriceRows; ++k)
    if (engine::ui::Text* v = rowValue(k); v && k <= static_cast<int>(rowColours_.size()))
      v->setTextColor(rowColours_[k - 1]);
  showPrices(n);
  if (engine::Node* max = node("btnMax")) ColorUtil::GrayNode(*max, n >= maxAmount || n > affordableMax());
}

// With nothing affordable this asks for 0, which onAmountChange turns into 1 if the slider reports
// it.
void UIAlertItemBuyBarrack::onMax() { slider_->setCurAmount(affordableMax()); }

void UIAlertItemBuyBarrack::onSure() {
  // Sold out: the slider stays at 1, but there is nothing left to buy.
  if (maxAmount < 1 || buyAmount < 1) {
    kLog.info("shop item %s sold out, nothing bought", core::toDisplayText(recordField(shopItem(), "tmplId")).c_str());
    return;
  }
  if (!canPay(buyAmount)) return;
  // A copy, so that the callback gets the confirmed amount even if buyAmount changes before it
  // runs.
  const int amount = buyAmount;
  closeThen(onOk_ ? std::function<void()>([this, amount] { onOk_(amount); }) : std::function<void()>());
}

void UIAlertItemBuyBarrack::onCreate(core::Args args) {
  bind(args);
  showShopItem(core::arg(args, 1));
  // A template limit of 0 means no limit. Otherwise the item's own buyAmount counts, or the
  // template's if it has none, less what was bought: 5 with 3 bought leaves 2.
  const double limit = numberField(shopTmpl(), "buyAmount");
  // A limit beyond int is as good as none left to reach; NaN buys nothing.
  maxAmount = limit == 0 ? kNoLimitMax : core::clampWhole(numberField(shopItem(), "buyAmount", limit) - bought(), 0);
  buyAmount = 0;
  // Read before any price is shown, while the labels still have their layout colours. Rows without
  // a label get white so that the indexes stay in step.
  for (int k = 1; k <= kPriceRows; ++k)
    rowColours_.push_back(rowValue(k) ? rowValue(k)->getTextColor() : engine::ui::Color4B{255, 255, 255, 255});
  const core::Value& ok = core::arg(args, 2);
  if (ok.isCallable())
    onOk_ = [f = ok.callableRef()](int n) {
      const core::Value v(n);
      f->call(core::Args(&v, 1));
    };
  // Has to come after maxAmount and the colours are set, because onAmountChange reads both.
  slider_ = UISliderBar::create(*this, dynamic_cast<engine::ui::Widget*>(node("btnMinus")),
                                dynamic_cast<engine::ui::Widget*>(node("btnPlus")),
                                dynamic_cast<engine::ui::Slider*>(node("sliderAmount")), node("labelAmount"), maxAmount,
                                [this](int n) { onAmountChange(n); });
  // The first prices come through onAmountChange from here; nothing else in this method shows
  // them.
  slider_->setCurAmount(1);
  onClick("btnMax", [this] { onMax(); });
  onClick("btSure", [this] { onSure(); });
  onClick("btClose", [this] { doClose(); });
  open();
}

}  // namespace app
