// The city as drawn: a building's walls stand where its background point
// lands on screen, at the entry zoom and after a drag.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace {

class CityPicture : public citytest::CitySceneFixture {};

TEST_F(CityPicture, TheCastleWallsStandOnItsPoint) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  record(101, 1);
  city::CityScene& s = open();
  glideOut();
  const engine::Size visible = screen();
  auto wallAt = [&](const char* when) {
    made.scenes->renderFrame({0, 0, 0, 255});
    const engine::render::Image shot = engine::render::screenshot(*made.renderer);
    if (const char* keep = std::getenv("GAME_KEEP_CITY_PICTURE")) engine::render::saveScreenshot(*made.renderer, keep);
    const float z = s.bgRoot()->getScaleX();
    const engine::Vec2 root = s.bgRoot()->getPosition();
    // The castle stands at (1170, 900); a point of its right wall lies 20
    // frame pixels right of its bottom centre and 10 up.
    const float k = z * city::UICityMainBuilding::iconScale;
    const engine::Vec2 p{root.x + 1170 * z + 20 * k, root.y + 900 * z + 10 * k};
    const float sx = static_cast<float>(shot.width) / visible.width;
    const float sy = static_cast<float>(shot.height) / visible.height;
    const auto px = shot.at(static_cast<int>(p.x * sx), shot.height - 1 - static_cast<int>(p.y * sy));
    EXPECT_GT(px.r, 195) << when << ": the pale wall, not the ground";
    EXPECT_GT(px.b, 150) << when;
    const auto ground = shot.at(static_cast<int>((p.x + 120 * z) * sx), shot.height - 1 - static_cast<int>(p.y * sy));
    EXPECT_LT(ground.b, 140) << when << ": beside it the ground";
  };
  wallAt("at the entry zoom");
  auto& events = engine::Director::instance().eventDispatcher();
  events.touchesBegan({{0, {600, 300}}});
  for (int i = 1; i <= 5; ++i) {
    events.touchesMoved({{0, {600.0f - 30 * i, 300.0f + 12 * i}}});
    frames(1);
  }
  events.touchesEnded({{0, {450, 360}}});
  frames(1);
  wallAt("after a drag");
}

}  // namespace
