#pragma once
// The academy's renewal grid: its goods renew at BEGIN_TIME + k x interval
// (BEGIN_TIME is the midnight that begins 1 January 2017 at UTC+8).

#include <cmath>

namespace barrack {

inline constexpr double BEGIN_TIME = 1483200000;

// The first grid point at or after now.
inline double nextGridPoint(double interval, double now) {
  return std::ceil((now - BEGIN_TIME) / interval) * interval + BEGIN_TIME;
}
// The last grid point at or before now.
inline double previousGridPoint(double interval, double now) {
  return std::floor((now - BEGIN_TIME) / interval) * interval + BEGIN_TIME;
}

}  // namespace barrack
