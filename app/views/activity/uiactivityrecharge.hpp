#pragma once
// The recharge reward page ("activity.uiactivityrecharge", layout
// "ui/activity/activity_recharge") of one running recharge activity: its
// window and one row per reward tier (UIActivityRechargeNode,
// "activity.uiactivityrechargenode", 728 by 108) with the tier's title,
// rewards, progress and the button that takes the tier or leads to the
// top-up store. Redrawn on every change of "player" and "recharge".
//
// Creation arguments: the "recharge" record's dataId.

#include <string>

#include "app/controls/component/tableviewutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityRechargeNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivityrechargenode";
  static constexpr int kSlots = 4;
  static constexpr float kTitleWidth = 200;
  static inline const app::ViewClass<UIActivityRechargeNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_recharge_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityRechargeNode"; }

  // Cell data: {rechargeTmpl = tier, reDataId = record id}.
  void onUpdate(const core::Value& cell);
  void take();
  void goToStore();
  const core::Value& cellData() const { return cell_; }

 protected:
  void onCreate(core::Args) override;

 private:
  core::Value cell_;
  std::string expTemplate_;
};

class UIActivityRecharge final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivityrecharge";
  static constexpr float kRowWidth = 728;
  static constexpr float kRowHeight = 108;
  static inline const app::ViewClass<UIActivityRecharge> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_recharge"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityRecharge"; }

  void onUpdateRecharge();
  double reDataId() const { return reDataId_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  double reDataId_ = 0;
  core::Ref<app::UtilTableView> list_;
};

void registerUIActivityRecharge();

}  // namespace activity
