/*
 * Sorts code points into spaces, CJK characters and punctuation, and from these decides where a
 * line may break. The wrapping template in the header puts breakBetween to each neighbouring pair,
 * unless it may break anywhere.
 */
#include "engine/text/utf8.hpp"

namespace engine::text {

bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

namespace {

// Punctuation that must not start a line, and that must not end one.
bool noLineStart(char32_t c) {
  switch (c) {
    case 0xFF0C:
    case 0x3002:
    case 0x3001:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1B:
    case 0xFF1A:
    case 0xFF09:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x201D:
    case 0x2019:
    case 0x3011:
    case ',':
    case '.':
    case '!':
    case '?':
    case ';':
    case ':':
    case ')': return true;
    default: return false;
  }
}

bool noLineEnd(char32_t c) {
  switch (c) {
    case 0xFF08:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x201C:
    case 0x2018:
    case 0x3010:
    case '(': return true;
    default: return false;
  }
}

}  // namespace

// The order of the tests matters: 0xFF0C lies in a CJK range too, so between 0x4E2D and 0xFF0C
// only the earlier punctuation test prevents a break. Two Latin letters reach the last line and
// give false.
bool breakBetween(char32_t before, char32_t after) {
  if (isSpace(after)) return false;  // break after the spaces, not before
  if (noLineStart(after) || noLineEnd(before)) return false;
  return isSpace(before) || isCjk(before) || isCjk(after);
}

}  // namespace engine::text
