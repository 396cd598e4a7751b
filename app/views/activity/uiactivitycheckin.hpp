#pragma once
// The daily sign-in page ("activity.uiactivitycheckin", layout
// "ui/activity/activity_checkin"): the count of sign-ins and one cell per
// day of the sign table (UIActivityCheckInNode, 120 by 120), the taken days
// marked and the day open now highlighted. A touch opens the day's rewards
// in the reward list popup; on the open day it signs in first and opens the
// popup with the success title only once the server has agreed.

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityCheckInNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitycheckinnode";
  static inline const app::ViewClass<UIActivityCheckInNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_checkin_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityCheckInNode"; }
  // Draws day (from 1) of its row, n days signed.
  void onUpdate(const core::Value& row, double day, double n, bool signedToday);
  double day() const { return day_; }

 protected:
  void onCreate(core::Args) override;

 private:
  double day_ = 0;
};

class UIActivityCheckIn final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitycheckin";
  static constexpr float kCellSize = 120;
  static constexpr const char* kCountText = "已签到：{1}次";
  static inline const app::ViewClass<UIActivityCheckIn> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_checkin"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityCheckIn"; }

  void onUpdateSign();
  // What a touch on day d does.
  void touchDay(double d);
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args) override;

 private:
  void openRewards(double d, int mode);

  core::Ref<app::UtilTableView> list_;
};

void registerUIActivityCheckIn();

}  // namespace activity
