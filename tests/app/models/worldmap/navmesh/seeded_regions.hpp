/*
 * Builds repeatable polygon regions for triangulation tests, and measures ring areas. The seed
 * fixes the result through the order of the random draws, so adding or moving a draw changes the
 * later holes.
 */
#pragma once
// Seeded triangulation inputs: a clockwise rectangle with holes, each hole a
// star around the centre of its own slot of a grid, so holes never meet;
// every other hole is counter-clockwise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/models/worldmap/navmesh/shapelib.hpp"
#include "core/random.hpp"

namespace testsupport {

inline std::vector<worldmap::Polygon> seededRegion(std::uint64_t seed, int holes, int minCorners, int maxCorners) {
  core::Random random(seed);
  // Gives at least one and a half slots per hole: 8 holes make side 5, so 25 slots.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes) * 1.5))) + 1;
  const double slot = 64;
  const double extent = side * slot;
  std::vector<worldmap::Polygon> region{{{{0, 0}, {0, extent}, {extent, extent}, {extent, 0}}}};
  std::vector<int> slots;
  for (int i = 0; i < side * side; ++i) slots.push_back(i);
  for (int h = 0; h < holes; ++h) {
    // A partial shuffle: picking from position h onward never takes a slot twice.
    const auto pick = static_cast<std::size_t>(random.range(h, static_cast<std::int64_t>(slots.size()) - 1));
    std::swap(slots[static_cast<std::size_t>(h)], slots[pick]);
    const int at = slots[static_cast<std::size_t>(h)];
    const double cx = (at % side + 0.5) * slot, cy = (at / side + 0.5) * slot;
    const int corners = static_cast<int>(random.range(minCorners, maxCorners));
    worldmap::Polygon hole;
    for (int k = 0; k < corners; ++k) {
      // Each corner stays between 0.2 and 0.8 of its own sector, so corners keep their order; the
      // minus sign makes them clockwise.
      const double angle = -2 * std::numbers::pi * (k + 0.2 + 0.6 * random.nextDouble()) / corners;
      // At most 0.45 of a slot, short of its edge at 0.5.
      const double r = slot * (0.15 + 0.3 * random.nextDouble());
      hole.vertexs.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    if (h % 2 == 1) std::reverse(hole.vertexs.begin(), hole.vertexs.end());
    region.push_back(hole);
  }
  return region;
}

// About n vertices: holes of 8 to 16 corners.
inline std::vector<worldmap::Polygon> seededRegionOfSize(std::uint64_t seed, int n) {
  // For n = 100: 8 holes averaging 12 corners, plus the rectangle's 4.
  return seededRegion(seed, (n - 4) / 12, 8, 16);
}

inline double ringArea(const std::vector<worldmap::Vector2f>& ring) {
  double twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const worldmap::Vector2f& p = ring[i];
    const worldmap::Vector2f& q = ring[(i + 1) % ring.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  // The absolute value makes direction irrelevant.
  return std::abs(twice) / 2;
}

}  // namespace testsupport
