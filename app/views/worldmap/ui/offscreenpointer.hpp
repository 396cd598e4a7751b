#pragma once
// The off-screen pointer's geometry: whether a target in screen points is
// on screen (edges included), where the line from the screen's centre to it
// leaves the outline of the route markers, and the arrow's turn (0 for a
// target straight below, 180 above, -90 right, 90 left; the art points down).

#include <optional>

#include "app/models/worldmap/navmesh/shapelib.hpp"
#include "engine/node.hpp"

namespace worldmap::pointer {

inline constexpr float kUpdateSeconds = 0.3f;
inline constexpr float kFadeSeconds = 0.3f;
inline constexpr int kFadeOutTag = 1, kFadeInTag = 2;

bool OnScreen(const Vector2f& p, double width, double height);
double ArrowRotation(const Vector2f& centre, const Vector2f& target);
std::optional<Vector2f> PlaceOnOutline(const Polygon& outline, const Vector2f& centre, const Vector2f& target);
// The pointer faded out and hidden while its target is on screen, else
// shown and faded in; a fade already under way goes on.
void FadePointer(engine::Node& pointer, bool targetOnScreen);

}  // namespace worldmap::pointer
