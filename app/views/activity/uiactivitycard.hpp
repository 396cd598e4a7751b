#pragma once
// The month card page ("activity.uiactivitycard", layout
// "ui/activity/activity_card"): card panel i shows month card template i
// (by ascending id; a panel without one is hidden and has no handlers)
// with its buy button, or while the card is active its daily take, greyed
// once today's take is made. Redrawn on every change of "paydailyreward".

#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityCard final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitycard";
  static inline const app::ViewClass<UIActivityCard> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_card"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityCard"; }

  void onUpdate();
  void buy(int card);
  void take(int card);

 protected:
  void onCreate(core::Args) override;
};

void registerUIActivityCard();

}  // namespace activity
