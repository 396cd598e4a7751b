#pragma once
// The older liveness hub ("liveness.uiliveness"; parent, tab index): the
// chests, the war activities and the force bonus as three tabs; and the
// force-bonus page ("liveness.uilivenessforcebonus"): the reward the
// country's force earns at the bonus hours, its take, the count-down to the
// next hour and every force tier. Nothing opens the hub.

#include <array>
#include <optional>

#include "app/controls/component/tab.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace liveness {

class UILivenessForceBonus final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "liveness.uilivenessforcebonus";
  static constexpr const char* kCellLayout = "ui/campaign_battle/map_active_power_node";
  static constexpr float kCellHeight = 63;
  static inline const app::ViewClass<UILivenessForceBonus> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_active_power"}};

  static bool IsHaveDot();

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UILivenessForceBonus"; }

  void onUpdate();
  void tapTake();
  // The tier on show for taking, the current tier (nil when none).
  const core::Value& onShow() const { return onShow_; }
  const core::Value& current() const { return current_; }
  app::UtilTableView* list() const { return list_.get(); }
  int draws() const { return draws_; }

  CORE_BOUND_MEMBERS(UILivenessForceBonus, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void fillCell(engine::Node& cell, const core::Value& tier);

  core::Value onShow_, current_;
  double forceNow_ = 0;
  core::Ref<app::UtilTableView> list_;
  int draws_ = 0;
};

class UILiveness final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "liveness.uiliveness";
  static constexpr float kTitleLift = 5;
  static inline const std::array<const char*, 3> TabViewName{"liveness.uilivenessbonus", "liveness.uimapactiveinfo",
                                                             UILivenessForceBonus::kViewName};
  static inline const app::ViewClass<UILiveness> kViewClass{{.RESOURCE_FILENAME = "ui/campaign_battle/map_active"}};

  static bool IsHaveDot();

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UILiveness"; }
  engine::Node* page() const { return page_.get(); }
  int selected() const { return tab_ ? tab_->GetIdx() : 0; }
  void select(int tab);

 protected:
  void onCreate(core::Args args) override;

 private:
  void refreshDot(int tab);

  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> page_;
};

void registerHubViews();

}  // namespace liveness
