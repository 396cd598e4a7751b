#pragma once
// Counting the lines a time without a date leaves: such a time is the
// server's or a table's, no fault of the program, so it is logged as
// information and never as an error.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/log_capture.hpp"

namespace testsupport {

// The information lines "... has no date" logged since the last take; the
// log is cleared. An error line among them fails the test.
inline std::size_t takeUndatedLines() {
  const std::vector<std::string> errors = takeErrors();
  for (const std::string& e : errors) ADD_FAILURE() << "an error line for odd data: " << e;
  std::size_t n = 0;
  for (const std::string& line : infoLines())
    if (line.ends_with(" has no date")) ++n;
  clearLog();
  return n;
}

}  // namespace testsupport
