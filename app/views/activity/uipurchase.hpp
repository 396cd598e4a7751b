#pragma once
// The top-up store ("activity.uipurchase", layout "ui/purchase/purchase_card"):
// a popup over its parent listing the packs of the payment table (no month
// card, no growth plan) with their prices in the channel's currency and
// their badges, the premium-currency balance, and a float "充值成功" each
// time the paid total rises while it is open. A tapped pack goes to the
// events manager's purchase flow; the store stays open.
//
// UIPurchaseNode ("activity.uipurchasenode", "ui/purchase/purchase_node_card")
// is one cell: variant panel 1, or 2 for a pack with a second amount.
//
// Creation arguments: parent node; payment type (1 when none; kept only).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIPurchaseNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uipurchasenode";
  static inline const app::ViewClass<UIPurchaseNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/purchase/purchase_node_card"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPurchaseNode"; }

  // Draws the template into the cell.
  void onUpdate(const core::Value& tmpl);
  const core::Value& payTmpl() const { return payTmpl_; }
  // The panel drawn: 1 plain, 2 with the second amount.
  int variant() const { return variant_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value payTmpl_;
  int variant_ = 1;
  std::vector<std::pair<engine::ui::Text*, std::string>> layoutTexts_;
};

class UIPurchase final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uipurchase";
  static constexpr float kCellSize = 250;
  static constexpr const char* kPaidText = "充值成功";
  static inline const app::ViewClass<UIPurchase> kViewClass{{.RESOURCE_FILENAME = "ui/purchase/purchase_card"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIPurchase"; }

  // Balance, the float on a rise of the paid total, and the list.
  void onUpdatePayment();

  int type() const { return type_; }
  std::optional<double> payment() const { return payment_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void showBalanceHint();

  engine::Node* parent_ = nullptr;
  int type_ = 1;
  std::optional<double> payment_;
  core::Ref<app::UtilTableView> list_;
};

void registerUIPurchase();

}  // namespace activity
