// Decoding checks every continuation byte and the range of the code point,
// so that each malformed byte falls back to itself alone.

#include "core/utf8.hpp"

namespace core {

// The lead byte gives a length, and the bytes after it are then checked and folded in six bits at
// a time. C3 A9 has length 2: C3 leaves 3, and (3 << 6) | 0x29 gives 0xE9.
std::size_t utf8CharLength(std::string_view s, std::size_t i, char32_t* cp) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  // Bytes 80 to BF and F8 to FF match no pattern and get 0, which makes ok false below.
  const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  bool ok = len > 0 && i + len <= s.size();
  char32_t c = 0;
  if (ok) {
    // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    c = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (n & 0x3F);
    }
  }
  // An over-long form (C0 80 for 0) is no character: each byte is its own.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (!ok || c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    if (cp) *cp = b;
    return 1;
  }
  if (cp) *cp = c;
  return len;
}

// Bytes from F8 up give 5 or 6 here, though utf8CharLength takes them as single bytes. The result
// can run past the end of the text, so the caller has to bound it.
std::size_t utf8LeadLength(unsigned char b) {
  if (b < 0xC0) return 1;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  if (b < 0xF8) return 4;
  if (b < 0xFC) return 5;
  return 6;
}

std::vector<char32_t> decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  // A character takes at least one byte, so the byte count is enough room.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    i += utf8CharLength(s, i, &cp);
    out.push_back(cp);
  }
  return out;
}

// A stray FF decoded to code point 0xFF is written here as C3 BF, so malformed text does not come
// back byte for byte.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// An end beyond the list stops at its last code point, and from >= to gives an empty string.
std::string encodeUtf8(const std::vector<char32_t>& cps, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < cps.size(); ++i) appendUtf8(out, cps[i]);
  return out;
}

}  // namespace core
