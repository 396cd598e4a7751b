#pragma once
// The overlay's rules, apart from its drawing: the file checksum of the
// version check, which server paths may be looked up, how an edited text
// becomes a field's value, and where "search error" scrolls to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.hpp"
#include "native/qelnetmsg.hpp"

namespace appdebug {

// Over the bytes in order: c = ((c << 4) & 0xFFFFFF0) + ((c >> 24) & 0xF) + b,
// from 0; "abc" gives 26499.
std::uint32_t fileChecksum(std::string_view bytes);

// A path from the server is looked up only when it is relative and has no
// ".." part, so no file outside the search paths is read.
bool isSafeRelativePath(std::string_view path);

// The value an edited text gives a field of that schema type, or the
// warning that refuses it.
struct ModifyValue {
  core::Value value;  // nil when refused
  std::string warning;
};
ModifyValue modifyValue(std::string_view type, const std::string& text);

// Where "search error" moves the view: the top (distance from the top of
// the content) of the first coloured line below viewTop, else of the first
// coloured line; none without one. heights and coloured are per line.
std::optional<double> nextColouredTop(const std::vector<double>& heights, const std::vector<bool>& coloured,
                                      double viewTop);

// The answer of the version check: an error text, or the server's files
// with their checksums. A cut-short or mistyped answer is refused whole
// (malformed names what is wrong).
struct VersionEntry {
  std::string path;
  std::int64_t checksum = 0;
};
struct VersionAnswer {
  std::string error;
  std::vector<VersionEntry> entries;
  std::string malformed;
};
VersionAnswer decodeVersionAnswer(const native::QelNetMsg& msg);

}  // namespace appdebug
