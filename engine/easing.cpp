/*
 * Maps the elapsed fraction of a move to the fraction covered. ease() builds its power curves from
 * powIn, reflecting it for the out and in-out forms, while the tween functions write theirs out
 * directly. Nothing here keeps state or clamps t, so a caller must hold t within 0..1.
 */
#include "engine/easing.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
float powIn(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
// The in curve turned half round: powOut(0.25, 2) is 1 - 0.75 * 0.75 = 0.4375.
float powOut(float t, int n) { return 1 - powIn(1 - t, n); }
float powInOut(float t, int n) {
  // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
  if (t < 0.5f) return 0.5f * powIn(2 * t, n);
  return 1 - 0.5f * powIn(2 - 2 * t, n);
}
constexpr double kHalfPi = std::numbers::pi / 2;
}  // namespace

float ease(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return powIn(t, 2);
    case Ease::QuadOut: return powOut(t, 2);
    case Ease::QuadInOut: return powInOut(t, 2);
    case Ease::CubicIn: return powIn(t, 3);
    case Ease::CubicOut: return powOut(t, 3);
    case Ease::CubicInOut: return powInOut(t, 3);
    case Ease::QuartIn: return powIn(t, 4);
    case Ease::QuartOut: return powOut(t, 4);
    case Ease::QuartInOut: return powInOut(t, 4);
    case Ease::QuintIn: return powIn(t, 5);
    case Ease::QuintOut: return powOut(t, 5);
    case Ease::QuintInOut: return powInOut(t, 5);
    case Ease::SineIn: return static_cast<float>(1 - std::cos(t * kHalfPi));
    case Ease::SineOut: return static_cast<float>(std::sin(t * kHalfPi));
    case Ease::SineInOut: return static_cast<float>(-0.5 * (std::cos(std::numbers::pi * t) - 1));
  }
  // Reached only by a value that is none of the enumerators; it moves linearly.
  return t;
}

// The partner of f is 1 - f(1 - t): QuadIn gives 0.0625 at 0.25, QuadOut 0.9375 at 0.75.
Ease mirrored(Ease e) {
  switch (e) {
    case Ease::QuadIn: return Ease::QuadOut;
    case Ease::QuadOut: return Ease::QuadIn;
    case Ease::CubicIn: return Ease::CubicOut;
    case Ease::CubicOut: return Ease::CubicIn;
    case Ease::QuartIn: return Ease::QuartOut;
    case Ease::QuartOut: return Ease::QuartIn;
    case Ease::QuintIn: return Ease::QuintOut;
    case Ease::QuintOut: return Ease::QuintIn;
    case Ease::SineIn: return Ease::SineOut;
    case Ease::SineOut: return Ease::SineIn;
    default: return e;  // linear and the in-out curves are symmetric
  }
}

namespace tween {
float quadEaseIn(float t) { return t * t; }
float quadEaseOut(float t) { return t * (2 - t); }
float quadEaseInOut(float t) {
  float u = 2 * t;
  if (u < 1) return 0.5f * u * u;
  float v = u - 1;
  // At t = 0.75, v is 0.5 and the result 0.875, as QuadInOut gives.
  return -0.5f * (v * (v - 2) - 1);
}
float quartEaseOut(float t) {
  float v = t - 1;
  return 1 - v * v * v * v;
}
float quintEaseOut(float t) {
  float v = t - 1;
  // v runs from -1 to 0 and an odd power keeps its sign, hence the plus where the quartic
  // subtracts.
  return v * v * v * v * v + 1;
}
}  // namespace tween

}  // namespace engine
