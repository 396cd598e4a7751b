/*
 * Computes vector length, rectangle bounds and affine transform products and inverses, each as a
 * new value that leaves its inputs unchanged.
 */
#include "engine/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// An empty rectangle still counts by its origin: {0,0,0,0} united with {10,10,5,5} gives
// {0,0,15,15}.
Rect Rect::unite(const Rect& o) const {
  float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect AffineTransform::apply(const Rect& r) const {
  // A rotation can make any corner the outermost one, so all four are transformed.
  Vec2 p[4] = {apply(Vec2(r.minX(), r.minY())), apply(Vec2(r.maxX(), r.minY())), apply(Vec2(r.minX(), r.maxY())),
               apply(Vec2(r.maxX(), r.maxY()))};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& m) const {
  AffineTransform r;
  r.a = a * m.a + c * m.b;
  r.b = b * m.a + d * m.b;
  r.c = a * m.c + c * m.d;
  r.d = b * m.c + d * m.d;
  r.tx = a * m.tx + c * m.ty + tx;
  r.ty = b * m.tx + d * m.ty + ty;
  return r;
}

AffineTransform AffineTransform::inverse() const {
  float det = a * d - b * c;
  // A NaN or infinite determinant is treated like zero.
  if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
  float k = 1 / det;
  AffineTransform r;
  r.a = d * k;
  r.b = -b * k;
  r.c = -c * k;
  r.d = a * k;
  // Scale 2 with tx 6 inverts to scale 0.5 with tx -3.
  r.tx = (c * ty - d * tx) * k;
  r.ty = (b * tx - a * ty) * k;
  return r;
}

}  // namespace engine
