#pragma once
// The status cell of a paged list ("base.view.uihugeliststatus"): the
// loading text while more pages exist, the nothing-more text once the list
// is complete, in the middle of the cell.

#include <string_view>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

class UIHugeListStatus final : public ViewBase {
 public:
  static constexpr const char* kViewName = "base.view.uihugeliststatus";
  static inline const ViewClass<UIHugeListStatus> kViewClass{{.RESOURCE_FILENAME = "ui/base/hugelist_status"}};

  UIHugeListStatus(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIHugeListStatus"; }

  void onUpdate(float width, float height, bool complete);

  // onUpdate(width, height, complete), then the view's own methods.
  CORE_BOUND_MEMBERS(UIHugeListStatus, ViewBase)

 protected:
  void onCreate(core::Args args) override;
};

// Registers the view under "base.view.uihugeliststatus".
void registerUIHugeListStatus();

}  // namespace app
