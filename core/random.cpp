/*
 * Expands a 64-bit seed into four state words with splitmix, then steps that state once per raw
 * draw; fractions and ranges are built from the same draws, so a repeated run must make its calls
 * in the same order.
 */
#include "core/random.hpp"

namespace core {
namespace {
inline std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
inline std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::seed(std::uint64_t seed) {
  for (auto& s : s_) s = splitmix(seed);
}

std::uint64_t Random::nextBits() {
  std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

double Random::nextDouble() { return static_cast<double>(nextBits() >> 11) * 0x1.0p-53; }

std::int64_t Random::range(std::int64_t lo, std::int64_t hi) {
  if (hi <= lo) return lo;
  // Unsigned subtraction stays defined even when hi - lo exceeds the signed range.
  std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  // Rejection keeps the draw unbiased: take bits under the smallest mask >= span.
  std::uint64_t mask = span;
  // For span 5 the mask becomes 7, and draws of 6 or 7 are repeated.
  mask |= mask >> 1;
  mask |= mask >> 2;
  mask |= mask >> 4;
  mask |= mask >> 8;
  mask |= mask >> 16;
  mask |= mask >> 32;
  std::uint64_t r;
  do r = nextBits() & mask;
  while (r > span);
  return lo + static_cast<std::int64_t>(r);
}

Random& scriptRandom() {
  static Random r;
  return r;
}

}  // namespace core
