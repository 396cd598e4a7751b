// Quality tints, grey and overlay as drawn: the pixels of a small scene
// through the engine's programs, and a greyed button made of a bare plate.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using engine::Node;
using engine::render::Rgba;
using engine::render::SpriteNode;
using engine::render::testing::near;

Rgba pixelAt(const engine::render::Image& img, int x, int yUp) { return img.at(x, img.height - 1 - yUp); }

class LookPicture : public ::testing::Test {
 protected:
  void TearDown() override { engine::Director::instance().reset(); }
};

TEST_F(LookPicture, TintGreyAndOverlayPixels) {
  RENDER_NEED_CONTEXT();
  // 128 x 128 pixels show 640 x 640 design units: a pixel is five units.
  engine::Director::instance().setFrameSize({static_cast<float>(ctx.width()), static_cast<float>(ctx.height())});
  auto made = engine::render::Renderer::create(ctx, {});
  ASSERT_TRUE(made.renderer) << made.error;
  engine::render::SceneRenderer scenes(*made.renderer);

  auto scene = Node::create();
  engine::Director::instance().runWithScene(scene);
  auto tile = [&](Rgba colour, int column, int row) {
    auto texture = engine::render::Texture::fromImage(ctx, engine::render::Image::filled(4, 4, colour));
    auto holder = Node::create();
    holder->setPosition(20 + 160.0f * column, 20 + 160.0f * row);
    auto sprite = SpriteNode::create(texture.texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setContentSize({120, 120});
    holder->addChild(sprite);
    scene->addChild(holder);
    return holder;
  };
  const Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255}, mid{100, 100, 100, 255};
  // Bottom row: blue quality, red greyed, purple quality greyed, overlay.
  app::QualityUtil::SetQuality(*tile(white, 0, 0), 3);
  app::ColorUtil::GrayNode(*tile(red, 1, 0), true);
  auto purpleGrey = tile(white, 2, 0);
  app::QualityUtil::SetQuality(*purpleGrey, 4);
  app::ColorUtil::GrayNode(*purpleGrey, true);
  auto pressed = tile(mid, 3, 0);
  pressed->setColor({166, 166, 166});
  app::ColorUtil::SetNodeOverlay(*pressed, true);
  // Top row: a greyed and a tinted holder whose icons land afterwards.
  auto greyFirst = Node::create();
  greyFirst->setPosition(20, 180);
  scene->addChild(greyFirst);
  app::ColorUtil::GrayNode(*greyFirst, true);
  auto goldFirst = Node::create();
  goldFirst->setPosition(180, 180);
  scene->addChild(goldFirst);
  app::QualityUtil::SetQuality(*goldFirst, 6);
  for (Node* holder : {greyFirst.get(), goldFirst.get()}) {
    auto texture = engine::render::Texture::fromImage(
        ctx, engine::render::Image::filled(4, 4, holder == greyFirst.get() ? red : white));
    auto icon = SpriteNode::create(texture.texture);
    icon->setAnchorPoint({0, 0});
    icon->setContentSize({120, 120});
    holder->addChild(icon);
    app::reapplyNodeLook(*holder);
  }

  scenes.renderFrame({0, 0, 0, 255});
  engine::render::Image shot = engine::render::screenshot(*made.renderer);
  const std::string file = (std::filesystem::path(testsupport::tempDir()) / "looks.png").string();
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, file), "");

  // Centres of the tiles, in pixels: (20 + 60 + 160 column) / 5.
  auto centre = [&](int column, int row) { return pixelAt(shot, 16 + 32 * column, 16 + 32 * row); };
  EXPECT_TRUE(near(centre(0, 0), {0x05, 0xA9, 0xFC, 255}));
  EXPECT_TRUE(near(centre(1, 0), {54, 54, 54, 255}));
  EXPECT_TRUE(near(centre(2, 0), {77, 77, 77, 255}));  // luma of (0xF4, 0x0B, 0xF4)
  // Overlay of 166 on 100: 2 x 100 x 166 / 255.
  EXPECT_TRUE(near(centre(3, 0), {130, 130, 130, 255}));
  EXPECT_TRUE(near(centre(0, 1), {54, 54, 54, 255}));
  EXPECT_TRUE(near(centre(1, 1), {0xFF, 0xFF, 0x00, 255}));
}

// A button drawn by a bare plate (the plate-style layouts: no pictures, a
// solid panel under the title): greyed, the plate is drawn grey, and an
// active one beside it keeps its colour.
TEST_F(LookPicture, AGreyedPlateButtonDrawsItsPlateGrey) {
  RENDER_NEED_CONTEXT();
  engine::Director::instance().setFrameSize({static_cast<float>(ctx.width()), static_cast<float>(ctx.height())});
  auto made = engine::render::Renderer::create(ctx, {});
  ASSERT_TRUE(made.renderer) << made.error;
  engine::render::SceneRenderer scenes(*made.renderer);
  auto scene = Node::create();
  engine::Director::instance().runWithScene(scene);
  const engine::Color3B purple{100, 80, 150};
  auto plateButton = [&](int column) {
    auto bt = engine::ui::Button::create();
    bt->ignoreContentAdaptWithSize(false);
    bt->setContentSize({200, 120});
    bt->setAnchorPoint({0, 0});
    bt->setPosition({40 + 320.0f * static_cast<float>(column), 260});
    auto plate = engine::ui::Layout::create();
    plate->setContentSize({200, 120});
    plate->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    plate->setBackGroundColor(purple);
    bt->addChild(plate, -1);
    scene->addChild(bt);
    return bt;
  };
  app::ColorUtil::GrayNode(*plateButton(0), true);
  plateButton(1);
  scenes.renderFrame({0, 0, 0, 255});
  const engine::render::Image shot = testsupport::keepPicture(*made.renderer, "plate_buttons.png");
  // Centres of the plates, in pixels: (40 + 100 + 320 column) / 5, (260 + 60) / 5.
  const std::uint8_t l = app::ColorUtil::grayLevel(purple);
  EXPECT_TRUE(near(pixelAt(shot, 28, 64), {l, l, l, 255})) << "greyed";
  EXPECT_TRUE(near(pixelAt(shot, 92, 64), {purple.r, purple.g, purple.b, 255})) << "active";
}

}  // namespace
