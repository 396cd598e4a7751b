#pragma once
// The level-up offer popup ("activity.uiactivitypopview", layout
// "ui/activity/activity_pay"): the month card (type 1) or the growth plan
// (any other type) over its parent; its go-to button opens the event window
// on that page and closes the popup. When it goes it tells the tutorial
// engine, whose guide view it may be; the engine never removes it
// (ForceClose false).
//
// Creation arguments: parent node; offer type.

#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityPayView final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitypopview";
  static constexpr bool ForceClose = false;
  static inline const app::ViewClass<UIActivityPayView> kViewClass{{.RESOURCE_FILENAME = "ui/activity/activity_pay"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityPayView"; }

  double type() const { return type_; }
  void close();
  void goTo();

  CORE_BOUND_MEMBERS(UIActivityPayView, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  double type_ = 0;
};

void registerUIActivityPayView();

}  // namespace activity
