#pragma once
// The growth plan page ("activity.uiactivitygrowup", layout
// "ui/activity/activity_growup"): the plan's buy button with its price and
// one panel per tier (panelcomp i for tier i) whose take button pays the
// tier once the player's level reaches it. Without a growth plan template
// the page stays inert. Redrawn on every change of "paygrowplan".

#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityGrowup final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitygrowup";
  static inline const app::ViewClass<UIActivityGrowup> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_growup"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityGrowup"; }

  void onUpdate();
  void buy();
  void take(int tier);
  bool inert() const { return inert_; }

 protected:
  void onCreate(core::Args) override;

 private:
  bool inert_ = false;
};

void registerUIActivityGrowup();

}  // namespace activity
