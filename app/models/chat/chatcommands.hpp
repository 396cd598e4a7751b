#pragma once
// The channel page's developer commands: an input starting "Vemo:" is
// never sent as a line; in a developer build it names one of these.

#include <string_view>

namespace chat {

inline constexpr std::string_view kCommandPrefix = "Vemo:";
inline constexpr double kTeleportStep = 100;

struct Command {
  enum class Kind { None, Teleport, Overlay, DebugMask, Sounds };
  Kind kind = Kind::None;
  double dx = 0, dy = 0;  // Teleport: the move from the "map" position
  long long mask = 0;     // DebugMask
  bool operator==(const Command&) const = default;
};

bool isCommand(std::string_view text);
// What a command input does; Kind::None for an unknown name and for a
// mask or move without valid numbers.
Command parseCommand(std::string_view text);

}  // namespace chat
