#pragma once
// The editor tests' app: a fresh app over a temporary writable folder, the
// editor's models registered, the search paths and settings put back after.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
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

// Copies of shipped records into the work folder's res/config/: the first
// heroes heroes and soldiers soldiers, and skills skills under new ids
// (991001 on) with a book.
inline void copySampleRecords(const std::string& work, int heroes, int skills, int soldiers) {
  const char* heroIds[] = {"101", "102", "103"};
  const char* skillIds[] = {"1001", "1002", "1003", "1011", "1012"};
  const char* soldierIds[] = {"1003", "1101", "1102", "1103", "1201", "1202", "1203"};
  auto copy = [&](const std::string& from) {
    writeFile(work + "res/config/" + from, readAll(std::string(GAME_SOURCE_DIR) + "/config/" + from));
  };
  for (int i = 0; i < heroes; ++i) copy(std::string("heros/") + heroIds[i]);
  for (int i = 0; i < soldiers; ++i) copy(std::string("soldiers/") + soldierIds[i]);
  for (int i = 0; i < skills; ++i) {
    std::string text = readAll(std::string(GAME_SOURCE_DIR) + "/config/skills/" + skillIds[i]);
    const std::string id = std::to_string(991001 + i);
    text = std::regex_replace(text, std::regex("id = [0-9]+,"), "id = " + id + ",\n  book = 1,",
                              std::regex_constants::format_first_only);
    writeFile(work + "res/config/skills/" + id, text);
  }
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
