#pragma once
// The daily sale page ("activity.uiactivitysales", layout
// "ui/activity/activity_sales"): today's next pack of the player's world
// level with its list and sale price, its discount and the count-down to
// the next server day; sold out after the last pack. A purchase checks
// the price first; its rewards fly in once the server agrees.
//
// UIActivitySalesNode ("activity.uiactivitysalesnode", 105 by 110) draws
// one reward; the first payment page uses it too.

#include <optional>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivitySalesNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitysalesnode";
  static inline const app::ViewClass<UIActivitySalesNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_sales_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivitySalesNode"; }
  void onUpdate(const core::Value& drop);
  // Loops the animation on nodeskeleton when the skeleton exists, else
  // clears it.
  void Show(const std::string& animation, const std::string& skeleton);

 protected:
  void onCreate(core::Args) override;
};

class UIActivitySales final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitysales";
  static constexpr float kCellWidth = 105;
  static constexpr float kCellHeight = 110;
  static inline const app::ViewClass<UIActivitySales> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_sales"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivitySales"; }

  void onUpdateDailysell();
  void buy();
  const core::Value& rewardtmpl() const { return rewardtmpl_; }
  const std::vector<FlyDrop>& itemViewAry() const { return items_; }

 protected:
  void onCreate(core::Args) override;

 private:
  core::Value rewardtmpl_;
  std::vector<FlyDrop> items_;
  core::Ref<app::UtilTableView> list_;
};

void registerUIActivitySales();

}  // namespace activity
