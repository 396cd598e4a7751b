#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "core/log.hpp"
#include "tests/support/log_capture.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
// The software GL driver keeps pointers to its blocks in its dynamic
// thread-locals, which the sanitized suite does not scan (scripts/test says
// why): what it allocates is its own, not ours, and is not reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libgallium\n"; }
#endif
#endif

namespace testsupport {
namespace {

// Never destroyed, like the log state: the last app goes after main and
// still logs on its way.
std::vector<CapturedLine>& lines() {
  static std::vector<CapturedLine>& l = *new std::vector<CapturedLine>;
  return l;
}

// Battles and loaders log from other threads too.
std::mutex& linesMutex() {
  static std::mutex& m = *new std::mutex;
  return m;
}

std::vector<std::filesystem::path>& tempDirs() {
  static std::vector<std::filesystem::path> d;
  return d;
}

class LogGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { clearLog(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    auto errors = takeErrors();
    for (const auto& e : errors) ADD_FAILURE() << "unexpected error line: " << e;
  }
};

}  // namespace

const std::vector<CapturedLine>& loggedLines() { return lines(); }

std::vector<std::string> infoLines() {
  std::lock_guard lock(linesMutex());
  std::vector<std::string> out;
  for (const auto& l : lines())
    if (!l.error) out.push_back(l.text);
  return out;
}

std::vector<std::string> takeErrors() {
  std::lock_guard lock(linesMutex());
  std::vector<std::string> out;
  std::vector<CapturedLine> rest;
  for (auto& l : lines()) (l.error ? out.push_back(l.text) : rest.push_back(l));
  lines() = std::move(rest);
  return out;
}

bool loggedInfo(const std::string& text) {
  std::lock_guard lock(linesMutex());
  for (const auto& l : lines())
    if (!l.error && l.text == text) return true;
  return false;
}

void clearLog() {
  std::lock_guard lock(linesMutex());
  lines().clear();
}

std::string tempDir() {
  static int n = 0;
  auto base =
      std::filesystem::temp_directory_path() / ("gametest_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  tempDirs().push_back(base);
  return base.string() + "/";
}

}  // namespace testsupport

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests never write into the user's own data folder.
  const char* writable = std::getenv("GAME_WRITABLE_PATH");
  if (!writable || !*writable) ::setenv("GAME_WRITABLE_PATH", testsupport::tempDir().c_str(), 1);
  const char* show = std::getenv("GAME_TEST_LOG");
  core::setConsoleLogging(show && *show == '1');
  core::addLogSink([](core::LogLevel level, std::string_view line) {
    std::lock_guard lock(testsupport::linesMutex());
    testsupport::lines().push_back({level == core::LogLevel::Error, std::string(line)});
  });
  ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::LogGuard);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  for (auto& d : testsupport::tempDirs()) std::filesystem::remove_all(d, ec);
  return rc;
}
