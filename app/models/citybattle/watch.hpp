#pragma once
// The fight watch's rows: each side's queue of battle teams as the cards
// show it (the playback speed rule is beside the gate field's).

#include <vector>

#include "core/value.hpp"

namespace citybattle {

// Places a queue holds; a team standing further back is not drawn.
inline constexpr int kWatchPlaces = 64;

struct WatchQueues {
  // Entry 0 is place 1, the fighting team; nil where no team stands.
  std::vector<core::Value> attack, defence;
};

// The "warbattleteam" records of one city by side (isDefence 1 defends)
// at their battlePos; records at place 0 or below, or past kWatchPlaces,
// are left out. Two records on one place: the lower record id stands.
WatchQueues watchQueues(const std::vector<core::Value>& teams);

}  // namespace citybattle
