#pragma once
// Easing curves: each maps the elapsed fraction t (0..1) of a move to the
// fraction of the way covered, 0 at t = 0 and 1 at t = 1.

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  SineIn,
  SineOut,
  SineInOut,
};

float ease(Ease e, float t);
// The curve that plays this one backwards in time: in <-> out.
Ease mirrored(Ease e);

// The map cameras' and scroll views' formulas, under their own names.
namespace tween {
float quadEaseIn(float t);
float quadEaseOut(float t);
float quadEaseInOut(float t);
float quartEaseOut(float t);
float quintEaseOut(float t);
}  // namespace tween

}  // namespace engine
