/*
 * Draws one masked, tinted portrait icon and checks pixels of the screenshot, so clipping and
 * colour are judged by what reaches the frame. The fixture swaps the file search paths for the
 * portrait fixtures and empties the texture cache before and after the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace {

namespace PU = app::PortraitUtil;
using engine::render::Rgba;
using engine::render::testing::near;

class PortraitDraw : public engine::render::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be tested here.
    // saved_ then stays empty, which TearDown takes as nothing to restore.
    if (IsSkipped()) return;
    saved_ = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/portrait/"});
    engine::assets::TextureCache::instance().removeAll();
  }
  void TearDown() override {
    engine::Director::instance().reset();
    if (!saved_.empty()) engine::FileUtils::instance().setSearchPaths(saved_);
    engine::assets::TextureCache::instance().removeAll();
  }
  std::vector<std::string> saved_;
};

// A white icon, clipped by a mask whose left half is opaque, tinted by a
// callback registered before it landed (as the quality colours do).
TEST_F(PortraitDraw, MaskedIconShowsItsTintOnlyWhereTheMaskLetsItThrough) {
  auto scene = engine::Node::create();
  auto host = engine::Node::create();
  host->setPosition(64, 64);
  host->setScale(4);  // the 16-pixel icon covers 32..96
  scene->addChild(host);
  engine::Director::instance().runWithScene(scene);
  const engine::Color3B tint{40, 200, 90};
  engine::Node* node = host.get();
  // No sprite exists yet, so the callback looks it up when it runs.
  PU::SetIconCompleteCallBack(node, "quality", [node, tint] {
    if (auto* s = PU::PortraitSprite(node)) s->setColor(tint);
  });
  // With sync the icon is in place before the single frame is rendered.
  PU::SetIcon(node, core::Value("head/b12"), {.stencil = "exploremap/mask2", .sync = true});
  engine::render::SceneRenderer scenes(r());
  scenes.renderFrame({0, 0, 0, 255});
  const engine::render::Image shot = engine::render::screenshot(r());
  // The mask's opaque half covers x from 32 to 64 and its clear half 64 to 96, so 40, 88 and 20
  // sample each region away from the edges.
  EXPECT_TRUE(near(at(shot, 40, 64), {40, 200, 90, 255}, 3));  // masked in, tinted
  EXPECT_TRUE(near(at(shot, 88, 64), {0, 0, 0, 255}, 3));      // masked out
  EXPECT_TRUE(near(at(shot, 20, 64), {0, 0, 0, 255}, 3));      // outside the icon
}

}  // namespace
