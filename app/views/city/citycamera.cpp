/*
 * Stateless arithmetic on points in background units and root positions in screen units, where
 * screen = root + point * zoom on each axis.
 */
#include "app/views/city/citycamera.hpp"

#include <algorithm>
#include <cmath>

namespace city::camera {

engine::Vec2 Centred(engine::Vec2 p, float zoom, engine::Size screen) {
  return {screen.width / 2 - p.x * zoom, screen.height / 2 - p.y * zoom};
}

engine::Vec2 Target(engine::Vec2 p, float zoom, engine::Size screen) {
  const engine::Vec2 c = Centred(p, zoom, screen);
  // The root stays between screen - background * zoom and 0. On a screen 1000 wide at zoom 1, x =
  // 100 gives 400, stopped at 0, and x = 3600 gives -3100, stopped at -2690.
  return {std::max(screen.width - kBgWidth * zoom, std::min(0.0f, c.x)),
          std::max(screen.height - kBgHeight * zoom, std::min(0.0f, c.y))};
}

float MinZoom(engine::Size screen) { return std::max(screen.width / kBgWidth, screen.height / kBgHeight); }

float GlideSeconds(engine::Vec2 from, engine::Vec2 to) {
  return std::hypot(to.x - from.x, to.y - from.y) / kGlideSpeed;
}

bool AtTarget(engine::Vec2 pos, float zoom, engine::Vec2 target, float targetZoom) {
  return std::hypot(target.x - pos.x, target.y - pos.y) < 0.01f && std::fabs(zoom - targetZoom) < 0.0001f;
}

float FocusZoom(float zoom) { return zoom < kFocusMinZoom ? kFocusZoom : zoom; }

float OverlayScale(float zoom) { return std::sqrt(zoom * kOverlayFactor); }

engine::Vec2 SurfacePosition(engine::Vec2 root, float zoom) {
  return {root.x + kBgWidth / 2 * zoom, root.y + kBgHeight / 2 * zoom};
}

engine::Vec2 CloudPosition(engine::Vec2 root, float zoom) {
  // Only the root's offset is stretched: 4318.7 / 3690 is about 1.17, so a root moved by 100 moves
  // the clouds by about 117 across.
  return {root.x * kCloudWidth / kBgWidth + kBgWidth / 2 * zoom,
          root.y * kCloudHeight / kBgHeight + kBgHeight / 2 * zoom};
}

}  // namespace city::camera
