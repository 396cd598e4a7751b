/*
 * Builds the layout named by its first argument, if there is one, and then binds the view's
 * components. A name that is not text raises an error before anything is built.
 */
#include "app/views/base/uiemptyview.hpp"

#include "app/controls/component/viewutil_binding.hpp"
#include "core/error.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace app {

void UIEmptyView::onCreate(core::Args args) {
  const core::Value& layout = core::arg(args, 0);
  if (!layout.isNil()) {
    if (!layout.isText()) core::raise("UIEmptyView: the layout name is not a text: " + core::toDisplayText(layout));
    createResourceNode(std::string(layout.asText()));
  }
  // Stays nil when no layout was given.
  csbName_ = layout;
  ViewUtil::BindComponent(*this);
}

void registerUIEmptyView() { registerView<UIEmptyView>(UIEmptyView::kViewName); }

}  // namespace app
