#pragma once
// The client's log: info lines and error lines, fanned out to sinks.
// The console sink is on by default; tests capture lines instead.

#include <functional>
#include <string_view>

namespace core {

enum class LogLevel { Info, Error };

void printInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void printError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(LogLevel level, std::string_view line);

using LogSink = std::function<void(LogLevel, std::string_view)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
void setConsoleLogging(bool on);

}  // namespace core
