/*
 * Answers the prize wheel's questions from record values and animates the spin. The server's reply
 * is reduced to a slot by spinPrize, and WheelChase then walks the highlight there, one frame()
 * call per frame. The chase keeps its position and timing between calls, while the other functions
 * hold no state.
 */
#include "app/models/activity/bigwheelrules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/controls/message/synctimer.hpp"
#include "core/whole.hpp"

namespace activity {

WheelCounters wheelCounters(double todaytimes, double times, double refreshTime, double wheelTimes, double now) {
  if (!app::sameServerDay(refreshTime, now)) return {1, wheelTimes};
  return {todaytimes, times};
}

bool chestClaimed(double bitreward, double id) {
  const std::optional<int> bit = core::wholeIn<int>(id - 1, {0, 52});
  // Up to 2^53 - 1 a double holds whole numbers exactly, so each of the 53 bits can be relied on.
  const std::optional<std::int64_t> bits = core::wholeIn<std::int64_t>(bitreward, {0, (std::int64_t{1} << 53) - 1});
  return bit && bits && ((*bits >> *bit) & 1);
}

float chestPlace(float barX, float barWidth, double times, double maxTimes) {
  if (!(maxTimes > 0)) return barX;
  return barX + static_cast<float>(barWidth * times / maxTimes);
}

double barPercent(double sumTimes, double maxTimes) {
  if (!(maxTimes > 0)) return 0;
  return 100 * std::min(maxTimes, std::max(0.0, sumTimes)) / maxTimes;
}

std::optional<int> spinPrize(const std::vector<SpinDrop>& drops) {
  if (drops.empty()) return std::nullopt;
  return core::wholeIn<int>(drops.back().posId, {1, kWheelSlots});
}

WheelChase::Frame WheelChase::frame() {
  Frame f;
  // A step sets the counter to 3, so at normal speed three waiting frames follow each lit one.
  if (counter > 0) {
    --counter;
    return f;
  }
  f.lit = index;
  counter = kStepCounter;
  if (prize && steps > kFreeSteps) {
    int d = *prize - index;
    if (d < 0) d += kWheelSlots;
    // Slowing starts only at exactly 3 slots before the prize. If the free steps end closer than
    // that, the highlight passes the prize and goes round again, so the slowdown is complete.
    if (!approach && d == kApproach) approach = true;
    if (approach) {
      if (d == 0) {
        f.rest = true;
        return f;
      }
      if (d <= kApproach) counter = kSlowDown[d - 1];
    }
  }
  index = index % kWheelSlots + 1;
  ++steps;
  return f;
}

}  // namespace activity
