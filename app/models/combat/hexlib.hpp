#pragma once
// Cube-coordinate geometry of the battle's hexagonal grid: stateless value
// types and pure functions. Tile coordinates reach the battle log and pixel
// distances decide move times, so every result is reproduced exactly.

#include <cstdint>
#include <vector>

namespace combat {

struct Hex {
  double q = 0, r = 0, s = 0;
  Hex() = default;
  Hex(double q, double r) : q(q), r(r), s(-q - r) {}
  // s is kept as given, unchecked.
  Hex(double q, double r, double s) : q(q), r(r), s(s) {}
  friend bool operator==(const Hex&, const Hex&) = default;
};

struct OffsetCoord {
  int col = 0, row = 0;
  friend bool operator==(const OffsetCoord&, const OffsetCoord&) = default;
};

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Orientation {
  double f0, f1, f2, f3;
  double b0, b1, b2, b3;
  double start_angle;  // sixths of a full turn
};

struct Layout {
  Orientation orientation;
  Point size;
  Point origin;
};

namespace HexLib {

inline constexpr int EVEN = 1;
inline constexpr int ODD = -1;

extern const Orientation layout_pointy;
extern const Orientation layout_flat;

Hex hex_add(const Hex& a, const Hex& b);
Hex hex_subtract(const Hex& a, const Hex& b);
Hex hex_scale(const Hex& a, double k);
// n is 1..6; anything else is a caller's fault and gives (0, 0, 0).
Hex hex_direction(int n);
Hex hex_neighbor(const Hex& hex, int n);
Hex hex_diagonal_neighbor(const Hex& hex, int n);
double hex_length(const Hex& hex);
double hex_distance(const Hex& a, const Hex& b);
Hex hex_round(const Hex& h);
Hex hex_lerp(const Hex& a, const Hex& b, double t);
std::vector<Hex> hex_linedraw(const Hex& a, const Hex& b);
// 1..6, or 0 when from equals to.
int get_direction(const Hex& from, const Hex& to);

OffsetCoord qoffset_from_cube(int kind, const Hex& h);
Hex qoffset_to_cube(int kind, const OffsetCoord& o);
OffsetCoord roffset_from_cube(int kind, const Hex& h);
Hex roffset_to_cube(int kind, const OffsetCoord& o);

Point point_sub(const Point& a, const Point& b);
double point_length(const Point& p);
double point_distance(const Point& a, const Point& b);

Point hex_to_pixel(const Layout& layout, const Hex& h);
Hex pixel_to_hex(const Layout& layout, const Point& p);
Point hex_corner_offset(const Layout& layout, double corner);
// Centre plus the offsets of corners 1..6.
std::vector<Point> polygon_corners(const Layout& layout, const Hex& h);

std::int32_t HexHash(const Hex& h);

}  // namespace HexLib
}  // namespace combat
