#pragma once
// The wait lock with its spinner: while any named wait is open, touches are
// locked, and a spinner shows once the lock has lasted a while.

#include <string>

namespace app {

class WaitSpinner {
 public:
  static constexpr const char* kServiceName = "wait spinner";
  virtual ~WaitSpinner() = default;

  virtual void start(const std::string& tag) = 0;
  // The lock goes off when the last open tag is stopped.
  virtual void stop(const std::string& tag) = 0;
  virtual bool isWaiting() const = 0;
};

}  // namespace app
