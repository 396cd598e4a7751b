#include "core/format.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "core/whole.hpp"

namespace core {

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight decimal digits of u < 10^8, leading zeros kept, as one word:
// the first digit the lowest byte (the first in memory). Both halves of
// four digits, then the four pairs, then the eight digits are split at
// once, each part in its own lane of the word; the multiplications by
// 10486 / 2^20 and 103 / 2^10 are exact quotients by 100 and 10 for the
// lanes' ranges (below 10^4 and 10^2).
std::uint64_t eightDigits(std::uint32_t u) {
  const std::uint64_t halves = (u / 10000) | (static_cast<std::uint64_t>(u % 10000) << 32);
  const std::uint64_t high = ((halves * 10486) >> 20) & 0x0000007f0000007full;
  const std::uint64_t pairs = ((halves - 100 * high) << 16) + high;
  std::uint64_t tens = ((pairs * 103) >> 10) & 0x000f000f000f000full;
  tens += (pairs - 10 * tens) << 8;
  return tens + 0x3030303030303030ull;
}

}  // namespace

char* writeDigits(char* out, std::uint32_t u) {
  static_assert(std::endian::native == std::endian::little, "the first byte in memory is the lowest");
  if (u >= 100000000) {
    // Nine or ten digits: the first one or two, then eight.
    const std::uint32_t first = u / 100000000;
    if (first >= 10) {
      std::memcpy(out, kDigitPairs + 2 * first, 2);
      out += 2;
    } else {
      *out++ = static_cast<char>('0' + first);
    }
    const std::uint64_t rest = eightDigits(u - first * 100000000);
    std::memcpy(out, &rest, 8);
    return out + 8;
  }
  // The digit count from the bit count: bits × log10(2), less one where u
  // lies below that power of ten (the 0 first makes 0 one digit).
  static constexpr std::uint32_t kPowers[] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  const int bits = 32 - __builtin_clz(u | 1);
  const int t = (bits * 1233) >> 12;
  const int len = t + 1 - (u < kPowers[t] ? 1 : 0);
  // The leading zeros shifted out; the bytes past the digits are written
  // over next or left past the text's end.
  const std::uint64_t digits = eightDigits(u) >> (8 * (8 - len));
  std::memcpy(out, &digits, 8);
  return out + len;
}

char* writeOtherNumber(char* out, double n) {
  // Whole numbers below 1e14 read as %.14g writes them, without its cost
  // (negative zero keeps its sign there, so it takes the slow way).
  constexpr long long kBelow = 100000000000000;  // 1e14: from here on %.14g writes an exponent
  if (const auto whole = wholeIn<long long>(n, {-kBelow + 1, kBelow - 1}); whole && (*whole != 0 || !std::signbit(n)))
    return std::to_chars(out, out + kNumberRoom, *whole).ptr;
  // %.14g's text, the same digits and exponent form, without its cost.
  if (std::isfinite(n))
    if (const auto r = std::to_chars(out, out + kNumberRoom - 1, n, std::chars_format::general, 14);
        r.ec == std::errc())
      return r.ptr;
  const int len = std::snprintf(out, kNumberRoom, "%.14g", n);
  return out + std::min(std::max(len, 0), kNumberRoom - 1);
}

void appendNumber(std::string& out, double n) {
  char buf[kNumberRoom];
  out.append(buf, writeNumber(buf, n));
}

std::string formatNumber(double n) {
  std::string s;
  appendNumber(s, n);
  return s;
}

std::string vstrprintf(const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char buf[256];
  int len = std::vsnprintf(buf, sizeof buf, fmt, copy);
  va_end(copy);
  if (len < 0) return {};
  if (static_cast<std::size_t>(len) < sizeof buf) return std::string(buf, static_cast<std::size_t>(len));
  std::string out(static_cast<std::size_t>(len), '\0');
  std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  return out;
}

std::string strprintf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = vstrprintf(fmt, args);
  va_end(args);
  return s;
}

}  // namespace core
