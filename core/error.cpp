#include "core/error.hpp"

#include "core/log.hpp"

namespace core {
namespace {
ErrorHook& hook() {
  static ErrorHook h;
  return h;
}
}  // namespace

void raise(std::string message) { throw ScriptError(std::move(message)); }

void raiseBadArgument(std::size_t n, std::string_view fn, std::string_view why) {
  raise("bad argument #" + std::to_string(n) + " to '" + std::string(fn) + "' (" + std::string(why) + ")");
}

void raiseBadArgument(std::size_t n, std::string_view fn, std::string_view expected, std::string_view got) {
  raiseBadArgument(n, fn, std::string(expected) + " expected, got " + std::string(got));
}

void setErrorHook(ErrorHook h) { hook() = std::move(h); }

void reportError(const std::string& message) {
  if (hook()) {
    hook()(message);
  } else {
    logLine(LogLevel::Error, message);
  }
}

}  // namespace core
