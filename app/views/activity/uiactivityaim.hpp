#pragma once
// The seven-day aims page ("activity.uiactivityaim", layout
// "ui/activity/activity_aim"): a count-down to the end of the running day
// and one row per quest record of that day's quests, by template id.
//
// UIActivityAimNode ("activity.uiactivityaimnode", 655 by 66) draws one
// quest: its name, progress, currency and item rewards, and the take
// button, which claims the reward with Task_Complete and flies the shown
// rewards in once the server has answered.

#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

// A quest's state by its progress c (the record's value, or the target
// when it is -1), its target and its waiting reward.
struct AimProgress {
  double c = 0;
  double target = 0;
  bool complete = false;
  bool taken = false;  // complete with no reward waiting
};
AimProgress aimProgress(double value, double target, double completeTmplId);

class UIActivityAimNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivityaimnode";
  static constexpr float kRewardGap = 15;
  static inline const app::ViewClass<UIActivityAimNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_aim_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityAimNode"; }

  // Draws the merged record-over-template row.
  void onUpdate(const core::Value& info);
  // The take button's tap.
  void take();
  const core::Value& info() const { return info_; }
  const std::vector<FlyDrop>& flyList() const { return fly_; }

 protected:
  void onCreate(core::Args) override;

 private:
  core::Value info_;
  std::vector<FlyDrop> fly_;
  std::vector<core::Ref<engine::Node>> displays_;
};

class UIActivityAim final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivityaim";
  static constexpr float kRowWidth = 655;
  static constexpr float kRowHeight = 66;
  static inline const app::ViewClass<UIActivityAim> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_aim"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityAim"; }

  void onUpdateAim();
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<app::UtilTableView> list_;
};

void registerUIActivityAim();

}  // namespace activity
