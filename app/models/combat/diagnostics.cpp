#include "app/models/combat/diagnostics.hpp"

#include <cstdarg>

#include "core/log.hpp"

namespace combat {
namespace {

const core::LogDomain kLog("battle");

}  // namespace

bool infoLogged() { return kLog.enabled(core::LogLevel::Info) && core::logHasReceivers(); }

void printInfo(const char* fmt, ...) {
  if (!infoLogged()) return;
  va_list args;
  va_start(args, fmt);
  kLog.vprint(core::LogLevel::Info, fmt, args);
  va_end(args);
}

void printError(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  kLog.vprint(core::LogLevel::Error, fmt, args);
  va_end(args);
}

}  // namespace combat
