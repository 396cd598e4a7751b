// The bag as a player sees it: stacks and pieces in the grid, the selected
// choice chest on the right with its "使用" button; an item without an
// action leaves no empty button where that one stood.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/views/bag/bagpanel.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/layout.hpp"
#include "tests/app/views/bag/bag_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

class BagPicture : public bagtest::BagFixture {};

TEST_F(BagPicture, TheBagWithItsGridAndTheSelectedChest) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto bg = engine::ui::Layout::create();
  bg->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  bg->setBackGroundColor(engine::Color3B{70, 100, 70});
  bg->setContentSize(engine::Director::instance().getVisibleSize());
  scene_->addChild(bg);
  items(
      {stack(1, 101, 20), stack(2, 102, 5, 2), stack(3, 151, 1), stack(4, 201, 2), stack(5, 202, 1), stack(6, 301, 3)});
  equips({piece(11, 501, 0, 0, 2), piece(12, 502)});
  bag::UIBag& b = open();
  b.tapCell(7);
  ASSERT_NE(b.selected(), std::nullopt);
  EXPECT_EQ(b.selected()->dataId, 5) << "the choice chest, seventh by sortid";
  auto draw = [&](int settle) {
    frames(settle);
    made.scenes->renderFrame({0, 0, 0, 255});
    return engine::render::screenshot(*made.renderer);
  };
  const engine::render::Image shot = draw(40);
  testsupport::keepPicture(*made.renderer, "bag.png");

  // The chest's cell is highlighted in yellow; the panel's button is shown.
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  const float sx = static_cast<float>(shot.width) / visible.width;
  const float sy = static_cast<float>(shot.height) / visible.height;
  auto pixel = [&](engine::Vec2 p, const engine::render::Image& in) {
    return in.at(static_cast<int>(p.x * sx), in.height - 1 - static_cast<int>(p.y * sy));
  };
  auto* button = app::ViewUtil::BoundNode(*b.panel(), "btAction");
  ASSERT_TRUE(button && button->isVisible());
  const engine::Rect bt = testsupport::worldBox(*button);
  const engine::Vec2 left{bt.minX() + 3, (bt.minY() + bt.maxY()) / 2};
  const auto inButton = pixel(left, shot);
  EXPECT_GT(inButton.r, 150) << "the orange button behind its caption";
  EXPECT_LT(inButton.b, 90);

  b.tapCell(1);
  ASSERT_NE(b.selected(), std::nullopt);
  EXPECT_EQ(b.selected()->dataId, 1) << "the ore, first by sortid";
  const auto where = pixel(left, draw(5));
  EXPECT_FALSE(where.r > 150 && where.b < 90) << "no orange box without a button";
}

}  // namespace
