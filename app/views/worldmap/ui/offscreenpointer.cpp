/*
 * Works out where a pointer to a target sits on an outline and how its arrow turns, and fades it
 * in while the target is off the screen.
 */
#include "app/views/worldmap/ui/offscreenpointer.hpp"

#include <cmath>
#include <numbers>

#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"

namespace worldmap::pointer {

bool OnScreen(const Vector2f& p, double width, double height) {
  return p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height;
}

// A target straight below gives 0, one to the right -90 and one to the left 90.
double ArrowRotation(const Vector2f& centre, const Vector2f& target) {
  const Vector2f d = ShapeLib::line_direction({centre, target});
  // 0 - x, not -x: a target straight above turns 180, not -180.
  return std::atan2(0.0 - d.x, 0.0 - d.y) * 180 / std::numbers::pi;
}

std::optional<Vector2f> PlaceOnOutline(const Polygon& outline, const Vector2f& centre, const Vector2f& target) {
  if (outline.vertexs.size() < 2) return std::nullopt;
  return ShapeLib::polygon_intersect_line(outline, {centre, target});
}

// Can be called every frame, as the tags keep a running fade from being started again.
void FadePointer(engine::Node& pointer, bool targetOnScreen) {
  if (targetOnScreen) {
    if (pointer.isVisible() && !pointer.getActionByTag(kFadeOutTag)) {
      auto out = engine::Sequence::create({engine::FadeTo::create(kFadeSeconds, 0), engine::Hide::create()});
      out->setTag(kFadeOutTag);
      pointer.runAction(out);
    }
    return;
  }
  // The fade-out is stopped first, or the Hide at its end would still take away a pointer that is
  // needed again.
  pointer.stopActionByTag(kFadeOutTag);
  pointer.setVisible(true);
  if (pointer.getOpacity() < 255 && !pointer.getActionByTag(kFadeInTag)) {
    auto in = engine::FadeTo::create(kFadeSeconds, 255);
    in->setTag(kFadeInTag);
    pointer.runAction(in);
  }
}

}  // namespace worldmap::pointer
