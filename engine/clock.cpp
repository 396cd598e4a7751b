/*
 * Reads the wall clock and a monotonic clock, each through a replaceable function that wins
 * whenever it is set.
 */
#include "engine/clock.hpp"

#include <chrono>
#include <utility>

namespace engine {
namespace {
// Held inside a function, so it is built on first use and can be set even during static
// initialisation.
std::function<std::int64_t()>& deviceClock() {
  static std::function<std::int64_t()> c;
  return c;
}
std::function<double()>& processClock() {
  static std::function<double()> c;
  return c;
}
}  // namespace

std::int64_t deviceSeconds() {
  if (deviceClock()) return deviceClock()();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

double processSeconds() {
  if (processClock()) return processClock()();
  using namespace std::chrono;
  // Zero is the first call that reads the real clock, not the program's start.
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

void setDeviceClock(std::function<std::int64_t()> clock) { deviceClock() = std::move(clock); }
void setProcessClock(std::function<double()> clock) { processClock() = std::move(clock); }

}  // namespace engine
