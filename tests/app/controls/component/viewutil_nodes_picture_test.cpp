/*
 * Draws an image-font count and a count-down label through the GL renderer and judges the result
 * by the pixels of a screenshot. The scene gets a dark ground first, so that bright pixels inside
 * a node's bounding box can only come from its glyphs. The device clock is fixed, which makes the
 * label's text exact, and the frames are stepped before the scene is rendered and read back. Where
 * no GL context can be made, the test is skipped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace VU = app::ViewUtil;
using engine::Director;
using engine::Node;

// Pixels of the shot inside a box of design units that are brighter than
// the dark ground, out of all pixels of the box.
struct Coverage {
  int bright = 0, total = 0;
};
Coverage brightIn(const engine::render::Image& shot, const engine::Rect& box) {
  const engine::Size visible = Director::instance().getVisibleSize();
  // The box is in design units and the shot in pixels, so each axis gets its own factor.
  const float sx = static_cast<float>(shot.width) / visible.width,
              sy = static_cast<float>(shot.height) / visible.height;
  Coverage c;
  for (int y = static_cast<int>(box.minY() * sy); y < static_cast<int>(box.maxY() * sy); ++y)
    for (int x = static_cast<int>(box.minX() * sx); x < static_cast<int>(box.maxX() * sx); ++x) {
      // Parts of the box outside the shot count neither as bright nor in the total, so the share
      // refers to visible pixels only.
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      // Design units run upwards from the bottom and image rows downwards from the top: in a shot
      // 100 pixels high, y = 0 reads row 99.
      const auto p = shot.at(x, shot.height - 1 - y);
      ++c.total;
      // All three channels must be high, so the ground of 30, 40, 70 is not counted, nor is a
      // strong single colour.
      if (p.r > 150 && p.g > 150 && p.b > 150) ++c.bright;
    }
  return c;
}

TEST(ViewUtilNodesPicture, ImageFontCountAndCountDownDraw) {
  testsupport::resetAppSingletons();
  VU::ResetCalls();
  app::SyncTimer::resetState();
  std::int64_t now = 5000;
  engine::setDeviceClock([&now] { return now; });
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/component/", GAME_SOURCE_DIR});
  ASSERT_EQ(engine::assets::SpriteFrameCache::instance().addSpriteFrames("spritesheets/mainmenu.plist"), "");

  auto scene = Node::create();
  Director::instance().runWithScene(scene);
  auto bg = engine::ui::Layout::create();
  bg->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  bg->setBackGroundColor(engine::Color3B{30, 40, 70});
  bg->setContentSize(Director::instance().getVisibleSize());
  scene->addChild(bg);

  const engine::Size visible = Director::instance().getVisibleSize();
  auto count = Node::create();
  count->setPosition(visible.width / 2, visible.height * 0.65f);
  count->setScale(4);
  scene->addChild(count);
  VU::SetSpriteFrameStr(*count, "12/50", -1);

  auto label = engine::ui::Text::create("{1}", "", 48);
  label->setPosition(engine::Vec2(visible.width / 2, visible.height * 0.3f));
  scene->addChild(label);
  // The end lies 3723 s ahead: 3600 + 2 * 60 + 3, shown as 01:02:03 in place of {1}. The clock
  // stands still, so the frames stepped below do not count it down.
  app::TimeUtil::SetTimeCountDown(*label, {}, static_cast<double>(now + 3723));
  for (int i = 0; i < 3; ++i) Director::instance().step(1.0f / 60);
  EXPECT_EQ(label->getString(), "01:02:03");

  made.scenes->renderFrame({0, 0, 0, 255});
  const engine::render::Image shot = engine::render::screenshot(*made.renderer);
  const std::string file = (std::filesystem::path(testsupport::tempDir()) / "imagefont.png").string();
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, file), "");

  // 54 x 16 frame pixels at scale 4, centred on the node.
  const engine::Rect box = count->getCascadeBoundingBox();
  // 54 * 4 = 216 design units, with one unit allowed for rounding.
  EXPECT_NEAR(box.size.width, 54 * 4, 1);
  EXPECT_NEAR(box.origin.x + box.size.width / 2, visible.width / 2, 1);
  const Coverage glyphs = brightIn(shot, box);
  ASSERT_GT(glyphs.total, 0);
  // The share is bounded on both sides: a count that was not drawn gives almost no bright pixels,
  // while solid rectangles in place of digits would fill nearly the whole box.
  EXPECT_GT(glyphs.bright, glyphs.total / 5) << "white glyphs on the dark ground";
  EXPECT_LT(glyphs.bright, glyphs.total * 4 / 5) << "glyphs, not blocks";
  const Coverage text = brightIn(shot, label->getCascadeBoundingBox());
  EXPECT_GT(text.bright, 0) << "the count-down's text shows";

  Director::instance().reset();
  engine::assets::SpriteFrameCache::instance().removeAll();
  engine::setDeviceClock(nullptr);
  VU::ResetCalls();
}

}  // namespace
