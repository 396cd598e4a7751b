#pragma once
// A fresh app object over a temporary game folder, with small layouts and
// pictures written into it, and the module state of views, scenes and
// preloads reset around each test.

#include <gtest/gtest.h>
#include "tests/support/app_reset.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/controls/common/eventhandler.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/viewstack.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/render/image.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewresloader.hpp"
#include "tests/support/log_capture.hpp"

namespace mvctest {

class MvcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::layout::Layout::clearCache();
    root_ = testsupport::tempDir();
    engine::FileUtils::instance().setSearchPaths(
        {root_, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});  // as the client searches
    placeholder_ = engine::assets::placeholderArt();
    engine::assets::setPlaceholderArt(false);
    app_ = app::MyApp::create();
    app::SceneStack::install();
    testsupport::clearLog();
  }
  void TearDown() override {
    // The running scene and its views go first, then every static state.
    engine::Director::instance().reset();
    testsupport::resetAppSingletons();
    engine::assets::setPlaceholderArt(placeholder_);
  }

  // Writes a file below the temporary game folder.
  void write(const std::string& name, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(root_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void writePng(const std::string& name, engine::render::Rgba colour = {200, 40, 40, 255}) {
    std::filesystem::path p = std::filesystem::path(root_) / name;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_EQ(engine::render::savePng(p.string(), engine::render::Image::filled(4, 4, colour)), "");
  }
  // A layout "res/<name>.json": a root node with a button "btn", a text
  // "deep/label" below a panel, and a sprite showing each picture given.
  void writeLayout(const std::string& name, const std::vector<std::string>& pictures = {}) {
    std::string sprites;
    for (const auto& p : pictures) sprites += R"(, {"type": "Sprite", "name": "pic", "image": ")" + p + R"("})";
    write("res/" + name + ".json", R"({"version": 1, "size": [100, 100], "root": {"type": "Node", "name": "root",
      "children": [{"type": "Button", "name": "btn"},
                   {"type": "Layout", "name": "panel", "children": [{"type": "Text", "name": "label", "text": "t"}]})" +
                                       sprites + "]}}");
  }

  // Steps the director until done() or the bound runs out; before each
  // frame the texture worker finishes what it was given, so its results
  // arrive in that frame.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 200, float dt = 1.0f / 60) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine::assets::TextureCache::instance().waitForLoads();
      engine::Director::instance().step(dt);
    }
    return done();
  }
  void step(int frames, float dt = 1.0f / 64) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(dt);
  }

  std::string root_;
  bool placeholder_ = true;
  core::Ref<app::MyApp> app_;
};

}  // namespace mvctest
