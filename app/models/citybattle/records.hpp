#pragma once
// How the battle screens read a city battle's records: the queue places of
// an inner battle, the attacking countries of a bit set, a battle team's
// fatigue, where and when a march ends, and counts the server keeps per
// calendar day. Pure queries over the records; the screens draw the answers.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/value.hpp"

namespace citybattle {

// Places per side of an inner battle; place 1 is the front pair's.
inline constexpr int kQueuePlaces = 6;

enum class Side { Attack, Defence };

// The "warbattleteam" ids at places 1 to 6 of one side of a "warcitybattle"
// record (entry 0 is place 1); 0 for an empty place, and for a field that
// is absent or not a whole number.
std::array<double, kQueuePlaces> queuePlaces(const core::Value& battle, Side side);

// The countries of an attackCountry bit set: bit k stands for country k + 1,
// bits 0 to 15 only, in ascending order; the first is the main attacker.
// Nothing for a value that is not a whole number from 0 up.
std::vector<int> attackingCountries(const core::Value& attackCountry);

// A battle team's fatigue points at server time now:
// max(0, ceil((tiredTime - now) / War_TiredReduceTime)).
double fatigue(const core::Value& team, double now);

struct March {
  std::int64_t city = 0;  // where the march ends
  double arrival = 0;     // server time it gets there
};
// Where a "wararmy" record's march ends: the last city of movePath when it
// names further cities (moveEndTime plus War_ArmyMoveTime per city named),
// else the to-city of pathKey at moveEndTime. Nothing while the army is not
// on a road (pathKey or moveEndTime not above 0) or when movePath holds
// anything but city ids.
std::optional<March> marchEnd(const core::Value& army);

// A count the server keeps with the time of its last change, as it stands
// at now: 0 when the two times fall on different days of the server's
// calendar (a year apart on the same day of the year included).
double todayCount(double count, double changedAt, double now);

}  // namespace citybattle
