#pragma once
// The two plain spending dialogs.
//
//   UIAlertBuy ("base.view.uialertbuy", "ui/base/alert_instant"): a text and
//     one currency price. Arguments: parent, text (shown as given), currency
//     type, amount, OK callback (). The price is not coloured: callers test
//     it before they open the dialog.
//   UIAlertCurrencyBuy ("base.view.uialertdropbuy", "ui/base/alert_instant_buy"):
//     a row of rewards for a row of costs, with the times bought when given.
//     Arguments: parent, reward list, cost list, times bought or none, OK
//     callback (). The rows are the layout's "dropListH" and "costListH"
//     nodes, filled through their autoUpdate.

#include <functional>

#include "app/views/base/purchasedialog.hpp"

namespace app {

class UIAlertBuy final : public PurchaseDialog {
 public:
  static constexpr const char* kViewName = "base.view.uialertbuy";
  static inline const ViewClass<UIAlertBuy> kViewClass{{.RESOURCE_FILENAME = "ui/base/alert_instant"}};

  UIAlertBuy(MyApp& app, std::string name, core::Args args) : PurchaseDialog(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIAlertBuy"; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::function<void()> onOk_;
};

class UIAlertCurrencyBuy final : public PurchaseDialog {
 public:
  static constexpr const char* kViewName = "base.view.uialertdropbuy";
  static inline const ViewClass<UIAlertCurrencyBuy> kViewClass{{.RESOURCE_FILENAME = "ui/base/alert_instant_buy"}};

  UIAlertCurrencyBuy(MyApp& app, std::string name, core::Args args) : PurchaseDialog(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIAlertCurrencyBuy"; }

 protected:
  void onCreate(core::Args args) override;

 private:
  // Calls the row's autoUpdate with the list.
  void fillRow(std::string_view name, const core::Value& list);
  void showBuyTime(double times);
  std::function<void()> onOk_;
};

}  // namespace app
