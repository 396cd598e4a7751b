#pragma once
// Bounds re-entry: record loops (a trigger whose effects raise it again, an
// effect whose handler makes itself again) must end the battle with a
// script error, not run until the stack or the heap is gone. Depth alone
// does not bound the work of a raise whose nested raises branch, so the
// work done under one outermost call is counted too.

#include <cstdint>
#include <string>

#include "core/error.hpp"

namespace combat {

// Calls in progress on this thread, open scopes, and the work done since
// the outermost of them began.
struct NestCounter {
  int depth = 0;
  int scopes = 0;
  std::int64_t work = 0;

  void begin() {
    if (depth == 0 && scopes == 0) work = 0;
  }
  void count(std::int64_t limit, const char* what) {
    if (++work > limit) core::raise(std::string(what) + " ran over " + std::to_string(limit) + " in one raise");
  }
};

// The trigger checks and timing walks of this thread.
NestCounter& triggerChecks();

// One nested call: counts as work, and raises past depthLimit.
class NestGuard {
 public:
  NestGuard(NestCounter& counter, int depthLimit, std::int64_t workLimit, const char* what) : counter_(counter) {
    counter_.begin();
    counter_.count(workLimit, what);
    if (++counter_.depth > depthLimit) {
      --counter_.depth;
      core::raise(std::string(what) + " nested deeper than " + std::to_string(depthLimit));
    }
  }
  ~NestGuard() { --counter_.depth; }
  NestGuard(const NestGuard&) = delete;
  NestGuard& operator=(const NestGuard&) = delete;

 private:
  NestCounter& counter_;
};

// A walk whose steps count as work of the raise it belongs to.
class WorkScope {
 public:
  explicit WorkScope(NestCounter& counter) : counter_(counter) {
    counter_.begin();
    ++counter_.scopes;
  }
  ~WorkScope() { --counter_.scopes; }
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

 private:
  NestCounter& counter_;
};

}  // namespace combat
