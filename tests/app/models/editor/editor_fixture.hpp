#pragma once
// The editor tests' app: a fresh app over a temporary writable folder, the
// editor's models registered, the search paths and settings put back after.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/registration.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace editortest {

inline void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted; none for a missing folder.
inline std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> out;
  if (!std::filesystem::exists(folder)) return out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    app::resetGlobalSettings();
    savedPaths_ = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    engine::FileUtils::instance().setWritablePath(writable);
    editor::registerEditorModels();
  }
  void TearDown() override {
    app_ = nullptr;
    engine::FileUtils::instance().setSearchPaths(savedPaths_);
    app::resetGlobalSettings();
    testsupport::resetAppSingletons();
  }
  app::MyApp& theApp() {
    if (!app_) app_ = app::MyApp::create();
    return *app_;
  }
  // A new app with nothing made yet (the settings stay).
  void restart() {
    app_ = nullptr;
    testsupport::resetAppSingletons();
    editor::registerEditorModels();
  }
  editor::Editor& editorPaths() { return *theApp().manager<editor::Editor>(); }

  std::string writable = testsupport::tempDir();

 private:
  core::Ref<app::MyApp> app_;
  std::vector<std::string> savedPaths_;
};

}  // namespace editortest
