#pragma once
// Touches as a player's finger makes them, through the event dispatcher.

#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace testsupport {

// The middle of what the node draws (its cascade box), in world space.
inline engine::Vec2 middleOf(const engine::Node& n) {
  const engine::Rect b = n.getCascadeBoundingBox();
  return {b.minX() + b.size.width / 2, b.minY() + b.size.height / 2};
}

// A touch down and up at the node's middle.
inline void tapMiddle(const engine::Node& n) { engine::Director::instance().eventDispatcher().tap(middleOf(n)); }

}  // namespace testsupport
