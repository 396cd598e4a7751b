// Quality frames drawn as solid panels, as the player sees them: the frame
// bars take the quality colour once (a bar inside a tinted panel is not
// tinted twice), a dark inner panel stays dark, a panel tinted alone
// leaves the panels inside it, and an untinted panel keeps its colour.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/controls/component/qualityutil.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/layout.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using engine::render::Rgba;
using engine::render::testing::near;
using engine::ui::Layout;

Rgba pixelAt(const engine::render::Image& img, int x, int yUp) { return img.at(x, img.height - 1 - yUp); }

core::Ref<Layout> solid(engine::Color3B colour, engine::Vec2 at, engine::Size size) {
  auto p = Layout::create();
  p->setBackGroundColorType(Layout::BackGroundColorType::Solid);
  p->setBackGroundColor(colour);
  p->setAnchorPoint({0, 0});
  p->setPosition(at);
  p->setContentSize(size);
  return p;
}

class QualityFramePicture : public ::testing::Test {
 protected:
  void TearDown() override { engine::Director::instance().reset(); }
};

TEST_F(QualityFramePicture, PanelFramesTakeTheQualityColourOnce) {
  RENDER_NEED_CONTEXT();
  // 128 x 128 pixels show 640 x 640 design units: a pixel is five units.
  engine::Director::instance().setFrameSize({static_cast<float>(ctx.width()), static_cast<float>(ctx.height())});
  auto made = engine::render::Renderer::create(ctx, {});
  ASSERT_TRUE(made.renderer) << made.error;
  engine::render::SceneRenderer scenes(*made.renderer);
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);

  // Left: a white frame panel holding a dark inner panel and a white bar.
  auto frame = solid({255, 255, 255}, {20, 20}, {300, 300});
  frame->addChild(solid({36, 30, 44}, {50, 50}, {200, 200}));
  frame->addChild(solid({255, 255, 255}, {0, 260}, {300, 40}));
  scene->addChild(frame);
  // A frame without a fill of its own: only its bars carry colour.
  auto bars = Layout::create();
  bars->setPosition({340, 20});
  bars->setContentSize({280, 300});
  bars->addChild(solid({255, 255, 255}, {0, 0}, {280, 60}));
  scene->addChild(bars);
  // Right top: an untouched panel.
  scene->addChild(solid({200, 80, 40}, {340, 400}, {200, 200}));
  // Left top: a panel tinted alone; the white panel inside keeps white.
  auto alone = solid({255, 255, 255}, {20, 400}, {260, 200});
  alone->addChild(solid({255, 255, 255}, {80, 50}, {100, 100}));
  scene->addChild(alone);
  app::QualityUtil::SetQuality(*alone, 5, false);
  app::QualityUtil::SetQuality(*frame, 4);
  app::QualityUtil::SetQuality(*bars, 6);

  scenes.renderFrame({0, 0, 0, 255});
  engine::render::Image shot = testsupport::keepPicture(*made.renderer, "qualityframes.png");
  const Rgba purple{0xF4, 0x0B, 0xF4, 255};
  // Frame edge (units 30, 30), the bar on top (units 170, 300), the inner
  // panel (units 170, 170): pixels are units / 5.
  EXPECT_TRUE(near(pixelAt(shot, 6, 6), purple));
  EXPECT_TRUE(near(pixelAt(shot, 34, 60), purple));
  EXPECT_TRUE(near(pixelAt(shot, 34, 34), {34, 1, 42, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 96, 8), {0xFF, 0xFF, 0x00, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 88, 100), {200, 80, 40, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 6, 84), {0xFF, 0x72, 0x00, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 26, 100), {255, 255, 255, 255}));
}

}  // namespace
