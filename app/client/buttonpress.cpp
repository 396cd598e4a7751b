#include "app/client/buttonpress.hpp"

#include "app/controls/component/viewutil_binding.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace client {

void ButtonPress::frame(engine::Node* running) {
  if (done_ || !running) return;
  // A transition's doors take every touch until they are open.
  engine::ui::Widget* button = app::TransitionUtil::current() ? nullptr : find(*running);
  if (!button) {
    ready_ = 0;
    return;
  }
  if (++ready_ < kPressAfterFrames) return;
  const engine::Size size = button->getContentSize();
  const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
  core::printInfo("client: pressing %s", name_.c_str());
  done_ = true;
  engine::Director::instance().eventDispatcher().tap(centre);
}

engine::ui::Widget* ButtonPress::find(engine::Node& node) {
  if (!node.isVisible()) return nullptr;
  // A layout that takes taps is pressed as a button is.
  if (auto* w = dynamic_cast<engine::ui::Widget*>(&node); w && w->isEnabled() && w->isTouchEnabled() && named(node))
    return w;
  for (const auto& child : node.getChildren())
    if (auto* found = find(*child)) return found;
  return nullptr;
}

bool ButtonPress::named(const engine::Node& node) const {
  if (node.getName() == name_) return true;
  const auto bound = app::ViewUtil::BindName(node);
  return bound && *bound == name_;
}

}  // namespace client
