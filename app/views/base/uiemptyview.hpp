#pragma once
// The generic layout view ("base.view.uiemptyview"): no layout of its own
// class; it builds and binds whichever layout it is created with. List
// cells, reward cells, small panels and animated layout pieces use it.
//
//   auto cell = app.createView("base.view.uiemptyview", args("ui/base/base_drop"));

#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

class UIEmptyView final : public ViewBase {
 public:
  static constexpr const char* kViewName = "base.view.uiemptyview";

  UIEmptyView(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIEmptyView"; }

  // The layout name the view was created with; nothing when none was given.
  const core::Value& csbName() const { return csbName_; }

  // "csbName", then the view's own members and bound fields.
  CORE_BOUND_MEMBERS(UIEmptyView, ViewBase)

 protected:
  // args: the layout name (optional).
  void onCreate(core::Args args) override;

 private:
  core::Value csbName_;
};

// Registers the view under "base.view.uiemptyview".
void registerUIEmptyView();

}  // namespace app
