#include <gtest/gtest.h>

#include "engine/render/scene_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image_renderer.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;
using engine::render::testing::near;

namespace {

class DrawTest : public engine::render::testing::RenderTest {};

TEST_F(DrawTest, APanelWithAButtonAndATextDraws) {
  Director::instance().reset();
  auto scene = Node::create();
  auto panel = Layout::create();
  panel->setContentSize({100, 100});
  panel->setBackGroundColorType(Layout::BackGroundColorType::Solid);
  panel->setBackGroundColor({0, 0, 255});
  panel->setClippingEnabled(true);
  panel->setPosition(10, 10);
  scene->addChild(panel);

  auto button = Button::create("ui/no_such_button.png");  // a placeholder picture
  button->setScale9Enabled(true);
  button->setContentSize({40, 20});
  button->setColor({255, 0, 0});
  button->setPosition(30, 20);  // centred: 10..50 by 10..30 of the panel
  panel->addChild(core::Ref<Node>(button.get()));

  auto text = Text::create("HELLO", "", 24);
  text->setTextColor({0, 255, 0, 255});
  text->setAnchorPoint({0, 0});
  text->setPosition(60, 70);  // runs out of the panel to the right
  panel->addChild(core::Ref<Node>(text.get()));

  render::SceneRenderer scenes(r());
  scenes.draw(*scene);
  r().endFrame();
  render::Image img = r().readPixels();
  // The panel's own colour where nothing covers it.
  EXPECT_TRUE(near(at(img, 15, 100), {0, 0, 255, 255}));
  // Outside the panel: cleared black.
  EXPECT_TRUE(near(at(img, 5, 5), {0, 0, 0, 255}));
  // The button's picture, tinted red: no blue left in it.
  const render::Rgba b = at(img, 40, 30);
  EXPECT_EQ(b.b, 0);
  EXPECT_GT(b.r, 0);
  // Some of the text's green shows inside the panel, none past its right edge.
  bool green = false, spilled = false;
  for (int y = 75; y < 110; ++y) {
    for (int x = 70; x < 110; ++x) green = green || (at(img, x, y).g > 128 && at(img, x, y).b < 128);
    for (int x = 111; x < 128; ++x) spilled = spilled || at(img, x, y).g > 64;
  }
  EXPECT_TRUE(green);
  EXPECT_FALSE(spilled);
  Director::instance().reset();
}

TEST_F(DrawTest, GradientPieAndGreyLookDrawWhereTheyShould) {
  Director::instance().reset();
  auto scene = Node::create();
  // A 40 x 40 gradient, red at the top, blue at the bottom.
  auto panel = Layout::create();
  panel->setContentSize({40, 40});
  panel->setBackGroundColorType(Layout::BackGroundColorType::Gradient);
  panel->setBackGroundColor({255, 0, 0}, {0, 0, 255});
  scene->addChild(panel);
  // A green picture shown as a pie of a quarter, at (60, 60) to (100, 100).
  auto picture =
      render::SpriteNode::create(render::Texture::deferred(render::Image::filled(40, 40, {0, 255, 0, 255})).texture);
  auto pie = RadialProgress::create(picture.get());
  pie->setPercentage(25);
  pie->setPosition(60, 60);
  scene->addChild(pie);
  // A grey image view of a red picture.
  auto image = ImageView::create();
  image->getVirtualRenderer()->setTexture(
      render::Texture::deferred(render::Image::filled(10, 10, {255, 0, 0, 255})).texture);
  image->ignoreContentAdaptWithSize(false);
  image->setContentSize({10, 10});
  image->setAnchorPoint({0, 0});
  image->setPosition(100, 10);
  image->setGrey(true);
  scene->addChild(core::Ref<Node>(image.get()));

  render::SceneRenderer scenes(r());
  scenes.draw(*scene);
  r().endFrame();
  render::Image img = r().readPixels();
  const render::Rgba top = at(img, 20, 37), bottom = at(img, 20, 2);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 50);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 50);
  // The quarter from twelve o'clock: the upper right only.
  EXPECT_TRUE(near(at(img, 95, 95), {0, 255, 0, 255}));
  EXPECT_TRUE(near(at(img, 65, 95), {0, 0, 0, 255}));
  EXPECT_TRUE(near(at(img, 95, 65), {0, 0, 0, 255}));
  // Grey: the three channels alike, neither red nor black.
  const render::Rgba grey = at(img, 105, 15);
  EXPECT_NEAR(grey.r, grey.g, 3);
  EXPECT_NEAR(grey.g, grey.b, 3);
  EXPECT_GT(grey.r, 20);
  Director::instance().reset();
}

TEST_F(DrawTest, APanelsLookReachesItsFillButTheOverlay) {
  Director::instance().reset();
  auto scene = Node::create();
  const render::Look looks[] = {render::Look::Normal, render::Look::Grey, render::Look::Overlay,
                                render::Look::GreyOverlay};
  for (int i = 0; i < 4; ++i) {
    auto panel = Layout::create();
    panel->setContentSize({20, 20});
    panel->setPosition(10 + 30 * i, 10);
    // The look before the fill is made, then after, for every other one.
    if (i % 2) panel->setLook(looks[i]);
    panel->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor({200, 40, 40});
    if (i % 2 == 0) panel->setLook(looks[i]);
    scene->addChild(panel);
  }
  render::SceneRenderer scenes(r());
  scenes.draw(*scene);
  r().endFrame();
  render::Image img = r().readPixels();
  // Luma of (200, 40, 40): 0.2126 x 200 + 0.7152 x 40 + 0.0722 x 40.
  const render::Rgba red{200, 40, 40, 255}, grey{74, 74, 74, 255};
  EXPECT_TRUE(near(at(img, 20, 20), red)) << "normal";
  EXPECT_TRUE(near(at(img, 50, 20), grey)) << "grey";
  EXPECT_TRUE(near(at(img, 80, 20), red)) << "overlay: a bare fill keeps its colour";
  EXPECT_TRUE(near(at(img, 110, 20), grey)) << "grey overlay: grey";
  Director::instance().reset();
}

TEST_F(DrawTest, NineSlicesDrawEachPartOfThePictureInItsPlace) {
  Director::instance().reset();
  // A 6 x 6 picture of nine 2 x 2 blocks, one colour each, cut at its blocks.
  const render::Rgba colours[3][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                      {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}},
                                      {{255, 255, 255, 255}, {128, 0, 0, 255}, {0, 128, 0, 255}}};
  render::Image picture = render::Image::filled(6, 6, {0, 0, 0, 0});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) picture.set(x, y, colours[y / 2][x / 2]);
  auto scene = Node::create();
  auto image = ImageRenderer::create();
  image->setTexture(render::Texture::deferred(picture).texture);
  image->setScale9Enabled(true);
  image->setCapInsets(Rect(2, 2, 2, 2));
  image->setContentSize({40, 40});
  image->setAnchorPoint({0, 0});
  image->setPosition(10, 10);  // corners 10..12 and 48..50, the middle between
  scene->addChild(core::Ref<Node>(image.get()));

  render::SceneRenderer scenes(r());
  scenes.draw(*scene);
  r().endFrame();
  render::Image img = r().readPixels();
  const int xs[3] = {11, 30, 49}, ys[3] = {49, 30, 11};  // picture rows from the top
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      EXPECT_TRUE(near(at(img, xs[col], ys[row]), colours[row][col])) << "slice row " << row << ", column " << col;
  EXPECT_TRUE(near(at(img, 5, 30), {0, 0, 0, 255})) << "nothing left of it";
  EXPECT_TRUE(near(at(img, 30, 55), {0, 0, 0, 255})) << "nothing above it";
  Director::instance().reset();
}

}  // namespace
