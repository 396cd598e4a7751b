#include "core/error.hpp"

#include <cstdio>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

#include "core/errortrace.hpp"
#include "core/log.hpp"

namespace core {
namespace {
ErrorHook& hook() {
  static ErrorHook h;
  return h;
}

constexpr int kFrames = 6;

// The frames of the last raise on this thread, with its message, so the
// report of that error can name where it came from.
struct Raised {
  std::string message;
  void* frames[kFrames] = {};
  int count = 0;
};
thread_local Raised lastRaised;
thread_local std::string currentTrace;

// A frame's function name without its parameters (the program exports its
// names), or empty when the frame has none.
std::string frameName(void* frame) {
  Dl_info info{};
  if (!dladdr(frame, &info) || !info.dli_sname) return {};
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                               std::free);
  std::string name = status == 0 && plain ? plain.get() : info.dli_sname;
  // The parameters start at the first parenthesis outside template brackets.
  int depth = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<')
      ++depth;
    else if (name[i] == '>')
      --depth;
    else if (name[i] == '(' && depth == 0 && i > 0) {
      name.resize(i);
      break;
    }
  }
  return name;
}

// A frame of a program that does not export its names.
std::string address(void* frame) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", frame);
  return text;
}

// Not inlined: the frames counted below start here.
__attribute__((noinline)) std::string traceFor(const std::string& message) {
  std::string trace = "stack traceback:";
  // Frame 0 is the raise itself; the named frames above it, three at most.
  if (lastRaised.count > 1 && lastRaised.message == message) {
    int named = 0;
    for (int i = 1; i < lastRaised.count && named < 3; ++i) {
      const std::string name = frameName(lastRaised.frames[i]);
      if (name.empty()) continue;
      trace += (named++ == 0 ? "\n  raised in " : "\n  called from ") + name;
    }
    if (named == 0) trace += "\n  raised in " + address(lastRaised.frames[1]);
  }
  // Frame 0 is this function, 1 the report; the first named one above is
  // the boundary that caught the error.
  void* here[kFrames] = {};
  const int n = backtrace(here, kFrames);
  std::string caught = n > 2 ? address(here[2]) : "?";
  for (int i = 2; i < n; ++i)
    if (std::string name = frameName(here[i]); !name.empty()) {
      caught = std::move(name);
      break;
    }
  return trace + "\n  caught in " + caught;
}

}  // namespace

void raise(std::string message) {
  lastRaised.message = message;
  lastRaised.count = backtrace(lastRaised.frames, kFrames);
  throw ScriptError(std::move(message));
}

const std::string& errorTrace() { return currentTrace; }

void raiseBadArgument(std::size_t n, std::string_view fn, std::string_view why) {
  raise("bad argument #" + std::to_string(n) + " to '" + std::string(fn) + "' (" + std::string(why) + ")");
}

void raiseBadArgument(std::size_t n, std::string_view fn, std::string_view expected, std::string_view got) {
  raiseBadArgument(n, fn, std::string(expected) + " expected, got " + std::string(got));
}

void setErrorHook(ErrorHook h) { hook() = std::move(h); }

void reportError(const std::string& message) {
  if (hook()) {
    currentTrace = traceFor(message);
    hook()(message);
  } else {
    logLine(LogLevel::Error, message);
  }
}

}  // namespace core
