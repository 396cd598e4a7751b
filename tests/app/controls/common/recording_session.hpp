#pragma once
// A stand-in session for tests: records the bug lines it is sent, installed
// in the services hub for its scope.

#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/services/hub.hpp"

namespace testsupport {

class ScopedRecordingSession final : public app::Session {
 public:
  ScopedRecordingSession() : previous_(app::services().slot<app::Session>()) {
    app::services().slot<app::Session>() = this;
  }
  ~ScopedRecordingSession() override { app::services().slot<app::Session>() = previous_; }
  ScopedRecordingSession(const ScopedRecordingSession&) = delete;
  ScopedRecordingSession& operator=(const ScopedRecordingSession&) = delete;

  void reportBug(const std::string& text) override { reports.push_back(text); }
  void returnToLoginScene() override { ++returns; }
  void gatherGameData(int, core::Args) override {}
  std::optional<bool> testServer() override { return std::nullopt; }

  std::vector<std::string> reports;
  int returns = 0;

 private:
  app::Session* previous_;
};

}  // namespace testsupport
