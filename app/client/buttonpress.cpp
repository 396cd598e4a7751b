#include "app/client/buttonpress.hpp"

#include <cstdlib>
#include <optional>

#include "app/controls/component/viewutil_binding.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace client {

ButtonPress::ButtonPress(std::string name) : text_(name), name_(std::move(name)) {
  const std::size_t colon = name_.rfind(':');
  if (colon == std::string::npos) return;
  const std::string count = name_.substr(colon + 1);
  // Anything but a count after the colon is part of the name.
  if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) return;
  const std::optional<int> n = core::wholeIn<int>(std::strtod(count.c_str(), nullptr), {1, 1000});
  if (!n) return;
  index_ = *n;
  name_.resize(colon);
}

void ButtonPress::frame(engine::Node* running) {
  if (done_ || !running) return;
  // A transition's doors take every touch until they are open.
  int skip = index_ - 1;
  engine::ui::Widget* button = app::TransitionUtil::current() ? nullptr : find(*running, skip);
  if (!button) {
    ready_ = 0;
    return;
  }
  if (++ready_ < kPressAfterFrames) return;
  const engine::Size size = button->getContentSize();
  const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
  core::printInfo("client: pressing %s", text_.c_str());
  done_ = true;
  engine::Director::instance().eventDispatcher().tap(centre);
}

engine::ui::Widget* ButtonPress::find(engine::Node& node, int& skip) {
  if (!node.isVisible()) return nullptr;
  // A layout that takes taps is pressed as a button is.
  if (auto* w = dynamic_cast<engine::ui::Widget*>(&node); w && w->isEnabled() && w->isTouchEnabled() && named(node))
    if (skip-- == 0) return w;
  for (const auto& child : node.getChildren())
    if (auto* found = find(*child, skip)) return found;
  return nullptr;
}

bool ButtonPress::named(const engine::Node& node) const {
  if (node.getName() == name_) return true;
  const auto bound = app::ViewUtil::BindName(node);
  return bound && *bound == name_;
}

}  // namespace client
