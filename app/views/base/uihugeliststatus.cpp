/*
 * Shows one of two texts in a list's status cell and centres it; the list passes in the cell size
 * and its state through onUpdate.
 */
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
  // Only the visible text is moved, so each change of state needs another onUpdate.
  if (shown) shown->setPosition(width / 2, height / 2);
}

void registerUIHugeListStatus() { registerView<UIHugeListStatus>(UIHugeListStatus::kViewName); }

}  // namespace app
