#pragma once
// Bounds re-entry: record loops (a trigger whose effects raise it again, an
// effect whose handler makes itself again) must end the battle with a
// script error, not run until the stack or the heap is gone.

#include <string>

#include "core/error.hpp"

namespace combat {

// One level of nesting of what counter counts, on this thread's stack.
class NestGuard {
 public:
  NestGuard(int& counter, int limit, const char* what) : counter_(counter) {
    if (++counter_ > limit) {
      --counter_;
      core::raise(std::string(what) + " nested deeper than " + std::to_string(limit));
    }
  }
  ~NestGuard() { --counter_; }
  NestGuard(const NestGuard&) = delete;
  NestGuard& operator=(const NestGuard&) = delete;

 private:
  int& counter_;
};

}  // namespace combat
