#pragma once
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <string>

namespace core {

// Shortest form with at most 14 significant digits ("%.14g"): 3, 0.5, 1e+15.
std::string formatNumber(double n);
void appendNumber(std::string& out, double n);
// Room for writeNumber's text.
inline constexpr int kNumberRoom = 32;
// The decimal digits of u at out (room for 10 bytes); the end of the text.
char* writeDigits(char* out, std::uint32_t u);
// writeNumber's way for the numbers its inline test leaves.
char* writeOtherNumber(char* out, double n);

// The same text written at out, which has room for kNumberRoom bytes; the
// end of the text.
inline char* writeNumber(char* out, double n) {
  // Whole numbers in [0, 2^32) (draws, ids, counts: most numbers of a battle
  // line) read as their digits; negative zero takes the other way, which
  // keeps its sign.
  if (n >= 0 && n < 4294967296.0) {
    const auto u = static_cast<std::uint32_t>(n);
    if (static_cast<double>(u) == n && (u != 0 || !std::signbit(n))) return writeDigits(out, u);
  }
  return writeOtherNumber(out, n);
}

std::string strprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vstrprintf(const char* fmt, va_list args);

}  // namespace core
