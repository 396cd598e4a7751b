#include "app/views/base/uihugeliststatus.hpp"

#include "app/controls/component/viewutil_binding.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace app {

void UIHugeListStatus::onCreate(core::Args) { ViewUtil::BindComponent(*this); }

void UIHugeListStatus::onUpdate(float width, float height, bool complete) {
  engine::Node* load = ViewUtil::BoundNode(*this, "loadDesc");
  engine::Node* empty = ViewUtil::BoundNode(*this, "emptyDesc");
  engine::Node* shown = complete ? empty : load;
  if (load) load->setVisible(!complete);
  if (empty) empty->setVisible(complete);
  if (shown) shown->setPosition(width / 2, height / 2);
}

core::Value UIHugeListStatus::call(std::string_view method, core::Args args) {
  if (method == "onUpdate") {
    onUpdate(static_cast<float>(core::arg(args, 0).numberOr(0)), static_cast<float>(core::arg(args, 1).numberOr(0)),
             core::arg(args, 2).truthy());
    return {};
  }
  return ViewBase::call(method, args);
}

void registerUIHugeListStatus() { registerView<UIHugeListStatus>(UIHugeListStatus::kViewName); }

}  // namespace app
