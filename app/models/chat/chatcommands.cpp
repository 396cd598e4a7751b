/*
 * Parses the text after the command prefix into a Command value and runs nothing itself.
 * parseCommand tries the exact names first, then the names that carry arguments, whose numbers
 * must pass the strict number helper. A failed parse returns a default Command, whose kind is
 * None.
 */
#include "app/models/chat/chatcommands.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/whole.hpp"

namespace chat {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole of s as a finite number.
std::optional<double> number(std::string_view s) {
  // from_chars does not skip leading blanks, so they have to go first.
  s = trimmed(s);
  if (s.empty()) return std::nullopt;
  double v = 0;
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Trailing characters make the whole text invalid: "10x" gives none, not 10.
  if (err != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// substr cuts at the end of s, so a text shorter than head simply compares unequal.
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

}  // namespace

bool isCommand(std::string_view text) { return startsWith(text, kCommandPrefix); }

Command parseCommand(std::string_view text) {
  using Kind = Command::Kind;
  if (!isCommand(text)) return {};
  const std::string_view name = text.substr(kCommandPrefix.size());
  if (name == "GlindWest") return {Kind::Teleport, -kTeleportStep, 0};
  if (name == "GlindEstra") return {Kind::Teleport, kTeleportStep, 0};
  if (name == "GlindSu") return {Kind::Teleport, 0, kTeleportStep};
  if (name == "GlindBelo") return {Kind::Teleport, 0, -kTeleportStep};
  if (name == "PikTrazo") return {Kind::Overlay};
  if (startsWith(name, "TorksMep")) {
    // The mask is a set of bits: a whole number.
    const std::optional<double> n = number(name.substr(8));
    const std::optional<long long> mask = n ? core::wholeIn<long long>(*n) : std::nullopt;
    if (!mask) return {};
    Command c{Kind::DebugMask};
    c.mask = *mask;
    return c;
  }
  if (startsWith(name, "FlumBarsk")) return {Kind::Sounds};
  if (startsWith(name, "GlindSorvet")) {
    const std::string_view rest = name.substr(11);
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return {};
    // "GlindSorvet10,-5" moves by 10 and -5. Only the first comma splits, so in "1,2,3" the second
    // part "2,3" is no number and the command is None.
    const std::optional<double> dx = number(rest.substr(0, comma)), dy = number(rest.substr(comma + 1));
    if (!dx || !dy) return {};
    return {Kind::Teleport, *dx, *dy};
  }
  return {};
}

}  // namespace chat
