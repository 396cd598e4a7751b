/*
 * Fills a shop tab from player data, not from a reply: request only sends a message, and the goods
 * appear once a change tagged shop or shopitem runs onUpdate. That redraw renews goods_,
 * nextRefresh_ and refreshGold_ together, and the taps act on these kept values, so a purchase
 * concerns what was last drawn. m_shopTmplId has to be read from the arguments before the first
 * request, since the request, the redraw and the refresh area all depend on it. Both ways of
 * buying hand their result to bought, which shows a toast and leaves the redraw to the data
 * listener.
 */
#include "app/views/war/country/uicountryshop.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/nation/warshoprules.hpp"
#include "app/models/shop/goodsoverlay.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/shop/shopgoods.hpp"
#include "app/views/shop/shopsteps.hpp"
#include "app/views/war/country/countrybits.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;
namespace tag = native::MSG_TAG;

// The goods' price entries in order.
std::vector<core::Value> pricesOf(const core::Value& goods) {
  std::vector<core::Value> out;
  // Entries are numbered from 1 and the first nil ends the list, so an entry behind a gap is not
  // seen: with 1, 2 and 4 filled, two prices come back.
  for (double i = 1;; ++i) {
    core::Value e = shop::costEntry(goods, i);
    if (e.isNil()) break;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

// Static, so the tab bar can ask before the page exists; with no running app the answer is no dot.
bool UICountryShop::IsDot() {
  app::MyApp* app = runningApp();
  return app && nation::countryShopDot(*app);
}

void UICountryShop::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  m_shopTmplId = core::wholeOr<int>(core::arg(args, 0), 0);
  request();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"shop", "shopitem"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  lookRefreshArea();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"lsTempData"},
                                        [this](const core::Value&, const core::Value&) { lookRefreshArea(); });
  const std::vector<engine::Node*> slots = app::nodebits::boundList(*this, "ndShopItem");
  // The handlers are bound once and keep only the slot's index, looking the goods up at tap time,
  // so a redraw need not bind them again. A missing slot is skipped without shifting the numbers
  // of the others.
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) app::nodebits::onTap(bound(*slots[i], "btBuy"), [this, i] { tapBuy(static_cast<int>(i) + 1); });
  app::nodebits::onTap(bound(*this, "btRefresh"), [this] { tapRefresh(); });
}

void UICountryShop::request() {
  const core::Value f[] = {core::Value(m_shopTmplId)};
  app::MessageDelegate::SendSimpleMsg(tag::Shop_Request, core::Args(f, 1));
}

// Kept apart from onUpdate because the hint comes with lsTempData: the area can be shown or hidden
// without redrawing the goods.
void UICountryShop::lookRefreshArea() {
  show(bound(*this, "ndBottom"), !nation::refreshHidden(getApp(), m_shopTmplId));
}

void UICountryShop::onUpdate() {
  app::MyApp& app = getApp();
  const core::Value record = shop::shopRecord(app, m_shopTmplId);
  // Without a record the previous drawing and the kept goods stay as they are.
  if (record.isNil()) return;
  // The goods are filtered by the dataId of the shop's record, not by the type id the tab was made
  // with.
  auto byShop = core::Table::map({{core::Value("shopId"), core::Value(numberField(record, "dataId"))}});
  goods_ = shop::overlaidGoods(app, "shopitem", byShop.get());
  const std::vector<engine::Node*> slots = app::nodebits::boundList(*this, "ndShopItem");
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const bool has = i < goods_.size();
    show(slots[i], has);
    if (has && slots[i]) drawSlot(*slots[i], goods_[i]);
  }
  // Goods beyond the layout's slots are dropped, so the range check in tapBuy covers drawn goods
  // only: 8 goods in 6 slots leave 6, and slot 7 is refused.
  goods_.resize(std::min(goods_.size(), slots.size()));

  const double now = app::serverTime();
  nextRefresh_ = app.manager<shop::ShopManager>()->nextDailyRenewal(m_shopTmplId, now);
  // The callback keeps its own copy of the moment it counts to, so it compares that one even after
  // nextRefresh_ has moved on.
  shop::renewalCountdown(bound(*this, "lbRefreshTime"), nextRefresh_, [this, at = nextRefresh_] {
    // One request per refresh moment: the push that answers it redraws
    // within the same second, whose count-down is again at zero.
    if (askedAt_ == at) return;
    askedAt_ = at;
    request();
  });
  // This stays empty when there is no price to pay, and tapRefresh then does nothing.
  refreshGold_ = shop::drawRefreshPrice(app, m_shopTmplId, record, now, bound(*this, "ndCostIcon"),
                                        app::nodebits::boundText(*this, "lbCostVal"));
}

void UICountryShop::drawSlot(engine::Node& slot, const core::Value& goods) {
  app::MyApp& app = getApp();
  const drop::Drop reward = shop::goodsReward(goods);
  auto* name = app::nodebits::boundText(slot, "lbName");
  app.manager<drop::DropManager>()->SetDrop(reward, bound(slot, "ndIcon"), app::nodebits::boundText(slot, "lbAmount"),
                                            name, name);
  // A single piece is shown without its number.
  show(bound(slot, "lbAmount"), reward.amount > 1);
  const std::vector<core::Value> prices = pricesOf(goods);
  const std::vector<engine::Node*> widgets = app::nodebits::boundList(slot, "lyCost");
  auto currencies = app.manager<currency::CurrencyManager>();
  // Price widgets beyond the goods' entries are hidden, as slots are reused for goods with fewer
  // prices.
  for (std::size_t k = 0; k < widgets.size(); ++k) {
    const bool has = k < prices.size();
    show(widgets[k], has);
    if (!has || !widgets[k]) continue;
    const std::optional<int> type = core::wholeIn<int>(numberField(prices[k], "cyType"));
    if (type)
      currencies->SetCurrency(*type, shop::ShopManager::goodsPrice(prices[k], numberField(goods, "amount")),
                              bound(*widgets[k], "ndIcon"), app::nodebits::boundText(*widgets[k], "lbVal"), nullptr);
  }
}

// Before the first push goods_ is empty, so every slot number is refused here.
void UICountryShop::tapBuy(int slot) {
  if (slot < 1 || slot > static_cast<int>(goods_.size())) return;
  app::MyApp& app = getApp();
  // Held by value, because a redraw replaces the vector this element comes from.
  const core::Value goods = goods_[static_cast<std::size_t>(slot) - 1];
  const core::Value goodsId = app::recordField(goods, "dataId");
  const int type = drop::GetRootDropType(numberField(goods, "dropType"));
  if (type == drop::DROP_TYPE::Item || type == drop::DROP_TYPE::HeroSoul) {
    shop::itemDialogBuy(*this, life_, goods, goodsId, [this](const std::string& e) { bought(e); });
    return;
  }
  const double amount = numberField(goods, "amount");
  auto costs = app.manager<cost::CostMgr>();
  auto currencies = app.manager<currency::CurrencyManager>();
  std::string priceText;
  // Every price must be affordable before the question is asked; the first one that falls short
  // ends the purchase. The parts are joined by commas, so prices of 100 and 20 read as 100 and its
  // currency name, a comma, then 20 and its name.
  for (const core::Value& entry : pricesOf(goods)) {
    const double price = shop::ShopManager::goodsPrice(entry, amount);
    const double currency = numberField(entry, "cyType");
    if (!costs->CheckCost(cost::CostType::Currency, currency, price, true).first) return;
    if (!priceText.empty()) priceText += ",";
    priceText += core::formatNumber(price) + currencies->GetCurrencyName(core::wholeOr<int>(currency, 0));
  }
  const std::string goodsName = app.manager<drop::DropManager>()->GetDropName(shop::goodsReward(goods)).value_or("");
  const core::Value fill[] = {core::Value(priceText), core::Value(goodsName)};
  const std::string text = core::toDisplayText(app::Localization::GetDesc(kAsk, core::Args(fill, 2)));
  // The callback uses the view through a bare this, so life_, the flag created with the view, is
  // passed along with it.
  shop::confirmShopBuy(*this, life_, text, goodsId, [this](const std::string& e) { bought(e); });
}

// An empty error string means success; any other text is shown as it came.
void UICountryShop::bought(const std::string& error) {
  if (error.empty())
    app::toasts().show(app::Localization::GetDescText(kBought), true);
  else
    app::toasts().show(error, false);
}

void UICountryShop::tapRefresh() {
  if (!refreshGold_) return;
  // The result needs no handling here: changed shop data reaches the tab through its own listener.
  shop::paidRefresh(getApp(), *this, m_shopTmplId, *refreshGold_, [](const std::string&) {});
}

void registerUICountryShop() {
  app::registerView<UICountryShop>(UICountryShop::kViewName);
  // The dot has its own tags, and they differ from the tab's: warjoiner renews the dot but does
  // not redraw the goods.
  app::Tab::setPageClass(UICountryShop::kViewName, {.IsHaveDot = [] { return UICountryShop::IsDot(); },
                                                    .ListenTag =
                                                        [] {
                                                          return std::vector<std::string>{"shop", "warjoiner"};
                                                        }});
}

}  // namespace war::country
