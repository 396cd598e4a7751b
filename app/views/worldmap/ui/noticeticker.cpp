/*
 * Decides which notices to queue and how long a line takes to cross the strip.
 */
#include "app/views/worldmap/ui/noticeticker.hpp"

namespace worldmap::notice {

void Refill(const std::vector<Row>& rows, double now, std::deque<std::string>& queue, std::map<double, double>& times) {
  if (!queue.empty()) return;
  for (const Row& r : rows) {
    auto it = times.find(r.id);
    const std::optional<double> next = DueTime(r, it == times.end() ? 0 : it->second, now);
    if (!next) continue;
    times[r.id] = *next;
    queue.push_back(r.content);
  }
}

// With start 100, interval 60 and a late end, the first call from 100 on gives 100, the next past
// 100 gives 160, and 220 comes only past 160.
std::optional<double> DueTime(const Row& r, double t, double now) {
  if (t == 0) {
    if (now >= r.startTime) return r.startTime;
  } else if (now > t && t < r.endTime && r.intervalTime > 0) {
    return t + r.intervalTime;
  }
  return std::nullopt;
}

Legs LegsFor(float w, float W) { return {W, W / 4 - w, (w + 3 * W / 4) / kSpeed, -w, (W / 4) / kSpeed}; }

}  // namespace worldmap::notice
