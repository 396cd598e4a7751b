#pragma once
// Where the writable folder (saved login, local settings, downloads) is when
// the program does not set it: GAME_WRITABLE_PATH when set and not empty,
// else "$XDG_DATA_HOME/<program>/", else "$HOME/.local/share/<program>/".
// Never the working directory: a relative XDG_DATA_HOME is ignored (as the
// XDG rules ask), and without an absolute HOME there is no default at all,
// only an error naming the variables that would give one.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct WritablePathChoice {
  std::string path;   // ends with "/"; empty on error
  std::string error;  // empty on success
};

// env gives the value of an environment variable, or null when unset.
using EnvLookup = std::function<const char*(const char* name)>;
WritablePathChoice chooseWritablePath(std::string_view program, const EnvLookup& env);
// The process's own environment.
const char* processEnv(const char* name);

// The running executable's file name, the <program> above.
std::string programName();

}  // namespace engine
