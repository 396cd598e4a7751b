/*
 * Checks core::decodeUtf8 on malformed input, where no byte may be lost or replaced, and
 * core::utf8LeadLength over the edges of each lead-byte range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.hpp"

namespace {

// Each malformed byte stands for itself; well-formed characters decode.
TEST(Utf8, MalformedBytesDecodeAsThemselves) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<char32_t> want;
  };
  // E4 B8 AD carries the bits 4, 38 and 2D in hex, which join to 4E2D. C0 80 would join to 0,
  // which one byte can hold, so it stays two values.
  const Case cases[] = {
      {"a three-byte character", "\xE4\xB8\xAD", {0x4E2D}},
      {"over-long zero", "\xC0\x80", {0xC0, 0x80}},
      {"over-long slash in three bytes", "\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},
      {"over-long in four bytes", "\xF0\x8F\xBF\xBF", {0xF0, 0x8F, 0xBF, 0xBF}},
      {"the smallest four-byte character", "\xF0\x90\x80\x80", {0x10000}},
      {"the smallest two-byte character", "\xC2\x80", {0x80}},
      {"a surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
      {"a character cut short", "a\xE4\xB8", {'a', 0xE4, 0xB8}},
      {"a lone 0xFC", "\xFC", {0xFC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(core::decodeUtf8(c.text), c.want);
  }
}

// The length says nothing of validity: C0 counts as 2 and FC as 6, though the decoder above gives
// both back as single values.
TEST(Utf8, LeadLengthsFollowTheLeadByteOnly) {
  const std::pair<unsigned char, std::size_t> cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2},
                                                         {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4},
                                                         {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFF, 6}};
  for (const auto& [lead, len] : cases) EXPECT_EQ(core::utf8LeadLength(lead), len) << int(lead);
}

}  // namespace
