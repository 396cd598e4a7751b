/*
 * Draws three tooltips over a plain ground through a real GL context and judges the pixels, so
 * that a tooltip whose labels hold the right text but which paints wrongly is still caught.
 * HintWorld and the synced records are seeded first, because the tooltips read them when created.
 * Then one tooltip per case is created, shown, photographed, measured and hidden. Without a GL
 * context the test skips.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/views/hint/hintcost.hpp"
#include "app/views/hint/hintplayerenergy.hpp"
#include "app/views/hint/hintsoldier.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/layout.hpp"
#include "tests/app/views/hint/hint_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;
using hinttest::HintFixture;
using testsupport::HintWorld;

class HintPictureTest : public HintFixture {
 protected:
  // A picture of the running scene with the tooltip shown beside a grey
  // button; saved under name (and to $env when set).
  struct Shot {
    engine::render::Image image;
    engine::Rect panel;
    float sx, sy;
    engine::render::Rgba at(float x, float y) const {
      return image.at(static_cast<int>(x * sx), image.height - 1 - static_cast<int>(y * sy));
    }
  };
};

TEST_F(HintPictureTest, ACoinTooltipAndASoldierTooltipAsThePlayerSeesThem) {
  auto made = engine::render::testing::makePictureScreen();
  // The skip returns from the test at once, so nothing below runs without a context.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto& w = HintWorld::get();
  w.buildings[11] = rec({{"id", 11}, {"type", 1}});
  buildingLevel(11, 3);
  w.storage[3] = rec({{"coin", 50000}});
  balances({{2, 12345}, {8, 295}});
  sync("actPoint", {{8, {Value(8), Value(0), Value(kNoon - 100)}}});
  w.soldiers[401] = rec({{"id", 401}, {"name", "骑士"}, {"race", 5}, {"type", 2}, {"range", 1}});
  w.attrs[401] = rec({{"hp", 1200}, {"attack", 80}, {"defence", 40}, {"dmgMin", 10}, {"dmgMax", 18}, {"speed", 6}});
  w.active[401] = {{9001, 2}, {9002, 0}};
  sync("soldier", {{1, {Value(401), Value(3), Value(10)}}});

  const engine::Size visible = engine::Director::instance().getVisibleSize();
  auto ground = engine::ui::Layout::create();
  // The ground's channels add up to 60 + 90 + 140 = 290, above the 200 allowed for the panel's
  // corner, and its red of 60 counts neither as bright nor as gold. A missing panel therefore
  // fails the checks.
  ground->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  ground->setBackGroundColor({60, 90, 140});
  ground->setContentSize(visible);
  scene_->addChild(ground);

  struct Case {
    const char* file;
    const char* view;
    std::vector<Value> args;
    engine::Vec2 at;
  };
  const Case cases[] = {
      {"hint_cost.png", hint::HintCost::kViewName, {rec({{"type", 1}, {"param", 2}})}, {240, 320}},
      {"hint_soldier.png",
       hint::HintSoldier::kViewName,
       {rec({{"tmplId", 401}, {"level", 10}}), Value(), Value(1), Value(0)},
       {240, 320}},
      {"hint_energy.png", hint::HintPlayerEnergy::kViewName, {Value(8)}, {240, 320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto h = create(c.view, c.args);
    showAt(*h, c.at);
    const engine::render::Image shot = testsupport::shootPicture(made, c.file);

    const engine::Rect panel = testsupport::worldBox(*h->m_panelHint);
    EXPECT_TRUE(testsupport::insideWithMargin(panel, engine::Rect(0, 0, visible.width, visible.height), 10));
    // Scene units to image pixels; the picture need not have the size of the visible area.
    const float sx = static_cast<float>(shot.width) / visible.width;
    const float sy = static_cast<float>(shot.height) / visible.height;
    // The image's rows run downward while y runs upward, hence the flip: with a height of 640 and
    // a scale of 1, y 100 reads row 539.
    auto pixel = [&](float x, float y) {
      return shot.at(static_cast<int>(x * sx), shot.height - 1 - static_cast<int>(y * sy));
    };
    // Dark panel, bright and golden text on it.
    const auto corner = pixel(panel.minX() + 3, panel.minY() + 3);
    EXPECT_LT(corner.r + corner.g + corner.b, 200);
    int bright = 0, gold = 0;
    for (float y = panel.minY(); y < panel.maxY(); y += 1)
      for (float x = panel.minX(); x < panel.maxX(); x += 1) {
        const auto p = pixel(x, y);
        // A sample can't count twice: bright needs blue above 160, gold needs it below 120.
        bright += p.r > 180 && p.g > 180 && p.b > 160;
        gold += p.r > 200 && p.g > 150 && p.g < 215 && p.b < 120;
      }
    EXPECT_GT(bright, 100);
    EXPECT_GT(gold, 20);
    // Hidden before the next case so that two tooltips don't share a picture.
    h->HideHint();
    step(0.5f);
  }
}

}  // namespace
