#pragma once
// Orientation and in-circle signs that are always right: a plain double
// evaluation when its error bound proves the sign, else the same determinant
// summed without rounding. The mesh's shape rests on these signs alone, so
// no rounding can make it fold or loop.

#include "app/models/worldmap/navmesh/shapelib.hpp"

namespace worldmap::exact {

// > 0 when a, b, c turn counter-clockwise (y up), < 0 clockwise, 0 on a line.
int orient(const Vector2f& a, const Vector2f& b, const Vector2f& c);
// > 0 when d lies inside the circle through the counter-clockwise a, b, c,
// < 0 outside, 0 on it.
int incircle(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d);

}  // namespace worldmap::exact
