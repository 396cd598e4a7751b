/*
 * Works out the overlay's decisions from plain values, without touching a node or keeping state.
 * Refusals come back as data, such as a flag, an empty optional or a text with the reason, and the
 * tabs decide what to show.
 */
#include "app/debug/debugrules.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/whole.hpp"

namespace appdebug {

std::uint32_t fileChecksum(std::string_view bytes) {
  std::uint32_t c = 0;
  // Rotates a 28-bit value left by four bits, then adds the byte. For "ab", 0x61 becomes 0x610 +
  // 0x62 = 0x672, or 1650. The unsigned type keeps bytes above 0x7f from being added as negative
  // numbers.
  for (unsigned char b : bytes) c = ((c << 4) & 0xFFFFFF0u) + ((c >> 24) & 0xFu) + b;
  return c;
}

bool isSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  // "C:..." and "file:..." name places of their own.
  if (path.find(':') != std::string_view::npos) return false;
  std::size_t from = 0;
  // Only a whole part equal to ".." is refused: "a/../b" fails and "a..b/c" passes. The last part
  // sets from to size + 1, which ends the loop.
  while (from <= path.size()) {
    std::size_t slash = path.find('/', from);
    if (slash == std::string_view::npos) slash = path.size();
    if (path.substr(from, slash - from) == "..") return false;
    from = slash + 1;
  }
  return true;
}

ModifyValue modifyValue(std::string_view type, const std::string& text) {
  // Text fields take any input, the empty text included.
  if (type == "string") return {core::Value(text), {}};
  if (type != "number") return {{}, "modify data type " + std::string(type) + " unknow"};
  const std::string refused = "input " + text + " can't convert to number";
  if (text.empty()) return {{}, refused};
  errno = 0;
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  // The whole text must be used up, so "12x" is refused, as are "inf" and "nan".
  if (end == text.c_str() || *end != '\0' || !std::isfinite(n)) return {{}, refused};
  // Only a text that is the number's own shortest form: "042", "42.0",
  // "+42" and "4e1" are refused, and so is more than 14 digits.
  char back[64];
  std::snprintf(back, sizeof back, "%.14g", n);
  // For example "1.50" prints back as "1.5" and is refused, while "1.5" is accepted.
  if (text != back) return {{}, refused};
  return {core::Value(n), {}};
}

// Adds up heights to find each line's top. With heights 10, 20, 30 and the last two coloured, the
// tops are 10 and 30: a view at 10 gets 30, and a view at 30 gets 10 again.
std::optional<double> nextColouredTop(const std::vector<double>& heights, const std::vector<bool>& coloured,
                                      double viewTop) {
  std::optional<double> first;
  double y = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    if (i < coloured.size() && coloured[i]) {
      // Strictly below, or a line already at the top would be found over and over.
      if (y > viewTop) return y;
      if (!first) first = y;
    }
    y += heights[i];
  }
  return first;
}

namespace {

// Accepts a number held as an integer or as a double with a whole value.
std::optional<std::int64_t> wholeField(const native::QelNetMsg::Field& f) {
  if (const auto* n = std::get_if<std::int64_t>(&f)) return *n;
  if (const auto* d = std::get_if<double>(&f)) return core::wholeIn<std::int64_t>(*d);
  return std::nullopt;
}

}  // namespace

// Expects an error text, then a count, then pairs of path and checksum. A non-empty error ends the
// decoding there.
VersionAnswer decodeVersionAnswer(const native::QelNetMsg& msg) {
  VersionAnswer out;
  const auto& fields = msg.fields();
  if (fields.empty() || !std::holds_alternative<std::string>(fields[0])) {
    out.malformed = "no error text first";
    return out;
  }
  out.error = std::get<std::string>(fields[0]);
  if (!out.error.empty()) return out;
  const std::optional<std::int64_t> count = fields.size() > 1 ? wholeField(fields[1]) : std::nullopt;
  // Guards the unsigned subtraction when fewer than two fields came. Seven fields hold two pairs,
  // so a count of 3 is refused.
  const std::size_t pairs = fields.size() < 2 ? 0 : (fields.size() - 2) / 2;
  // The sign is tested before the cast, which would turn a negative count into a huge one. Passing
  // this check keeps the loop's indexes in range.
  if (!count || *count < 0 || static_cast<std::uint64_t>(*count) > pairs) {
    out.malformed = "no entry count, or more entries than follow";
    return out;
  }
  for (std::int64_t i = 0; i < *count; ++i) {
    const auto& path = fields[2 + 2 * static_cast<std::size_t>(i)];
    const std::optional<std::int64_t> crc = wholeField(fields[3 + 2 * static_cast<std::size_t>(i)]);
    if (!std::holds_alternative<std::string>(path) || !crc || *crc < 0) {
      out.malformed = "entry " + std::to_string(i + 1) + " is not a path and a checksum";
      // One bad entry refuses the whole answer, so no partial list is returned.
      out.entries.clear();
      return out;
    }
    out.entries.push_back({std::get<std::string>(path), *crc});
  }
  return out;
}

}  // namespace appdebug
