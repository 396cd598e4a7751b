#pragma once
// The rules of the fight watch: each side's queue of battle teams as the
// cards show it, and the playback speed that keeps a replay near the
// server's clock.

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

// Battle seconds played: the finished fights' whole milliseconds plus the
// current fight's seconds rounded up to a millisecond, floored to seconds.
double playedSeconds(double finishedMs, double currentSeconds);

inline constexpr double kWatchFast = 4;
inline constexpr double kWatchFallBehind = 8;
inline constexpr double kWatchCaughtUp = 5;

// The speed after this frame: fast once the replay is more than 8 s behind
// the server (real - played) or another replay waits; back to 1 once it is
// less than 5 s behind with none waiting; between those it stays.
double watchScale(double scale, double behind, bool replayWaiting);

}  // namespace citybattle
