#pragma once
// The characters lines may break around, and line wrapping (UTF-8 itself:
// core/utf8.hpp).

#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.hpp"

namespace engine::text {

using core::decodeUtf8;
using core::encodeUtf8;
bool isCjk(char32_t c);
bool isSpace(char32_t c);

// Lines of one paragraph as [from, to) ranges of cps. advance(prev, c) is
// c's advance after prev (0 for the first of a line), with kerning. A zero
// maxWidth never wraps; otherwise lines break at spaces or around CJK
// characters, and a word longer than a line is cut where it overflows.
// Spaces at a break are dropped. With anywhere, a line may break between
// any two characters.
template <class Advance>
std::vector<std::pair<std::size_t, std::size_t>> wrapParagraph(const std::vector<char32_t>& cps, std::size_t from,
                                                               std::size_t to, float maxWidth, Advance advance,
                                                               bool anywhere = false);

bool breakBetween(char32_t before, char32_t after);

using LineRanges = std::vector<std::pair<std::size_t, std::size_t>>;

// The wrapping above for any run of items [from, to): width(i, lineStart) is
// item i's advance, breakBefore(i) whether a line may break between i - 1
// and i, space(i) whether i is a space. A line overflows past maxWidth +
// slack.
template <class Width, class BreakBefore, class Space>
LineRanges wrapItems(std::size_t from, std::size_t to, float maxWidth, float slack, Width width,
                     BreakBefore breakBefore, Space space) {
  LineRanges lines;
  if (!(maxWidth > 0)) {
    lines.push_back({from, to});
    return lines;
  }
  std::size_t start = from;
  for (;;) {
    float used = 0;
    std::size_t lastBreak = 0;  // 0: none yet in this line
    std::size_t end = to;
    for (std::size_t i = start; i < to; ++i) {
      if (i > start && breakBefore(i)) lastBreak = i;
      used += width(i, i == start);
      if (used > maxWidth + slack && !space(i) && i > start) {
        end = lastBreak > start ? lastBreak : i;
        break;
      }
    }
    std::size_t trimmed = end;
    while (trimmed > start && space(trimmed - 1)) --trimmed;
    lines.push_back({start, trimmed});
    if (end >= to) break;
    start = end;
    while (start < to && space(start)) ++start;
    if (start >= to) break;
  }
  return lines;
}

template <class Advance>
std::vector<std::pair<std::size_t, std::size_t>> wrapParagraph(const std::vector<char32_t>& cps, std::size_t from,
                                                               std::size_t to, float maxWidth, Advance advance,
                                                               bool anywhere) {
  auto width = [&](std::size_t i, bool lineStart) { return advance(lineStart ? 0 : cps[i - 1], cps[i]); };
  auto breakBefore = [&](std::size_t i) { return anywhere || breakBetween(cps[i - 1], cps[i]); };
  auto space = [&](std::size_t i) { return isSpace(cps[i]); };
  return wrapItems(from, to, maxWidth, 0.0f, width, breakBefore, space);
}

}  // namespace engine::text
