#pragma once
// The action-point pools, as the cost checks below the action-point manager
// read them: the action-point manager gives them.

#include <optional>

namespace app {

class ActionPoints {
 public:
  static constexpr const char* kServiceName = "action points";
  virtual ~ActionPoints() = default;

  // The pool of currency code now; none when code names no pool.
  virtual std::optional<double> currentActPoint(int code) = 0;
};

}  // namespace app
