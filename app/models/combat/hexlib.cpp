/*
 * Does the arithmetic of a hexagonal grid in cube coordinates: neighbours, distances, lines, and
 * conversions to offset coordinates and pixels. A cell's q, r and s add up to 0, and the
 * conversions derive s from the other two to keep it so. Interpolation and pixel_to_hex produce
 * fractional positions, which must pass through hex_round before they name a cell. Direction
 * numbers run from 1 to 6 while the tables behind them start at 0, and 0 means no direction.
 */
#include "app/models/combat/hexlib.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/whole.hpp"

namespace combat::HexLib {
namespace {

const double kSqrt3 = std::sqrt(3.0);

// The order is a contract: hex_direction reads it by number and get_direction returns its
// positions. Numbers three apart are opposite, such as 1 and 4.
const std::array<Hex, 6> kDirections = {Hex(1, 0, -1), Hex(1, -1, 0), Hex(0, -1, 1),
                                        Hex(-1, 0, 1), Hex(-1, 1, 0), Hex(0, 1, -1)};
// Entry n is the sum of directions n and n + 1, with 6 wrapping to 1: (1, 0, -1) + (1, -1, 0) =
// (2, -1, -1).
const std::array<Hex, 6> kDiagonals = {Hex(2, -1, -1), Hex(1, -2, 1),  Hex(-1, -1, 2),
                                       Hex(-2, 1, 1),  Hex(-1, 2, -1), Hex(1, 1, -2)};

bool validDirection(int n) { return n >= 1 && n <= 6; }

// x toward zero as a 64-bit number; 0 for NaN, infinities and beyond (a
// coordinate may come from a map record).
std::int64_t whole64(double x) { return core::wholeOr<std::int64_t>(std::trunc(x), 0); }

// Lowest bit in two's complement, also for negative numbers.
int parity(double x) { return static_cast<int>(whole64(x) & 1); }

// Halves go up for negative numbers too: -2.5 becomes -2, where std::round would give -3.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

}  // namespace

// The four b values are the inverse matrix of the four f values, so they must change together or
// pixel_to_hex no longer undoes hex_to_pixel.
const Orientation layout_pointy = {kSqrt3, kSqrt3 / 2.0, 0.0, 3.0 / 2.0, kSqrt3 / 3.0, -1.0 / 3.0, 0.0, 2.0 / 3.0, 0.5};
const Orientation layout_flat = {3.0 / 2.0, 0.0, kSqrt3 / 2.0, kSqrt3, 2.0 / 3.0, 0.0, -1.0 / 3.0, kSqrt3 / 3.0, 0.0};

Hex hex_add(const Hex& a, const Hex& b) { return Hex(a.q + b.q, a.r + b.r, a.s + b.s); }
Hex hex_subtract(const Hex& a, const Hex& b) { return Hex(a.q - b.q, a.r - b.r, a.s - b.s); }
Hex hex_scale(const Hex& a, double k) { return Hex(a.q * k, a.r * k, a.s * k); }

Hex hex_direction(int n) { return validDirection(n) ? kDirections[static_cast<std::size_t>(n - 1)] : Hex(0, 0, 0); }

Hex hex_neighbor(const Hex& hex, int n) { return hex_add(hex, hex_direction(n)); }

Hex hex_diagonal_neighbor(const Hex& hex, int n) {
  return hex_add(hex, validDirection(n) ? kDiagonals[static_cast<std::size_t>(n - 1)] : Hex(0, 0, 0));
}

// Each step changes two coordinates by 1, hence the half: (3, -1, -2) gives 6 / 2 = 3.
double hex_length(const Hex& hex) { return std::floor((std::fabs(hex.q) + std::fabs(hex.r) + std::fabs(hex.s)) / 2); }

double hex_distance(const Hex& a, const Hex& b) { return hex_length(hex_subtract(a, b)); }

Hex hex_round(const Hex& h) {
  double qi = roundHalfUp(h.q), ri = roundHalfUp(h.r), si = roundHalfUp(h.s);
  const double qd = std::fabs(qi - h.q), rd = std::fabs(ri - h.r), sd = std::fabs(si - h.s);
  // Rounding each coordinate alone can break the zero sum, so the one with the largest error is
  // recomputed from the other two. For (0.4, 0.4, -0.8) the rounded values are 0, 0, -1; q and r
  // tie, the r branch wins and the result is (0, 1, -1).
  if (qd > rd && qd > sd)
    qi = -ri - si;
  else if (rd > sd)
    ri = -qi - si;
  else
    si = -qi - ri;
  return Hex(qi, ri, si);
}

Hex hex_lerp(const Hex& a, const Hex& b, double t) {
  return Hex(a.q + (b.q - a.q) * t, a.r + (b.r - a.r) * t, a.s + (b.s - a.s) * t);
}

std::vector<Hex> hex_linedraw(const Hex& a, const Hex& b) {
  const double n = hex_distance(a, b);
  // The floor of 1 avoids a division by zero when both ends are the same cell; the loop then
  // yields that one cell. Otherwise it yields n + 1 cells, both ends included.
  const double step = 1.0 / std::max(n, 1.0);
  std::vector<Hex> out;
  for (int i = 0; i <= n; ++i) out.push_back(hex_round(hex_lerp(a, b, step * i)));
  return out;
}

int get_direction(const Hex& from, const Hex& to) {
  const double n = hex_distance(from, to);
  if (n < 1) return 0;
  // The first cell on the line decides the direction. From the origin to (3, -1, -2), a third of
  // the way rounds to (1, 0, -1), which is direction 1.
  const Hex second = hex_round(hex_lerp(from, to, 1.0 / n));
  const Hex d = hex_subtract(second, from);
  for (std::size_t i = 0; i < kDirections.size(); ++i)
    if (kDirections[i] == d) return static_cast<int>(i + 1);
  return 0;
}

OffsetCoord qoffset_from_cube(int kind, const Hex& h) {
  // Kind is EVEN (1) or ODD (-1) and picks which columns are shifted. For q = 3, r = 1, ODD gives
  // row 1 + 1 = 2 and EVEN gives row 1 + 2 = 3.
  return {core::clampWhole(h.q, 0), core::clampWhole(h.r + std::floor((h.q + kind * parity(h.q)) / 2), 0)};
}

// Undoes qoffset_from_cube only with the same kind: column 3, row 2 under ODD returns to r = 2 - 1
// = 1.
Hex qoffset_to_cube(int kind, const OffsetCoord& o) {
  const double q = o.col;
  const double r = o.row - std::floor((o.col + kind * parity(o.col)) / 2.0);
  return Hex(q, r, -q - r);
}

OffsetCoord roffset_from_cube(int kind, const Hex& h) {
  return {core::clampWhole(h.q + std::floor((h.r + kind * parity(h.r)) / 2), 0), core::clampWhole(h.r, 0)};
}

Hex roffset_to_cube(int kind, const OffsetCoord& o) {
  const double q = o.col - std::floor((o.row + kind * parity(o.row)) / 2.0);
  const double r = o.row;
  return Hex(q, r, -q - r);
}

Point point_sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }
double point_length(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
double point_distance(const Point& a, const Point& b) { return point_length(point_sub(a, b)); }

Point hex_to_pixel(const Layout& layout, const Hex& h) {
  const Orientation& m = layout.orientation;
  const double x = (m.f0 * h.q + m.f1 * h.r) * layout.size.x + layout.origin.x;
  const double y = (m.f2 * h.q + m.f3 * h.r) * layout.size.y + layout.origin.y;
  return {x, y};
}

Hex pixel_to_hex(const Layout& layout, const Point& p) {
  const Orientation& m = layout.orientation;
  // Both size components must be nonzero.
  const double px = (p.x - layout.origin.x) / layout.size.x;
  const double py = (p.y - layout.origin.y) / layout.size.y;
  const double q = m.b0 * px + m.b1 * py;
  const double r = m.b2 * px + m.b3 * py;
  return hex_round(Hex(q, r, -q - r));
}

Point hex_corner_offset(const Layout& layout, double corner) {
  // Corner and start_angle are both in sixths of a turn: corner 1 lies at 90 degrees in the pointy
  // layout and at 60 in the flat one.
  const double angle = 2.0 * M_PI * (corner + layout.orientation.start_angle) / 6;
  return {layout.size.x * std::cos(angle), layout.size.y * std::sin(angle)};
}

std::vector<Point> polygon_corners(const Layout& layout, const Hex& h) {
  const Point centre = hex_to_pixel(layout, h);
  std::vector<Point> out;
  for (int corner = 1; corner <= 6; ++corner) {
    const Point off = hex_corner_offset(layout, corner);
    out.push_back({centre.x + off.x, centre.y + off.y});
  }
  return out;
}

std::int32_t HexHash(const Hex& h) {
  const auto qbits = static_cast<std::uint32_t>(whole64(h.q));
  // The left shift is cut to 32 bits and sign-extended, while the right shift below stays
  // unsigned; mixing these up changes the hash for negative q. The s coordinate takes no part.
  const auto a = static_cast<std::int64_t>(static_cast<std::int32_t>(qbits << 6));
  const auto b = static_cast<std::int64_t>(qbits >> 2);
  const std::int64_t sum = whole64(h.r) + 0x9E3779B9LL + a + b;
  return static_cast<std::int32_t>(qbits ^ static_cast<std::uint32_t>(sum));
}

}  // namespace combat::HexLib
