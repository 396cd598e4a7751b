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

void setErrorHook(ErrorHook h) { hook() = std::move(h); }

void reportError(const std::string& message) {
  if (hook()) {
    hook()(message);
  } else {
    logLine(LogLevel::Error, message);
  }
}

}  // namespace core
