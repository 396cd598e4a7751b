#include "app/models/combat/random.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

// Floored remainder on doubles, as the draw and the constant pick use it.
double floorMod(double a, double n) { return a - std::floor(a / n) * n; }

// Out of line, so a draw nobody logs stays a few instructions.
[[gnu::noinline]] void logDraw(BattleLog* log, std::int32_t last, std::uint32_t band, double n, double result) {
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
    // The eight digits built in one word, one nibble a byte, most
    // significant first in memory, then stored at once (the bytes past the
    // significant digits are written over next).
    const int digits = v ? (35 - __builtin_clz(v)) / 4 : 1;
    std::uint64_t x = v;
    x = ((x & 0xffff0000u) << 16) | (x & 0xffffu);
    x = ((x & 0x0000ff000000ff00u) << 8) | (x & 0x000000ff000000ffu);
    x = ((x & 0x00f000f000f000f0u) << 4) | (x & 0x000f000f000f000fu);
    x = __builtin_bswap64(x);
    const std::uint64_t letters = ((x + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    const std::uint64_t word = (x + 0x3030303030303030u + letters * ('a' - '0' - 10)) >> (8 * (8 - digits));
    static_assert(std::endian::native == std::endian::little, "the first byte in memory is the lowest");
    std::memcpy(at, &word, sizeof word);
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
  if (log)
    log->writeText(LogSite::RandomNum, line);
  else
    printInfo("%.*s", static_cast<int>(line.size()), line.data());
}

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
  if (m_logFunc ? m_logFunc->gathering() : infoLogged()) logDraw(m_logFunc, last, band, n, result);
  return result;
}

double Random::RandomConstSeed(double n, double seed) {
  if (!(n > 0)) return 0;
  return floorMod(seed > 0 ? seed : -seed, n);
}

}  // namespace combat
