/*
 * Supplies the resource tests with a Res of their own, temporary files to load and a way to wait
 * for background loads. A test writes files, starts a load through res() and then calls pumpUntil,
 * which steps the director until the awaited result has arrived. The caches, search paths and log
 * belong to the whole process, so setup and teardown put the caches and paths into a known state.
 * Loads must be drained before the Res is destroyed.
 */
#pragma once
// A fresh package per test over a fresh search folder (then the fixtures);
// the engine caches emptied around each test; placeholder art on.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/placeholder.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/image.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "packages/resource/res.hpp"
#include "tests/support/log_capture.hpp"

namespace app::testing {

using engine::assets::SpriteFrameCache;
using engine::assets::TextureCache;
using engine::skeleton::SkeletonDataCache;
using testsupport::loggedInfo;

// A completion that records what it was called with.
struct Calls {
  // Entries at the same index in names and extras belong to the same completion.
  std::vector<std::string> names;
  std::vector<std::vector<core::Value>> extras;
  // The callback points back to this object, which must stay alive until the last completion has
  // run.
  ResOnComplete record() {
    return [this](const std::string& name, core::Args extra) {
      names.push_back(name);
      // Copies the values, so they can still be read after the callback has returned.
      extras.emplace_back(extra.begin(), extra.end());
    };
  }
  std::size_t size() const { return names.size(); }
};

class ResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes SDL use its dummy audio driver, so no sound device is needed. It has to be set before
    // audio is first opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = testsupport::tempDir();
    // File names are appended to dir_ directly, so it must end in a slash.
    if (dir_.back() != '/') dir_ += '/';
    saved_ = engine::FileUtils::instance().searchPaths();
    // The temporary folder comes first, so a file written by a test hides a fixture of the same
    // name.
    engine::FileUtils::instance().setSearchPaths({dir_, std::string(GAME_FIXTURES_DIR) + "/"});
    resetCaches();
    res_ = std::make_unique<Res>();
  }
  void TearDown() override {
    // Loads still in flight must arrive while the Res exists, and the caches are emptied only
    // after it is gone.
    drain();
    res_.reset();
    resetCaches();
    engine::FileUtils::instance().setSearchPaths(saved_);
  }
  static void resetCaches() {
    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().removeAll();
    SkeletonDataCache::instance().removeAll();
    engine::assets::resetPlaceholderWarnings();
    engine::assets::setPlaceholderArt(true);
  }

 public:
  Res& res() { return *res_; }
  static TextureCache& textures() { return TextureCache::instance(); }
  static bool cached(const std::string& url) { return textures().getTextureForKey(url) != nullptr; }

  // Runs frames until done holds or the bound is reached; workers finish
  // their reads meanwhile. Gives done().
  template <class F>
  static bool pumpUntil(F done) {
    // The bound turns a load that never arrives into a false result instead of a hang. The step
    // passes zero time, so frames run without advancing the clock.
    for (int i = 0; i < 200000 && !done(); ++i) {
      textures().waitForLoads();
      SkeletonDataCache::instance().waitForLoads();
      engine::Director::instance().step(0);
      if (!done()) std::this_thread::yield();
    }
    return done();
  }
  // Lets every load in flight arrive.
  static void drain() {
    // Several rounds, so that a load started by a completion in one round can arrive in the next.
    for (int i = 0; i < 4; ++i) {
      textures().waitForLoads();
      engine::Director::instance().step(0);
    }
    // For skeletons only the shared chain fixture is waited for.
    pumpUntil([] { return !SkeletonDataCache::instance().isLoading(kSkeletonJson); });
  }

  // Writes a file under the search folder, making its folders.
  void write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + name;
    const std::string folder = path.substr(0, path.rfind('/'));
    // Makes each missing parent in turn: "a/b/c.png" creates a, then a/b. A folder that exists
    // already makes mkdir fail, which is ignored. For a name without a slash the loop does not
    // run.
    for (std::size_t i = dir_.size(); i <= folder.size(); ++i)
      if (i == folder.size() || folder[i] == '/') ::mkdir(folder.substr(0, i).c_str(), 0755);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void writePng(const std::string& name, int w = 4, int h = 4) {
    // The empty write is there to create the folders; savePng then replaces the file and returns
    // an empty text on success.
    write(name, "");
    ASSERT_EQ(engine::render::savePng(dir_ + name, engine::render::Image::filled(w, h, {200, 40, 40, 255})), "");
  }
  // A sheet of two 8x8 frames, "<stem>_a.png" and "<stem>_b.png", on stem + ".png".
  void writeSheet(const std::string& stem) {
    // Frame names and the texture name drop the folder: the stem "ui/s" gives s_a.png at x 0 and
    // s_b.png at x 8 on the 16 by 8 image s.png.
    const std::string base = stem.substr(stem.rfind('/') + 1);
    auto frame = [&](const std::string& name, int x) {
      return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
             ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
             "<key>sourceColorRect</key><string>{{0,0},{8,8}}</string><key>sourceSize</key><string>{8,8}</string>"
             "</dict>";
    };
    write(stem + ".plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
              frame(base + "_a.png", 0) + frame(base + "_b.png", 8) +
              "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
              "<string>" +
              base + ".png</string><key>size</key><string>{16,8}</string></dict></dict></plist>\n");
    writePng(stem + ".png", 16, 8);
  }
  // Info lines holding part.
  static int infoHolding(const std::string& part) {
    int n = 0;
    for (const std::string& line : testsupport::infoLines())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }
  // Info lines that begin with prefix.
  static int infoCount(const std::string& prefix) {
    int n = 0;
    for (const std::string& line : testsupport::infoLines())
      if (line.rfind(prefix, 0) == 0) ++n;
    return n;
  }

  static constexpr const char* kSkeletonJson = "resource/skeletons/chain/skeleton.json";
  static constexpr const char* kSkeletonAtlas = "resource/skeletons/chain/skeleton.atlas";
  static constexpr const char* kSkeletonPng = "resource/skeletons/chain/skeleton.png";
  static constexpr const char* kBlip = "resource/audio/blip.wav";

  std::string dir_;
  // The search paths in force before the test, put back in TearDown.
  std::vector<std::string> saved_;
  std::unique_ptr<Res> res_;
};

}  // namespace app::testing
