#pragma once
// Tab 7 of the season window ("liveness.uimapactiveinfo"): the war
// activities of the liveness table, one row ("liveness.uilivenessactivity")
// each, with its time, rewards, info button and whether it runs now. Its
// dot (no window needed): any war activity bit is set.

#include <array>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace liveness {

// The season runs: a "wartime" record whose seasonTime is at least its startTime.
bool seasonRuns(const core::Ref<core::HostObject>& wartime);
// Whether an activity kind runs under the war activity bits (the patrol always).
bool activityRuns(double acType, double bits);

class UILivenessActivity final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "liveness.uilivenessactivity";
  static constexpr int ACT_TYPE_MONSTER = 1, ACT_TYPE_Holy = 2, ACT_TYPE_XunLuoJun = 3, ACT_TYPE_CampaignFight = 4;
  static inline const app::ViewClass<UILivenessActivity> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_active_activity"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UILivenessActivity"; }

  // Fills the row from an entry of the activity table.
  void onUpdate(const core::Value& entry);
  // What a tap on the info button does now.
  void tapInfo();

  CORE_BOUND_MEMBERS(UILivenessActivity, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value info_;
};

class UIMapActiveInfo final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "liveness.uimapactiveinfo";
  static constexpr float kCellWidth = 710;
  static constexpr float kCellHeight = 150;
  static inline const app::ViewClass<UIMapActiveInfo> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/map_active_info"}};

  static bool IsHaveDot();

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMapActiveInfo"; }

  // Reloads the list from the liveness manager, back at its top.
  void onUpdate();
  app::UtilTableView* list() const { return list_.get(); }
  int reloads() const { return reloads_; }

  CORE_BOUND_MEMBERS(UIMapActiveInfo, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::UtilTableView> list_;
  int reloads_ = 0;
};

void registerActivityViews();

}  // namespace liveness
