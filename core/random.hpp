#pragma once
// The script random generator (xoshiro256**), seeded explicitly so that a
// run can be repeated from its seed.

#include <cstdint>

namespace core {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { this->seed(seed); }
  void seed(std::uint64_t seed);
  std::uint64_t nextBits();
  // Uniform in [0, 1).
  double nextDouble();
  // Uniform whole number in [lo, hi]; lo when hi < lo.
  std::int64_t range(std::int64_t lo, std::int64_t hi);

 private:
  std::uint64_t s_[4];
};

// The process-wide script generator (the one the app seeds at start-up).
Random& scriptRandom();

}  // namespace core
