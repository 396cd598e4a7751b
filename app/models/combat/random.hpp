#pragma once
// The battle's only source of chance: a 32-bit multiply-and-swap generator
// whose every draw writes a battle log line, so a divergence from the
// server shows at the first draw where it happens.

#include <cstdint>

namespace combat {

class BattleLog;

class Random {
 public:
  static constexpr std::int32_t kDefaultSeed = 0x16807;

  // Without a battle log the draw lines go to the info log.
  explicit Random(BattleLog* log = nullptr) : m_logFunc(log) {}

  void setLogFunc(BattleLog* log) { m_logFunc = log; }

  // Pure step: the low 32 bits of seed * 0x16807 with their halves swapped,
  // read as a signed number.
  static std::int32_t NextSeed(std::int64_t seed);
  // A seed from the wire or a record: the low 32 bits of its whole part, read
  // as signed (the steps use no more); NaN, infinities and numbers beyond 64
  // bits give 0.
  static std::int32_t seedFrom(double seed);
  // A number in [0, n); one step and one log line. n <= 0 gives 0 and
  // neither steps nor logs.
  double RandomNum(double n);
  // A number in [0, n) from the seed alone; no state, no log.
  static double RandomConstSeed(double n, double seed);

  std::int32_t m_nLastSeed = kDefaultSeed;

 private:
  BattleLog* m_logFunc;
};

}  // namespace combat
