#include "app/models/combat/random.hpp"

#include <array>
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

// "00" to "ff": the two hex digits of every byte value.
constexpr std::array<char, 512> kHexPairs = [] {
  std::array<char, 512> pairs{};
  constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < 256; ++i) {
    pairs[2 * i] = kDigits[i >> 4];
    pairs[2 * i + 1] = kDigits[i & 15];
  }
  return pairs;
}();

// The eight hex digits of v in one word, most significant first in memory,
// and how many of them are significant (the bytes past those are written
// over next).
struct HexWord {
  std::uint64_t word;
  int digits;
};
[[gnu::always_inline]] inline HexWord hexWord(std::uint32_t v) {
  static_assert(std::endian::native == std::endian::little, "the first byte in memory is the lowest");
  const auto pair = [](std::uint32_t byte) {
    std::uint16_t p;
    std::memcpy(&p, kHexPairs.data() + 2 * byte, 2);
    return static_cast<std::uint64_t>(p);
  };
  const int digits = v ? (35 - __builtin_clz(v)) / 4 : 1;
  const std::uint64_t word =
      pair(v >> 24) | pair((v >> 16) & 255) << 16 | pair((v >> 8) & 255) << 32 | pair(v & 255) << 48;
  return {word >> (8 * (8 - digits)), digits};
}

// Room for a replaced location text in front of the line; a longer one
// takes the log's general way.
constexpr std::size_t kPrefixRoom = 96;

// Out of line, so a draw nobody logs stays a few instructions.
[[gnu::noinline]] void logDraw(BattleLog* log, std::int32_t last, std::uint32_t band, double n, double result) {
  // Written by hand: a draw is the commonest line of a battle, and these
  // are the texts of "random number last seed: 0x%x this seed: 0x%x
  // band:0x%x num:%s result:%s" with n and result in the default number
  // text (%.14g). The line is built whole, its location first, and handed
  // to the log in one piece.
  const std::string_view prefix = log ? log->linePrefix(LogSite::RandomNum) : std::string_view();
  const bool whole = log && prefix.size() <= kPrefixRoom;
  char line[kPrefixRoom + 192];
  char* const text = line + (whole ? prefix.size() : 0);
  char* at = text;
  const auto put = [&at]<std::size_t N>(const char(&part)[N]) {
    std::memcpy(at, part, N - 1);
    at += N - 1;
  };
  const auto hex = [&at](HexWord h) {
    std::memcpy(at, &h.word, sizeof h.word);
    at += h.digits;
  };

  put("random number last seed: 0x");
  hex(hexWord(static_cast<std::uint32_t>(last) & 0x7fffffffu));
  const HexWord bandHex = hexWord(band);
  put(" this seed: 0x");
  hex(bandHex);
  put(" band:0x");
  hex(bandHex);
  put(" num:");
  at = core::writeNumber(at, n);
  put(" result:");
  at = core::writeNumber(at, result);
  if (!whole) {
    const std::string_view own(text, static_cast<std::size_t>(at - text));
    if (log)
      log->writeText(LogSite::RandomNum, own);
    else
      printInfo("%.*s", static_cast<int>(own.size()), own.data());
    return;
  }
  // The usual location copies as a fixed run of bytes.
  if (prefix.size() == kRandomNumPrefix.size())
    std::memcpy(line, prefix.data(), kRandomNumPrefix.size());
  else
    std::memcpy(line, prefix.data(), prefix.size());
  *at++ = '\n';
  log->writeLine(std::string_view(line, static_cast<std::size_t>(at - line)));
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
