#pragma once
#include <exception>
#include <functional>
#include <string>

namespace testsupport {

// The text of the error fn raises, or "" when it raises none.
inline std::string errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace testsupport
