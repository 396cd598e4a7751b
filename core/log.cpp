#include "core/log.hpp"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/format.hpp"

namespace core {
namespace {

struct SinkEntry {
  int id;
  LogSink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool console = true;
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

void logLine(LogLevel level, std::string_view line) {
  LogState& s = state();
  if (s.console) {
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
  }
  // A sink may add or remove sinks while it runs.
  std::vector<SinkEntry> sinks = s.sinks;
  for (auto& e : sinks) e.sink(level, line);
}

void printInfo(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string line = vstrprintf(fmt, args);
  va_end(args);
  logLine(LogLevel::Info, line);
}

void printError(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string line = vstrprintf(fmt, args);
  va_end(args);
  logLine(LogLevel::Error, line);
}

int addLogSink(LogSink sink) {
  LogState& s = state();
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void removeLogSink(int id) {
  auto& sinks = state().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void setConsoleLogging(bool on) { state().console = on; }

}  // namespace core
