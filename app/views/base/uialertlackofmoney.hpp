#pragma once
// The shortage dialog ("base.view.uialertlackofmoney",
// "ui/base/alert_lackofmoney") for currencies 1 to 6: the cost module opens
// it when a payment falls short. Diamonds offer the top-up store; the other
// five tell where to obtain them. Arguments: parent, currency type.

#include "app/views/base/purchasedialog.hpp"

namespace app {

class UIAlertLackOfMoney final : public PurchaseDialog {
 public:
  static constexpr const char* kViewName = "base.view.uialertlackofmoney";
  static constexpr const char* kStoreView = "activity.uipurchase";
  static inline const ViewClass<UIAlertLackOfMoney> kViewClass{{.RESOURCE_FILENAME = "ui/base/alert_lackofmoney"}};

  UIAlertLackOfMoney(MyApp& app, std::string name, core::Args args) : PurchaseDialog(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIAlertLackOfMoney"; }
  int currencyType() const { return type_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  int type_ = 0;
};

}  // namespace app
