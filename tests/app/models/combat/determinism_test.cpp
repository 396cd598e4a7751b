// Two runs, or two threads at once, from the same seed give the same log.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/random.hpp"
#include "app/models/combat/tinytimer.hpp"
#include "core/format.hpp"
#include "core/text.hpp"

namespace combat {
namespace {

// A small battle-shaped run: timers drawing chances and rescheduling.
std::vector<std::string> simulate(std::int64_t seed) {
  BattleLog log;
  Random random(&log);
  random.m_nLastSeed = static_cast<std::int32_t>(seed);
  TimerKeyHolder keys;
  TimerQueue queue;
  for (int unit = 0; unit < 8; ++unit) {
    queue.pushData(TinyTimer::Create(
        unit * 7,
        [&, unit] {
          const double roll = random.RandomNum(10000);
          if (roll < 3000) {
            queue.pushData(TinyTimer::Create(
                roll / 10, [&] { random.RandomNum(6); }, 1, 1, keys));
          }
          log.write(LogSite::RandomNum, "unit %d roll %s", unit, core::formatNumber(roll / 3).c_str());
        },
        0xffffff, 100 + unit, keys));
  }
  for (int step = 1; step <= 300; ++step) {
    const double clock = std::floor((step * (1.0 / 30)) * 1000);
    triggerTinyTimer(queue, clock);
    triggerTinyTimer(queue, clock + 1);
  }
  return log.lines();
}

TEST(Determinism, SameSeedSameLogInRunsAndThreads) {
  const auto first = simulate(0x7a3b11);
  ASSERT_GT(first.size(), 100u);
  EXPECT_EQ(simulate(0x7a3b11), first);
  EXPECT_NE(simulate(0x7a3b12), first);
  std::vector<std::string> a, b;
  std::thread ta([&] { a = simulate(0x7a3b11); });
  std::thread tb([&] { b = simulate(0x7a3b11); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, first);
}

// The same log in every build: CI runs this in an optimised and in a debug
// sanitizer build, and both must give this digest.
TEST(Determinism, LogDigestIsTheSameInEveryBuild) {
  std::string all;
  for (const auto& line : simulate(0x7a3b11)) all += line + "\n";
  EXPECT_EQ(core::hashBytes(all), std::size_t{2841568327044936140ull}) << std::hex << core::hashBytes(all);
}

}  // namespace
}  // namespace combat
