/*
 * Turns war-map numbers and texts into positions, groups, times and states, keeping nothing
 * between calls. PosPct's share feeds Along, which AlongFloored rounds down. The count of cities
 * from PathCities feeds BusyEnd, whose result StateOf tests first, and StateText words the chosen
 * state.
 */
#include "app/models/campaignmap/warmaprules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "app/models/team/logicglobaldef.hpp"

namespace campaignmap::warmap {

namespace {

double secondsOf(const team::LogicGlobalDef::ClockTime& c) { return c.hour * 3600.0 + c.min * 60.0 + c.second; }

}  // namespace

bool InDailyWindow(double now, double dayStart, const team::LogicGlobalDef::DailyWindow& window) {
  const double s = dayStart + secondsOf(window.from);
  const double e = dayStart + secondsOf(window.to);
  // A window from 22:00 to 02:00 has s = dayStart + 79200 and e = dayStart + 7200, so 23:00 passes
  // by now > s and 01:00 by now < e.
  if (s < e) return now > s && now < e;
  if (s > e) return now > s || now < e;
  return false;
}

std::vector<std::vector<std::size_t>> MergeRuns(const std::vector<Point>& bucket) {
  std::vector<std::vector<std::size_t>> runs;
  for (std::size_t i = 0; i < bucket.size(); ++i) {
    if (!runs.empty()) {
      // Measuring from the run's first point, not its last, stops a chain from growing: x at 0, 40
      // and 80 gives the runs {0, 1} and {2}.
      const Point& first = bucket[runs.back().front()];
      if (std::abs(bucket[i].x - first.x) + std::abs(bucket[i].y - first.y) < kMergeDistance) {
        runs.back().push_back(i);
        continue;
      }
    }
    runs.push_back({i});
  }
  return runs;
}

double PosPct(double moveEndTime, double now, double moveTime, bool clamp) {
  // With 30 seconds left of 120 this is 0.75; 30 seconds past the end it is 1.25 unless clamped.
  double pct = moveTime > 0 ? 1 - (moveEndTime - now) / moveTime : 1;
  if (clamp) pct = std::clamp(pct, 0.0, 1.0);
  return pct;
}

Point Along(Point from, Point to, double pct) {
  return {from.x + (to.x - from.x) * pct, from.y + (to.y - from.y) * pct};
}

Point AlongFloored(Point from, Point to, double pct) {
  const Point p = Along(from, to, pct);
  return {std::floor(p.x), std::floor(p.y)};
}

bool InWidened(const Rect& r, double margin, Point p) {
  return p.x >= r.x - margin && p.x <= r.x + r.width + margin && p.y >= r.y - margin && p.y <= r.y + r.height + margin;
}

double MarkerScale(double mapScale) {
  if (mapScale <= 0) return 1;
  return std::sqrt(mapScale * 1.666) / mapScale;
}

std::vector<double> PathCities(const std::string& movePath) {
  std::vector<double> out;
  std::size_t start = 0;
  // The <= lets an item after a trailing comma be visited; it is empty and dropped, and start =
  // end + 1 then ends the loop.
  while (start <= movePath.size()) {
    std::size_t end = movePath.find(',', start);
    if (end == std::string::npos) end = movePath.size();
    const std::string item = movePath.substr(start, end - start);
    char* stop = nullptr;
    const double v = std::strtod(item.c_str(), &stop);
    // strtod must use up the whole item, so "12a" is dropped.
    if (!item.empty() && stop && *stop == '\0' && std::isfinite(v)) out.push_back(v);
    start = end + 1;
  }
  return out;
}

std::optional<std::size_t> TeamOfSlot(std::size_t slot, std::size_t slots, std::size_t teams) {
  // team number slot - slots + teams, 1-based
  if (slot + teams <= slots) return std::nullopt;
  // The test above keeps this unsigned subtraction from wrapping. With 5 slots and 2 teams, slot 3
  // shows none and slot 4 gives n = 1, index 0.
  const std::size_t n = slot + teams - slots;
  if (n < 1 || n > teams) return std::nullopt;
  return n - 1;
}

double BusyEnd(double moveEndTime, std::size_t citiesToGo, std::optional<double> raidEnd,
               std::optional<double> pathBreakEnd) {
  const double march = moveEndTime + (citiesToGo ? team::LogicGlobalDef::War_ArmyMoveTime * citiesToGo : 0);
  if (march != 0) return march;
  if (raidEnd) return *raidEnd;
  if (pathBreakEnd) return *pathBreakEnd;
  return 0;
}

TeamState StateOf(const TeamFacts& f, double now) {
  using namespace team::LogicGlobalDef;
  // busyEnd is compared with 0, not with now, so a caller must pass 0 for an idle team. The order
  // of the tests is the priority of the states.
  if (f.busyEnd > 0) return TeamState::Marching;
  if (f.deadTime > now) return TeamState::Reviving;
  if (RootStatus(f.teamStatus) == (TEAM_STATUS_WAR & kRootMask) && f.armyStatus < 0) return TeamState::InBattle;
  if (f.tiredTime > now) return TeamState::Fatigued;
  return TeamState::Idle;
}

const char* StateText(TeamState s) {
  switch (s) {
    case TeamState::Marching: return "行军中";
    case TeamState::Reviving: return "复活中";
    case TeamState::InBattle: return "国战中";
    case TeamState::Fatigued: return "疲劳中";
    case TeamState::Idle: break;
  }
  return "";
}

double BubbleTextWidth(std::size_t displayLen) {
  const double len = static_cast<double>(displayLen);
  // Length 20 gives s = 2 and a width of 128; length 10 also gives s = 2 but is below 16, so the
  // width is 5 * 16 = 80.
  const double s = std::ceil(std::sqrt(len / 8));
  if (len < 8 * s) return std::ceil(len / 2) * 16;
  return s * 64;
}

std::vector<double> LineDots(double len, double w) {
  std::vector<double> out;
  // The negated tests also reject NaN, and an infinite length would never end the loop below.
  if (!(len > 0) || !(w > 0) || !std::isfinite(len)) return out;
  const double n = std::ceil(len / w);
  // A length of 100 with w = 30 gives n = 4 and dots at -45, -15, 15 and 45.
  const double first = -(n * w - w) / 2;
  for (double j = 0; j * w < len; ++j) out.push_back(first + j * w);
  return out;
}

double LineRotation(Point p, Point q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  // A line toward larger x gives 0, one toward smaller y gives 90.
  return std::atan2(-dx, -dy) * 180 / std::numbers::pi + 90;
}

}  // namespace campaignmap::warmap
