#include "core/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "core/whole.hpp"

namespace core {

char* writeNumber(char* out, double n) {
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
