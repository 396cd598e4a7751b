#pragma once
// Every test runs with the log captured. An error line that the test does
// not take with takeErrors() fails the test at its end.

#include <string>
#include <vector>

namespace testsupport {

struct CapturedLine {
  bool error;
  std::string text;
};

// Lines logged since the test began (or since the last take). Any thread
// may log; read this one once the test's other threads are done.
const std::vector<CapturedLine>& loggedLines();
std::vector<std::string> infoLines();
// Takes the error lines so far: the test expected them.
std::vector<std::string> takeErrors();
// True when some info line so far equals text.
bool loggedInfo(const std::string& text);
void clearLog();

// A fresh temporary folder per call, removed at process exit.
std::string tempDir();

}  // namespace testsupport
