#pragma once
// The pre-recharge rebate page ("activity.uiactivitynotice", layout
// "ui/activity/activity_notice"): the sums of the unclaimed rebate rows
// (month card days, growth plans, premium currency) in a centred row of
// slots, taken all at once by one request; a rule popup explains it
// (UIActivityNoticeRule, "activity.uiactivitynoticerule"). The sums are
// read when the page opens; it listens to nothing. Its class tests tell
// the event window and the city bar whether to list the tab and light a
// dot.

#include "app/models/activity/rechargerules.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityNotice final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitynotice";
  static constexpr int kSlots = 3;
  static inline const app::ViewClass<UIActivityNotice> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_notice"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityNotice"; }

  // The running app's sums; none present without an app.
  static RebateSums getPaymentDrop();
  static bool IsShowing();
  static bool IsHaveDot() { return IsShowing(); }

  void claim();
  void openRule();

 protected:
  void onCreate(core::Args) override;
};

class UIActivityNoticeRule final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitynoticerule";
  static inline const app::ViewClass<UIActivityNoticeRule> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_notice_rule"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityNoticeRule"; }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
};

void registerUIActivityNotice();

}  // namespace activity
