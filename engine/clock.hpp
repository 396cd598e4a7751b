#pragma once
// The platform's clocks, injectable so that tests never sleep.

#include <cstdint>
#include <functional>

namespace engine {

// Device (wall) time in whole seconds since the epoch.
std::int64_t deviceSeconds();
// Monotonic process clock in seconds.
double processSeconds();

void setDeviceClock(std::function<std::int64_t()> clock);  // empty: the real clock
void setProcessClock(std::function<double()> clock);       // empty: the real clock

}  // namespace engine
