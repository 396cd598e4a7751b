#pragma once
// The status bits of the player's "building" records on the world map: held
// by the player (occupied), and opened (a pass the avatar may walk through,
// a building shown in its open look and sound).

#include <cstdint>

namespace worldmap {

inline constexpr std::int64_t kStatusOccupied = 0x1;
inline constexpr std::int64_t kStatusOpened = 0x2;

constexpr bool isOccupiedStatus(std::int64_t status) { return (status & kStatusOccupied) != 0; }
constexpr bool isOpenedStatus(std::int64_t status) { return (status & kStatusOpened) != 0; }

}  // namespace worldmap
