/*
 * Places a server time in a daily window and finds when that state ends. raidTruceCountdown takes
 * its state from raidTruceStatus but works out the midpoint again itself, so both must change
 * together or the count-down would miss the switch.
 */
#include "app/models/campaignmap/raidtruce.hpp"

#include <cmath>

namespace campaignmap {
namespace {

double secondsOf(const team::LogicGlobalDef::ClockTime& c) { return c.hour * 3600.0 + c.min * 60.0 + c.second; }

int byMidpoint(double t, double mid) { return t <= mid ? 2 : 3; }

}  // namespace

int raidTruceStatus(double t, double dayStart, const team::LogicGlobalDef::DailyWindow& window) {
  constexpr double kDay = 86400;
  const double s = dayStart + secondsOf(window.from);
  const double e = dayStart + secondsOf(window.to);
  if (s < e) {
    if (t <= s || t >= e) return 1;
    return byMidpoint(t, (s + e) / 2);
  }
  if (e <= t && t <= s) return 1;
  const double before = dayStart + kDay - s;  // the evening part
  const double after = e - dayStart;          // the morning part
  if (before == after) return t > s ? 2 : 3;
  // After midnight the truce began yesterday. For 22:00 to 04:00 the parts are 2 h and 4 h, so the
  // midpoint is 3 h after the start, at 01:00.
  const double began = t > s ? s : s - kDay;
  return byMidpoint(t, began + (before + after) / 2);
}

RaidTruceCountdown raidTruceCountdown(double t, double dayStart, const team::LogicGlobalDef::DailyWindow& window) {
  constexpr double kDay = 86400;
  const double s = dayStart + secondsOf(window.from);
  const double e = dayStart + secondsOf(window.to);
  const int state = raidTruceStatus(t, dayStart, window);
  // The second fmod lifts a negative gap into one day: at 23:00 a start at 22:00 is -1 h away and
  // becomes 23 h.
  auto ahead = [t](double at) { return t + std::fmod(std::fmod(at - t, kDay) + kDay, kDay); };
  if (state == 1) return {1, ahead(s)};
  if (state == 3) return {3, ahead(e)};
  if (s < e) return {2, (s + e) / 2};
  const double before = dayStart + kDay - s, after = e - dayStart;
  if (before == after) return {2, t > s ? dayStart + kDay : dayStart};
  const double began = t > s ? s : s - kDay;
  return {2, began + (before + after) / 2};
}

}  // namespace campaignmap
