/*
 * Converts between a map point at the screen centre and the map node's position, and works out
 * clamps, edge overshoots and softened scales from them. All functions are pure arithmetic on
 * their arguments, except that FixPos changes the view port passed in. Scales and extents used as
 * divisors must not be zero.
 */
#include "app/controls/component/mapcamera.hpp"

#include <algorithm>
#include <cmath>

namespace app::mapcamera {

ScreenPoint NodePosition(const CameraSpace& s, const ViewPort& v) {
  // Adding 0.5 before the floor rounds to the nearest unit. With a screen 1000 wide, x 300 and
  // scale 2, the node goes to 500 - 600 = -100.
  return {std::floor(s.screenW / 2 - v.x * v.scale + 0.5), std::floor(s.screenH / 2 - v.y * v.scale + 0.5)};
}

ViewPort ViewPortOfNode(const CameraSpace& s, const ScreenPoint& p, double scale) {
  return {(s.screenW / 2 - p.x) / scale, (s.screenH / 2 - p.y) / scale, scale};
}

ViewPort& FixPos(const CameraSpace& s, ViewPort& v) {
  // A map 800 wide at scale 2 on a screen of 1000 may sit from -600 to 0. For x 0 the node would
  // be at 500, is held at 0, and x becomes 250.
  const double X =
      std::floor(std::min(std::max(s.screenW / 2 - v.x * v.scale, s.screenW - s.mapW * v.scale), 0.0) + 0.5);
  const double Y =
      std::floor(std::min(std::max(s.screenH / 2 - v.y * v.scale, s.screenH - s.mapH * v.scale), 0.0) + 0.5);
  v.x = (s.screenW / 2 - X) / v.scale;
  v.y = (s.screenH / 2 - Y) / v.scale;
  return v;
}

OutOfBoundary isOutOfBoundary(const CameraSpace& s, int mask, bool amount, const ScreenPoint& p, double sc) {
  OutOfBoundary r;
  auto side = [&](int bit, bool out, double* axis, double value) {
    // Without amounts the first edge found settles the answer and the rest are skipped.
    if (!(mask & bit) || !out || (r.out && !amount)) return;
    r.out = true;
    if (amount) *axis = value;
  };
  side(BOUNDARY::LEFT, p.x > 0, &r.correction.x, -p.x);
  side(BOUNDARY::RIGHT, p.x + s.mapW * sc < s.screenW, &r.correction.x, s.screenW - (p.x + s.mapW * sc));
  side(BOUNDARY::TOP, p.y + s.mapH * sc < s.screenH, &r.correction.y, s.screenH - (p.y + s.mapH * sc));
  side(BOUNDARY::BOTTOM, p.y > 0, &r.correction.y, -p.y);
  return r;
}

OutOfBoundary isOutOfBoundary(const CameraSpace& s, int mask, bool amount, const ViewPort& v) {
  OutOfBoundary r = isOutOfBoundary(s, mask, amount, NodePosition(s, v), v.scale);
  // The node moves opposite to the centre: a node correction of 100 at scale 2 is -50 for the
  // centre.
  r.correction = {-r.correction.x / v.scale, -r.correction.y / v.scale};
  return r;
}

double PinchScale(double raw, const PinchLimits& l) {
  if (raw > l.maxScale) {
    const double m = l.bounceMax - l.maxScale;
    const double e = std::min(raw - l.maxScale, m);
    // With limit 2 and reference 3, a raw 2.5 gives 2.375, and 3 or more gives 2.5. The reference
    // must lie beyond the limit, or m is zero.
    return l.maxScale + e - e * e / (2 * m);
  }
  if (raw < l.minScale) {
    const double m = l.minScale - l.bounceMin;
    const double e = std::min(l.minScale - raw, m);
    return l.minScale - e + e * e / (2 * m);
  }
  return raw;
}

double EdgeGive(double c, double factor, double scale, double extent) {
  return c * factor * std::min(1.0, std::abs(c) * scale / extent);
}

}  // namespace app::mapcamera
