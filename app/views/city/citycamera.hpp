#pragma once
// The city camera's arithmetic: where the background root goes so that a
// background point sits at the screen centre without showing past an edge,
// how long a glide takes, and the zoom a focus on a building settles at.

#include "engine/geometry.hpp"

namespace city::camera {

inline constexpr float kBgWidth = 3690;
inline constexpr float kBgHeight = 2694;
// Screen units per second of a glide.
inline constexpr float kGlideSpeed = 1200;
// A focus below this zoom raises it to kFocusZoom; at or above it keeps it.
inline constexpr float kFocusMinZoom = 0.66f;
inline constexpr float kFocusZoom = 0.7f;
// The first visit starts at this multiple of the smallest zoom, on this point.
inline constexpr float kEntryZoomFactor = 1.5f;
inline constexpr float kEntryZoom = 0.7f;
inline const engine::Vec2 kEntryPoint{1170, 967};
// The overlays are drawn at sqrt(zoom * kOverlayFactor).
inline constexpr float kOverlayFactor = 1.666f;
// The cloud layer spans more than the ground, so it slides further than the
// ground for the same drag (a parallax).
inline constexpr float kCloudWidth = 4318.7f;
inline constexpr float kCloudHeight = 3321.31f;

// The root position that puts p at the centre of a screen of this size at
// zoom z, stopped by the background's edges.
engine::Vec2 Target(engine::Vec2 p, float zoom, engine::Size screen);
// The same without the edges (the first visit's starting place).
engine::Vec2 Centred(engine::Vec2 p, float zoom, engine::Size screen);
// The smallest zoom at which the background still covers the screen.
float MinZoom(engine::Size screen);
// Seconds a glide from one root position to another takes.
float GlideSeconds(engine::Vec2 from, engine::Vec2 to);
// Whether the root already stands at the target (no glide needed).
bool AtTarget(engine::Vec2 pos, float zoom, engine::Vec2 target, float targetZoom);
float FocusZoom(float zoom);
float OverlayScale(float zoom);
// Where the surface and the cloud layer stand for a root at this position
// and zoom (both are drawn at the root's zoom).
engine::Vec2 SurfacePosition(engine::Vec2 root, float zoom);
engine::Vec2 CloudPosition(engine::Vec2 root, float zoom);

}  // namespace city::camera
