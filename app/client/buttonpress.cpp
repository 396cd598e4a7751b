#include "app/client/buttonpress.hpp"

#include "app/controls/component/viewutil_binding.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"

namespace client {

void ButtonPress::frame(engine::Node* running) {
  if (done_ || !running) return;
  engine::ui::Button* button = find(*running);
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

engine::ui::Button* ButtonPress::find(engine::Node& node) {
  if (!node.isVisible()) return nullptr;
  if (auto* b = dynamic_cast<engine::ui::Button*>(&node); b && b->isEnabled() && named(node)) return b;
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
