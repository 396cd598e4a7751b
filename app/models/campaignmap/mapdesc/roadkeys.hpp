#pragma once
// Road keys and marker areas of the war map. A road key names a road walked
// from one war city to a neighbour: the start city in bits 12 to 23, the end
// city in bits 0 to 11 (city ids are 12-bit). A marker area is a 256-pixel
// square; its key is "column_row".

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/whole.hpp"

namespace campaignmap {

inline constexpr double AREA_SIZE = 256;

inline std::int64_t BuildPathKey(std::int64_t fromCity, std::int64_t toCity) {
  return ((fromCity << 12) & 0xfff000) + (toCity & 0xfff);
}
inline std::pair<std::int64_t, std::int64_t> GetPathCity(std::int64_t pathKey) {
  return {(pathKey >> 12) & 0xfff, pathKey & 0xfff};
}
// A number whose bits 12 to 23 are all 0 is a city id, any other a road key.
inline bool isRoadKey(std::int64_t key) { return (key & 0xfff000) != 0; }
// The template form of a road: the smaller city id first.
inline std::int64_t templateKey(std::int64_t a, std::int64_t b) {
  return a <= b ? BuildPathKey(a, b) : BuildPathKey(b, a);
}

// The column (or row) of a coordinate: floor(v / 256), never below 0 and
// without an upper bound.
inline std::int64_t areaIndex(double v) {
  return core::clampWhole(std::floor(v / AREA_SIZE), std::int64_t{0}, {0, std::int64_t{1} << 53});
}
inline std::string areaKeyOf(std::int64_t column, std::int64_t row) {
  return std::to_string(column) + "_" + std::to_string(row);
}
inline std::string areaKey(double x, double y) { return areaKeyOf(areaIndex(x), areaIndex(y)); }

}  // namespace campaignmap
