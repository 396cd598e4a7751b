#pragma once
// The bars' taps: a control takes its touch and swallows it, so a tap
// never reaches the map beneath, and runs fn when the touch ends on it.

#include <functional>

#include "engine/ui/widget.hpp"

namespace city::hud {

inline void onTap(engine::Node* n, std::function<void()> fn) {
  auto* w = dynamic_cast<engine::ui::Widget*>(n);
  if (!w) return;
  w->setTouchEnabled(true);
  w->setSwallowTouches(true);
  w->addTouchEventListener([fn = std::move(fn)](engine::ui::Widget*, engine::ui::TouchEventType type) {
    if (type == engine::ui::TouchEventType::Ended) fn();
  });
}

}  // namespace city::hud
