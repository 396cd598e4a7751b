/*
 * Points the shared FileUtils search path at a temporary folder for the length of a test and puts
 * the old paths back afterwards. SetUp and TearDown both go through reset, since the caches are
 * process-wide and would carry pictures and warned names from one test into the next. Tests fill
 * the folder with write and writePng and count warnings in the captured log.
 */
#pragma once
// A fresh search folder and empty caches per test; placeholder art on.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/assets/placeholder.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::assets::testing {

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::tempDir();
    if (dir_.back() != '/') dir_ += '/';
    saved_ = FileUtils::instance().searchPaths();
    FileUtils::instance().setSearchPaths({dir_});
    reset();
  }
  void TearDown() override {
    // Loads still running are finished and taken in before the caches are emptied, so a late one
    // cannot refill them.
    TextureCache::instance().waitForLoads();
    TextureCache::instance().pollCompleted();
    reset();
    FileUtils::instance().setSearchPaths(saved_);
  }
  static void reset() {
    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().removeAll();
    resetPlaceholderWarnings();
    setPlaceholderArt(true);
  }

  // Writes a file under the search folder, making its folders.
  void write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + name;
    std::string folder = path.substr(0, path.rfind('/'));
    // mkdir makes one level at a time, so the parents are made in turn; a name without a slash
    // makes none.
    for (std::size_t i = dir_.size(); i <= folder.size(); ++i)
      if (i == folder.size() || folder[i] == '/') {
        const std::string part = folder.substr(0, i);
        ::mkdir(part.c_str(), 0755);
      }
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void writePng(const std::string& name, const render::Image& img) {
    write(name, "");
    ASSERT_EQ(render::savePng(dir_ + name, img), "");
  }
  // Info lines that name name as a placeholder.
  static int placeholderLines(const std::string& name) {
    int n = 0;
    for (const std::string& line : testsupport::infoLines())
      if (line.rfind("placeholder art for " + name + ":", 0) == 0) ++n;
    return n;
  }

  std::string dir_;
  std::vector<std::string> saved_;
};

}  // namespace engine::assets::testing
