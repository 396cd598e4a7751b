// The exact side of the predicates: numbers kept as sums of doubles that do
// not overlap (smallest first), so the largest part carries the sign. Only
// near-degenerate calls get here, so plain vectors serve.

#include "app/models/worldmap/navmesh/exact_predicates.hpp"

#include <cmath>
#include <vector>

namespace worldmap::exact {
namespace {

using Sum = std::vector<double>;

// a + b = s + e exactly.
void twoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bv = s - a;
  const double av = s - bv;
  e = (a - av) + (b - bv);
}

// a = hi + lo with both halves of 26 bits, so their products are exact.
void split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double big = c - a;
  hi = c - big;
  lo = a - hi;
}

// a * b = p + e exactly.
void twoProduct(double a, double b, double& p, double& e) {
  p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// Adds one double to a sum, keeping the parts apart and dropping zeros.
void add(Sum& sum, double b) {
  Sum out;
  out.reserve(sum.size() + 1);
  double q = b;
  for (double part : sum) {
    double s, e;
    twoSum(q, part, s, e);
    if (e != 0) out.push_back(e);
    q = s;
  }
  if (q != 0) out.push_back(q);
  sum.swap(out);
}

Sum plus(const Sum& a, const Sum& b) {
  Sum out = a;
  for (double part : b) add(out, part);
  return out;
}

Sum negated(Sum a) {
  for (double& part : a) part = -part;
  return a;
}

Sum times(const Sum& a, const Sum& b) {
  Sum out;
  for (double x : a)
    for (double y : b) {
      double p, e;
      twoProduct(x, y, p, e);
      add(out, e);
      add(out, p);
    }
  return out;
}

Sum difference(double a, double b) {
  double s, e;
  twoSum(a, -b, s, e);
  Sum out;
  if (e != 0) out.push_back(e);
  if (s != 0) out.push_back(s);
  return out;
}

int sign(const Sum& s) {
  if (s.empty()) return 0;
  return s.back() > 0 ? 1 : -1;
}

constexpr double kHalfUlp = 1.1102230246251565e-16;  // 2^-53
// Bounds on the rounding error of the plain evaluations below, as multiples
// of the sum of their terms' magnitudes.
constexpr double kOrientBound = (3.0 + 16.0 * kHalfUlp) * kHalfUlp;
constexpr double kIncircleBound = (10.0 + 96.0 * kHalfUlp) * kHalfUlp;

}  // namespace

int orient(const Vector2f& a, const Vector2f& b, const Vector2f& c) {
  const double left = (a.x - c.x) * (b.y - c.y);
  const double right = (a.y - c.y) * (b.x - c.x);
  const double det = left - right;
  const double bound = kOrientBound * (std::abs(left) + std::abs(right));
  if (det > bound) return 1;
  if (-det > bound) return -1;
  const Sum exactDet = plus(times(difference(a.x, c.x), difference(b.y, c.y)),
                            negated(times(difference(a.y, c.y), difference(b.x, c.x))));
  return sign(exactDet);
}

int incircle(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d) {
  const double adx = a.x - d.x, ady = a.y - d.y;
  const double bdx = b.x - d.x, bdy = b.y - d.y;
  const double cdx = c.x - d.x, cdy = c.y - d.y;
  const double bc = bdx * cdy - cdx * bdy, ca = cdx * ady - adx * cdy, ab = adx * bdy - bdx * ady;
  const double alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy, clift = cdx * cdx + cdy * cdy;
  const double det = alift * bc + blift * ca + clift * ab;
  const double permanent = (std::abs(bdx * cdy) + std::abs(cdx * bdy)) * alift +
                           (std::abs(cdx * ady) + std::abs(adx * cdy)) * blift +
                           (std::abs(adx * bdy) + std::abs(bdx * ady)) * clift;
  const double bound = kIncircleBound * permanent;
  if (det > bound) return 1;
  if (-det > bound) return -1;
  const Sum ax = difference(a.x, d.x), ay = difference(a.y, d.y);
  const Sum bx = difference(b.x, d.x), by = difference(b.y, d.y);
  const Sum cx = difference(c.x, d.x), cy = difference(c.y, d.y);
  auto cross = [](const Sum& px, const Sum& py, const Sum& qx, const Sum& qy) {
    return plus(times(px, qy), negated(times(qx, py)));
  };
  auto lift = [](const Sum& px, const Sum& py) { return plus(times(px, px), times(py, py)); };
  const Sum exactDet =
      plus(plus(times(lift(ax, ay), cross(bx, by, cx, cy)), times(lift(bx, by), cross(cx, cy, ax, ay))),
           times(lift(cx, cy), cross(ax, ay, bx, by)));
  return sign(exactDet);
}

}  // namespace worldmap::exact
