#pragma once
// The one UTF-8 walker: character lengths, code points and back. A byte that
// starts no well-formed character (a stray continuation byte, a cut-off or
// over-long sequence, a surrogate) stands for itself, as one character whose
// code point is the byte (its Latin-1 reading), so bad text stays visible.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Bytes of the character starting at s[i] (i < s.size()): 1 to 4, and 1 for
// a byte that starts no well-formed character. Its code point goes to *cp
// when cp is given.
std::size_t utf8CharLength(std::string_view s, std::size_t i, char32_t* cp = nullptr);

// Bytes the lead byte b announces, checking nothing after it: 1 for ASCII
// and for a stray continuation byte, else 2 to 6. Editing steps by this, so
// a character cut short by the end of a text counts as one and goes whole.
std::size_t utf8LeadLength(unsigned char b);

std::vector<char32_t> decodeUtf8(std::string_view s);
// The code point cp (at most 0x10FFFF) as UTF-8, after out.
void appendUtf8(std::string& out, char32_t cp);
// Code points [from, to) of cps as UTF-8.
std::string encodeUtf8(const std::vector<char32_t>& cps, std::size_t from, std::size_t to);

}  // namespace core
