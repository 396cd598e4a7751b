/*
 * Works out daily sweep allowances, button state and the layout of a result row from plain values,
 * keeping no state.
 */
#include "app/models/combat/result/sweeprules.hpp"

#include <algorithm>
#include <cmath>

namespace combatresult {

// With an offset of 3600, times 82799 and 82800 fall on different days, as their sums are 86399
// and 86400.
bool SameServerDay(double a, double b, double zoneOffset) {
  return std::floor((a + zoneOffset) / 86400) == std::floor((b + zoneOffset) / 86400);
}

double SweepsLeft(std::optional<double> countLimit, std::optional<LimitRecord> record, double now, double zoneOffset) {
  return SweepsLeft(countLimit, record, [&](double t) { return SameServerDay(t, now, zoneOffset); });
}

double SweepsLeft(std::optional<double> countLimit, std::optional<LimitRecord> record,
                  const std::function<bool(double)>& countedToday) {
  if (!countLimit) return 0;
  double used = 0;
  // A record from another day counts as unused, so the full limit is available again.
  if (record && countedToday(record->refreshTime)) used = record->deadCount;
  return std::max(0.0, *countLimit - used);
}

bool SweepButtonGrey(bool affordable, bool forceGray, bool rowsQueued, std::optional<double> left, int times) {
  if (!affordable) return true;
  // An unknown remainder does not grey the button.
  return forceGray || rowsQueued || (left && *left < times);
}

std::array<std::optional<int>, kRowSlots> RowSlots(int drops) {
  std::array<std::optional<int>, kRowSlots> slots{};
  const int n = std::min(drops, kRowSlots);
  for (int d = 0; d < n; ++d) {
    if (drops <= 4) {
      slots[static_cast<std::size_t>(d)] = d;
    } else {
      // Drops 1-4 go up to slots 5-8, drops 5-8 down to slots 1-4.
      slots[static_cast<std::size_t>(d < 4 ? d + 4 : d - 4)] = d;
    }
  }
  return slots;
}

double RowHeight(int drops) { return drops > 4 ? kTallRowHeight : kShortRowHeight; }

}  // namespace combatresult
