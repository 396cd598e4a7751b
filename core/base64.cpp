// Base64 decoding by a table of the alphabet, strict about padding.

#include "core/base64.hpp"

#include <array>

namespace core {

bool decodeBase64(std::string_view in, std::vector<std::uint8_t>& out) {
  static const auto table = [] {
    std::array<std::int8_t, 256> t{};
    t.fill(-1);
    const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(a[i])] = static_cast<std::int8_t>(i);
    return t;
  }();
  out.clear();
  out.reserve(in.size() / 4 * 3 + 3);
  std::uint32_t acc = 0;
  int bits = 0, count = 0, pad = 0;
  for (char ch : in) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++pad;
      ++count;
      if (pad > 2) return false;
      continue;
    }
    if (pad > 0) return false;  // data after padding
    const int v = table[c];
    if (v < 0) return false;
    ++count;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
    }
  }
  if (pad > 0 && count % 4 != 0) return false;
  if (count % 4 == 1) return false;
  // Bits left over from an unpadded tail must be zero.
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return false;
  return true;
}

}  // namespace core
