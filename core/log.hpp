#pragma once
// The client's log: debug, info and error lines, fanned out to sinks. The
// console sink is on by default; tests capture lines instead.
//
// Each feature logs under its own domain, whose level comes from the
// LOG_LEVELS setting ({"battle": "debug", "default": "info"}):
//   const core::LogDomain kLog("login");
//   kLog.info("connected to %s", host.c_str());   // "[login] connected to ..."
// printInfo and printError log without a domain, under the default level.

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace core {

enum class LogLevel { Debug, Info, Error };

// The least level a domain lets through; Off lets nothing through.
enum class LogThreshold { Debug, Info, Error, Off };

class LogDomain {
 public:
  // name must outlive the domain (a literal); a domain is a namespace-scope
  // constant of its feature's files.
  constexpr explicit LogDomain(const char* name) : name_(name) {}
  LogDomain(const LogDomain&) = delete;
  LogDomain& operator=(const LogDomain&) = delete;

  std::string_view name() const { return name_; }
  bool enabled(LogLevel level) const;

  void debug(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  void info(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  void error(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  // printInfo and printError of the domain's code: filtered by the domain's
  // level, written as formatted with no tag, since those texts are read (and
  // error lines reported) as they stand.
  void printInfo(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  void printError(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
  // The same for a wrapper that takes its own arguments.
  void vprint(LogLevel level, const char* fmt, va_list args) const;

 private:
  LogThreshold threshold() const;
  const char* name_;
  // The threshold and the generation of the levels it was read from, so a
  // line costs one load while the levels stay put.
  mutable std::atomic<std::uint64_t> cache_{0};
};

void printInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void printError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Unfiltered: goes to every sink as given.
void logLine(LogLevel level, std::string_view line);

using LogSink = std::function<void(LogLevel, std::string_view)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
void setConsoleLogging(bool on);
// Whether a line would reach anyone (the console or a sink): a caller with
// dear arguments checks it, with the level, before it formats.
bool logHasReceivers();

// ---- Levels per domain (the LOG_LEVELS setting) ----
//
// A table from domain name to "debug", "info", "error" or "off"; the key
// "default" gives the level of every domain not named and of printInfo and
// printError (info when absent). Empty when levels is good (nil is good),
// else the reason with the place of the bad entry (".battle: ...").
std::string checkLogLevels(const Value& levels);
// Replaces every level; nil puts every domain back at info. Raises a
// ScriptError with the reason of checkLogLevels and changes nothing when
// levels is bad.
void setLogLevels(const Value& levels);
LogThreshold logThreshold(std::string_view domain);

}  // namespace core
