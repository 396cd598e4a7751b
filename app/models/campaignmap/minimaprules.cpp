/*
 * Decodes a country mask into an ascending turn order, steps an index round it, and clamps a
 * camera centre. nextAttacker keeps no state, so its caller holds the index between switches.
 */
#include "app/models/campaignmap/minimaprules.hpp"

#include <algorithm>
#include <cstdint>

#include "core/value.hpp"
#include "core/whole.hpp"

namespace campaignmap {

AttackCycle attackCycle(double mask) {
  AttackCycle out;
  // Taken before the scan, and the scan ends with the copy: no endless walk.
  std::int64_t left = core::wholeOr<std::int64_t>(core::Value(mask), 0) & 0xFFFF;
  for (int i = 0; left != 0; ++i) {
    out.scanned = i + 1;
    if (left & (std::int64_t{1} << i)) {
      out.countries.push_back(i + 1);
      left &= ~(std::int64_t{1} << i);
    }
  }
  return out;
}

int nextAttacker(const AttackCycle& cycle, int index) {
  const int n = static_cast<int>(cycle.countries.size());
  // Mask 22 (bits 1, 2, 4) gives countries 2, 3, 5 and scanned 5; from there 5 % 3 + 1 = 3, then
  // 1, then 2.
  return n == 0 ? 0 : (index % n) + 1;
}

MapPoint clampCamera(MapPoint p, double viewW, double viewH, double mapW, double mapH) {
  const double left = viewW / 2, right = mapW - viewW / 2;
  const double bottom = viewH / 2, top = mapH - viewH / 2;
  p.x = std::min(std::max(p.x, left), right);
  p.y = std::min(std::max(p.y, bottom), top);
  return p;
}

}  // namespace campaignmap
