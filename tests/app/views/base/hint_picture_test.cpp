#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/layout.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

using app::HintBase;
using engine::Director;

class HintPicture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    app::registerHintViews();
  }
  void TearDown() override {
    app::ViewBase::closeHintHook = nullptr;
    app::AppStatic = nullptr;
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }
  // A solid box added to parent.
  static core::Ref<engine::ui::Layout> box(engine::Node& parent, engine::Color3B colour, engine::Size size,
                                           engine::Vec2 at = {}) {
    auto b = engine::ui::Layout::create();
    b->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    b->setBackGroundColor(colour);
    b->setContentSize(size);
    b->setPosition(at);
    parent.addChild(b);
    return b;
  }
};

// A grey button on a blue ground with a text tooltip to its right: the
// panel is drawn dark inside the screen, its text bright on it, and the
// arrow's dark tip touches the button's right edge.
TEST_F(HintPicture, ATextTooltipRightOfAButton) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto scene = engine::Node::create();
  Director::instance().runWithScene(scene);
  const engine::Size visible = Director::instance().getVisibleSize();
  box(*scene, {60, 90, 140}, visible);
  auto button = box(*scene, {170, 170, 170}, {120, 60}, {200, 290});

  app::BaseUtil::HintString("每6分钟恢复1点体力，上限100点", button.get(), HintBase::RIGHT);
  for (int i = 0; i < 12; ++i) Director::instance().step(1.0f / 60);
  auto* hint = dynamic_cast<HintBase*>(scene->getChildByTag(HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);

  const engine::render::Image shot = testsupport::shootPicture(made, "hint_string.png");

  const engine::Rect panel = testsupport::worldBox(*hint->m_panelHint);
  EXPECT_TRUE(testsupport::insideWithMargin(panel, engine::Rect(0, 0, visible.width, visible.height), 10));
  const float sx = static_cast<float>(shot.width) / visible.width;
  const float sy = static_cast<float>(shot.height) / visible.height;
  auto pixel = [&](float x, float y) {
    return shot.at(static_cast<int>(x * sx), shot.height - 1 - static_cast<int>(y * sy));
  };
  auto dark = [](auto p) { return p.r < 60 && p.g < 60 && p.b < 80; };
  // The panel's corner area, and the arrow just right of the point.
  EXPECT_TRUE(dark(pixel(panel.minX() + 4, panel.minY() + 4)));
  EXPECT_TRUE(dark(pixel(320 + 6, 320)));
  EXPECT_FALSE(dark(pixel(320 + 6, 320 + 14))) << "the arrow narrows to its tip";
  // The panel wraps the text with the layout's margins.
  const engine::Rect text = app::ViewUtil::BoundNode(*hint, "strDesc")->getCascadeBoundingBox();
  EXPECT_TRUE(testsupport::insideWithMargin(text, panel, 12));
  EXPECT_LT(panel.maxX() - text.maxX(), 24);
  EXPECT_LT(panel.maxY() - text.maxY(), 24);
  // Bright text pixels inside the panel.
  int bright = 0;
  for (float y = panel.minY(); y < panel.maxY(); y += 1)
    for (float x = panel.minX(); x < panel.maxX(); x += 1) {
      const auto p = pixel(x, y);
      bright += p.r > 180 && p.g > 180;
    }
  EXPECT_GT(bright, 20);
}

// A title tooltip whose side the tooltip chooses: above a button below the
// centre with room for it, inside the screen.
TEST_F(HintPicture, ATitleTooltipAboveAButton) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto scene = engine::Node::create();
  Director::instance().runWithScene(scene);
  const engine::Size visible = Director::instance().getVisibleSize();
  auto button = box(*scene, {170, 170, 170}, {80, 80}, {530, 160});
  app::BaseUtil::HintTitleString("体力", "每6分钟恢复1点体力", button.get());
  for (int i = 0; i < 12; ++i) Director::instance().step(1.0f / 60);
  auto* hint = dynamic_cast<HintBase*>(scene->getChildByTag(HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->placedDirection(), HintBase::UP);
  testsupport::shootPicture(made, "hint_title.png", {40, 60, 90, 255});
  const engine::Rect panel = testsupport::worldBox(*hint->m_panelHint);
  EXPECT_TRUE(testsupport::insideWithMargin(panel, engine::Rect(0, 0, visible.width, visible.height), 10));
  // The arrow's tip on the button's top edge.
  const engine::Rect arrow = hint->m_sprArrow->getCascadeBoundingBox();
  EXPECT_NEAR(arrow.minY(), 240, 0.5);
  EXPECT_NEAR(arrow.minX() + arrow.size.width / 2, 570, 0.5);
}

}  // namespace
