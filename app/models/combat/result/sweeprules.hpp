#pragma once
// The monster sweep's rules: sweeps per button, the sweeps left today on
// the server's calendar, when a button is grey, and which slot of a result
// row shows which drop.

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace combatresult {

inline constexpr std::array<int, 2> SAODANG_BUTTON_TIMES = {1, 3};
inline constexpr double kSweepRowSeconds = 0.5;
inline constexpr double kShortRowHeight = 101;
inline constexpr double kTallRowHeight = 161;
inline constexpr int kRowSlots = 8;

// Whether two server times fall on one calendar day of the server's zone,
// whose offset from UTC is given in seconds.
bool SameServerDay(double a, double b, double zoneOffset);

// Sweeps left of a daily limit: none without the limit's template; the
// count used only when it was counted today; never below 0.
struct LimitRecord {
  double deadCount = 0;
  double refreshTime = 0;
};
double SweepsLeft(std::optional<double> countLimit, std::optional<LimitRecord> record, double now, double zoneOffset);
// The same with the day test given: whether a count time lies today.
double SweepsLeft(std::optional<double> countLimit, std::optional<LimitRecord> record,
                  const std::function<bool(double)>& countedToday);

// A button is grey when its points are lacking, when sweeping is off, when
// result rows are still queued or when fewer sweeps are left than it
// grants.
bool SweepButtonGrey(bool affordable, bool forceGray, bool rowsQueued, std::optional<double> left, int times);

// The drop (0-based) that each of the eight slots shows, none for a hidden
// slot: up to four drops fill the bottom row (slots 1-4); more put drops
// 1-4 in the upper row (slots 5-8) and the rest below; the ninth and later
// are not shown.
std::array<std::optional<int>, kRowSlots> RowSlots(int drops);
double RowHeight(int drops);

}  // namespace combatresult
