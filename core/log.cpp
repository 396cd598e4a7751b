#include "core/log.hpp"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/errortrace.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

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

// Never destroyed: objects that outlive main (the script's host values hold
// the last app) still log while they go.
LogState& state() {
  static LogState& s = *new LogState;
  return s;
}

// Levels are read from any thread that logs (battles may run on several)
// and written by the settings on the main thread.
struct Levels {
  std::mutex mutex;
  std::map<std::string, LogThreshold, std::less<>> byDomain;
  LogThreshold fallback = LogThreshold::Info;
  std::atomic<std::uint64_t> generation{1};
};

Levels& levels() {
  static Levels& l = *new Levels;
  return l;
}

constexpr std::string_view kDefaultKey = "default";

std::optional<LogThreshold> parseThreshold(std::string_view text) {
  if (text == "debug") return LogThreshold::Debug;
  if (text == "info") return LogThreshold::Info;
  if (text == "error") return LogThreshold::Error;
  if (text == "off") return LogThreshold::Off;
  return std::nullopt;
}

bool passes(LogLevel level, LogThreshold t) { return static_cast<int>(level) >= static_cast<int>(t); }

void vlog(LogLevel level, std::string_view domain, const char* fmt, va_list args) {
  std::string line;
  if (!domain.empty()) {
    line.reserve(domain.size() + 3);
    line.append("[").append(domain).append("] ");
  }
  line += vstrprintf(fmt, args);
  logLine(level, line);
}

// printInfo and printError: no domain, so the default level.
const LogDomain kNoDomain("");

}  // namespace

LogThreshold logThreshold(std::string_view domain) {
  Levels& l = levels();
  std::lock_guard lock(l.mutex);
  auto it = l.byDomain.find(domain);
  return it == l.byDomain.end() ? l.fallback : it->second;
}

std::string checkLogLevels(const Value& value) {
  if (value.isNil()) return "";
  if (!value.isTable()) return ": expected a table from log domain to level";
  std::string why;
  value.asTable().forEach([&](const Value& k, const Value& v) {
    if (!why.empty()) return;
    if (!k.isText() || k.asText().empty()) {
      why = ": a log domain is a non-empty text";
    } else if (!v.isText() || !parseThreshold(v.asText())) {
      why = "." + std::string(k.asText()) + ": expected \"debug\", \"info\", \"error\" or \"off\"";
    }
  });
  return why;
}

void setLogLevels(const Value& value) {
  if (std::string why = checkLogLevels(value); !why.empty()) raise("LOG_LEVELS" + why);
  std::map<std::string, LogThreshold, std::less<>> byDomain;
  LogThreshold fallback = LogThreshold::Info;
  if (value.isTable()) {
    value.asTable().forEach([&](const Value& k, const Value& v) {
      LogThreshold t = *parseThreshold(v.asText());
      if (k.asText() == kDefaultKey)
        fallback = t;
      else
        byDomain.emplace(std::string(k.asText()), t);
    });
  }
  Levels& l = levels();
  std::lock_guard lock(l.mutex);
  l.byDomain = std::move(byDomain);
  l.fallback = fallback;
  l.generation.fetch_add(1);
}

LogThreshold LogDomain::threshold() const {
  const std::uint64_t gen = levels().generation.load();
  const std::uint64_t cached = cache_.load(std::memory_order_relaxed);
  if (cached >> 8 == gen) return static_cast<LogThreshold>(cached & 0xff);
  // Read the generation before the table: a change in between only makes
  // the next line look again.
  LogThreshold t = logThreshold(name_);
  cache_.store(gen << 8 | static_cast<std::uint64_t>(t), std::memory_order_relaxed);
  return t;
}

bool LogDomain::enabled(LogLevel level) const { return passes(level, threshold()); }

#define CORE_LOG_DOMAIN_LINE(method, level)            \
  void LogDomain::method(const char* fmt, ...) const { \
    if (!enabled(level)) return;                       \
    va_list args;                                      \
    va_start(args, fmt);                               \
    vlog(level, name_, fmt, args);                     \
    va_end(args);                                      \
  }
CORE_LOG_DOMAIN_LINE(debug, LogLevel::Debug)
CORE_LOG_DOMAIN_LINE(info, LogLevel::Info)
CORE_LOG_DOMAIN_LINE(error, LogLevel::Error)
#undef CORE_LOG_DOMAIN_LINE

void LogDomain::vprint(LogLevel level, const char* fmt, va_list args) const {
  if (enabled(level)) vlog(level, "", fmt, args);
}

#define CORE_LOG_DOMAIN_PRINT(method, level)           \
  void LogDomain::method(const char* fmt, ...) const { \
    va_list args;                                      \
    va_start(args, fmt);                               \
    vprint(level, fmt, args);                          \
    va_end(args);                                      \
  }
CORE_LOG_DOMAIN_PRINT(printInfo, LogLevel::Info)
CORE_LOG_DOMAIN_PRINT(printError, LogLevel::Error)
#undef CORE_LOG_DOMAIN_PRINT

void logLine(LogLevel level, std::string_view line) {
  LogState& s = state();
  if (s.console) {
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
    // Both streams often go to one file: what stdout holds goes out first,
    // so an error line never lands inside an info line.
    if (out == stderr) std::fflush(stdout);
    // One write for the line and its end: another thread's line (a
    // server's log beside its control answers) never lands between them.
    flockfile(out);
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    funlockfile(out);
  }
  // A sink may add or remove sinks while it runs.
  std::vector<SinkEntry> sinks = s.sinks;
  for (auto& e : sinks) e.sink(level, line);
}

void printInfo(const char* fmt, ...) {
  if (!kNoDomain.enabled(LogLevel::Info)) return;
  va_list args;
  va_start(args, fmt);
  vlog(LogLevel::Info, "", fmt, args);
  va_end(args);
}

namespace {
std::atomic<bool> printErrorRaisesFlag{false};
}  // namespace

void setPrintErrorRaises(bool on) { printErrorRaisesFlag = on; }
bool printErrorRaises() { return printErrorRaisesFlag; }

void printError(const char* fmt, ...) {
  const bool raises = printErrorRaises();
  if (!raises && !kNoDomain.enabled(LogLevel::Error)) return;
  va_list args;
  va_start(args, fmt);
  std::string text = vstrprintf(fmt, args);
  va_end(args);
  if (kNoDomain.enabled(LogLevel::Error)) logLine(LogLevel::Error, text);
  if (raises) raise(std::move(text));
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

bool logHasReceivers() {
  const LogState& s = state();
  return s.console || !s.sinks.empty();
}

}  // namespace core
