/*
 * Picks the writable folder by trying the environment variables in a fixed order, and returns
 * either a path with a closing slash or an error text.
 */
#include "engine/writable_path.hpp"

#include <errno.h>

#include <cstdlib>

namespace engine {

namespace {

std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// Set, not empty and absolute.
const char* absoluteValue(const EnvLookup& env, const char* name) {
  const char* v = env(name);
  return v && v[0] == '/' ? v : nullptr;
}

}  // namespace

WritablePathChoice chooseWritablePath(std::string_view program, const EnvLookup& env) {
  if (const char* given = env("GAME_WRITABLE_PATH"); given && *given) return {withSlash(given), ""};
  // The name becomes one folder in the paths below, so it has to be a single path segment.
  // GAME_WRITABLE_PATH needs no name, which is why it is tried before this test.
  if (program.empty() || program.find('/') != std::string_view::npos || program == "." || program == "..")
    return {"", "no writable folder: the program name \"" + std::string(program) + "\" cannot name a folder"};
  if (const char* data = absoluteValue(env, "XDG_DATA_HOME")) return {withSlash(data) + std::string(program) + "/", ""};
  if (const char* home = absoluteValue(env, "HOME"))
    return {withSlash(home) + ".local/share/" + std::string(program) + "/", ""};
  return {"",
          "no writable folder: HOME is not an absolute path and XDG_DATA_HOME is not set; "
          "set GAME_WRITABLE_PATH to the folder to use"};
}

const char* processEnv(const char* name) { return std::getenv(name); }

// A glibc variable: the part of argv[0] after its last slash.
std::string programName() { return program_invocation_short_name; }

}  // namespace engine
