#pragma once
// The two shop purchase dialogs. Both show what a shop item sells (an item
// or a hero's soul stones) and what it costs, one row per price entry, in
// red where the player cannot pay; OK tests every price with the cost
// module, whose shortage message leaves the dialog open, and only then
// closes and calls back. Neither sends anything: the caller does.
//
//   UIAlertItemBuy ("base.view.uialertitembuy", "ui/base/alert_confirm_purchase"):
//     one purchase. Arguments: parent, shop item, OK callback ().
//   UIAlertItemBuyBarrack ("base.view.uialertitembuybarrack",
//     "ui/base/alert_confirm_barrack"): an amount from 1 to the purchases
//     left (limit - bought, or 99 without a limit), priced as the sum of
//     the growing prices. Arguments: parent, shop item merged with its
//     template, OK callback (amount).
//
// A sold-out item (nothing left to buy) keeps its slider at 1, as the
// slider never goes lower, but its OK buys nothing.

#include <memory>
#include <vector>

#include "app/controls/component/uisliderbar.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "core/bound.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/widget.hpp"

namespace app {

class ShopItemDialog : public PurchaseDialog {
 public:
  static constexpr int kPriceRows = 2;
  static constexpr const char* kHeroSoulDesc = "收集足够的魂石可以在【英雄】界面【英雄谱】中合成该英雄";

  using PurchaseDialog::PurchaseDialog;

  const core::Value& shopItem() const { return shopItem_; }
  const core::Value& shopTmpl() const { return tmpl_; }
  const std::vector<PriceEntry>& prices() const { return prices_; }
  double bought() const { return numberField(shopItem_, "amount"); }

 protected:
  // Reads the shop item and its template and fills icon, name, quality
  // frame and description.
  void showShopItem(const core::Value& shopItem);
  // Row k (from 1) of ndCost and its two nodes.
  engine::Node* priceRow(int k);
  engine::Node* rowIcon(int k);
  engine::ui::Text* rowValue(int k);
  // Shows the price of purchases 1 to n in each row with an entry (red
  // when unaffordable), hides the others, centres the visible ones.
  void showPrices(int n);
  // Every price of purchases 1 to n passes the cost module (its shortage
  // message shown at the first that does not).
  bool canPay(int n);

 private:
  core::Value shopItem_;
  core::Value tmpl_;
  std::vector<PriceEntry> prices_;
};

class UIAlertItemBuy final : public ShopItemDialog {
 public:
  static constexpr const char* kViewName = "base.view.uialertitembuy";
  static inline const ViewClass<UIAlertItemBuy> kViewClass{{.RESOURCE_FILENAME = "ui/base/alert_confirm_purchase"}};

  UIAlertItemBuy(MyApp& app, std::string name, core::Args args) : ShopItemDialog(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIAlertItemBuy"; }

  void onSure();
  // onSure().
  CORE_BOUND_MEMBERS(UIAlertItemBuy, PurchaseDialog)

 protected:
  void onCreate(core::Args args) override;

 private:
  std::function<void()> onOk_;
};

class UIAlertItemBuyBarrack final : public ShopItemDialog {
 public:
  static constexpr const char* kViewName = "base.view.uialertitembuybarrack";
  static constexpr int kNoLimitMax = 99;
  static inline const ViewClass<UIAlertItemBuyBarrack> kViewClass{
      {.RESOURCE_FILENAME = "ui/base/alert_confirm_barrack"}};

  UIAlertItemBuyBarrack(MyApp& app, std::string name, core::Args args) : ShopItemDialog(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIAlertItemBuyBarrack"; }

  // True when the chosen amount has reached the maximum.
  bool isMax() const { return buyAmount >= maxAmount; }
  // How many purchases every currency can pay, at most the maximum.
  int affordableMax();
  void onAmountChange(int n);
  void onMax();
  void onSure();
  UISliderBar* slider() const { return slider_.get(); }

  // "buyAmount", "maxAmount", isMax(), affordableMax(), onSure().
  CORE_BOUND_MEMBERS(UIAlertItemBuyBarrack, PurchaseDialog)

  int buyAmount = 0;
  int maxAmount = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  std::function<void(int)> onOk_;
  std::vector<engine::ui::Color4B> rowColours_;
  std::unique_ptr<UISliderBar> slider_;
};

}  // namespace app
