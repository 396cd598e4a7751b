#include "app/models/combat/diagnostics.hpp"

#include <cstdarg>

#include "core/format.hpp"
#include "core/log.hpp"

namespace combat {
namespace {

const core::LogDomain kLog("battle");

void line(core::LogLevel level, const char* fmt, va_list args) {
  if (!kLog.enabled(level)) return;
  core::logLine(level, core::vstrprintf(fmt, args));
}

}  // namespace

void printInfo(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  line(core::LogLevel::Info, fmt, args);
  va_end(args);
}

void printError(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  line(core::LogLevel::Error, fmt, args);
  va_end(args);
}

}  // namespace combat
