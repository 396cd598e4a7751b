#include "app/models/combat/random.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// "00" to "ff", the two digits of every byte.
constexpr auto kHexPairs = [] {
  std::array<char, 512> pairs{};
  for (int b = 0; b < 256; ++b) {
    pairs[2 * b] = "0123456789abcdef"[b >> 4];
    pairs[2 * b + 1] = "0123456789abcdef"[b & 0xf];
  }
  return pairs;
}();

// Floored remainder on doubles, as the draw and the constant pick use it.
double floorMod(double a, double n) { return a - std::floor(a / n) * n; }

}  // namespace

std::int32_t Random::NextSeed(std::int64_t seed) {
  const std::uint32_t num = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed) * 0x16807u);
  const std::uint32_t swapped = (num << 16) | (num >> 16);
  return static_cast<std::int32_t>(swapped);
}

std::int32_t Random::seedFrom(double seed) {
  const std::int64_t whole = core::wholeOr<std::int64_t>(std::trunc(seed), 0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}

double Random::RandomNum(double n) {
  if (!(n > 0)) return 0;
  const std::int32_t last = m_nLastSeed;
  m_nLastSeed = NextSeed(last);
  const std::uint32_t band = static_cast<std::uint32_t>(m_nLastSeed) & 0x7fffffffu;
  const double result = floorMod(static_cast<double>(band), n);
  if (m_logFunc ? !m_logFunc->gathering() : !infoLogged()) return result;
  // Written by hand: a draw is the commonest line of a battle, and these
  // are the texts of "random number last seed: 0x%x this seed: 0x%x
  // band:0x%x num:%s result:%s" with n and result in the default number
  // text (%.14g).
  char text[192];
  char* at = text;
  const auto put = [&at]<std::size_t N>(const char(&part)[N]) {
    std::memcpy(at, part, N - 1);
    at += N - 1;
  };
  const auto hex = [&at](std::uint32_t v) {
    // All eight digits two at a time, then the significant ones moved in
    // one fixed-size copy (the spare bytes behind are written over next).
    const int digits = v ? (35 - __builtin_clz(v)) / 4 : 1;
    char all[16] = {};
    for (int pair = 3; pair >= 0; --pair, v >>= 8) std::memcpy(all + 2 * pair, kHexPairs.data() + 2 * (v & 0xffu), 2);
    std::memcpy(at, all + 8 - digits, 8);
    at += digits;
  };
  put("random number last seed: 0x");
  hex(static_cast<std::uint32_t>(last) & 0x7fffffffu);
  put(" this seed: 0x");
  hex(band);
  put(" band:0x");
  hex(band);
  put(" num:");
  at = core::writeNumber(at, n);
  put(" result:");
  at = core::writeNumber(at, result);
  const std::string_view line(text, static_cast<std::size_t>(at - text));
  if (m_logFunc)
    m_logFunc->writeText(LogSite::RandomNum, line);
  else
    printInfo("%.*s", static_cast<int>(line.size()), line.data());
  return result;
}

double Random::RandomConstSeed(double n, double seed) {
  if (!(n > 0)) return 0;
  return floorMod(seed > 0 ? seed : -seed, n);
}

}  // namespace combat
