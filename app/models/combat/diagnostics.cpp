/*
 * Sends formatted battle messages to one log domain. Info lines are dropped before formatting when
 * nobody would receive them, while error lines are formatted first because the same text may also
 * be raised.
 */
#include "app/models/combat/diagnostics.hpp"

#include <cstdarg>

#include <string>
#include <utility>

#include "core/error.hpp"
#include "core/errortrace.hpp"
#include "core/format.hpp"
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
  std::string text = core::vstrprintf(fmt, args);
  va_end(args);
  // Passed through "%s" so that a percent sign in the finished text is not read as a format.
  kLog.printError("%s", text.c_str());
  // The editor build stops the reporting operation, as core::printError does.
  if (core::printErrorRaises()) core::raise(std::move(text));
}

}  // namespace combat
