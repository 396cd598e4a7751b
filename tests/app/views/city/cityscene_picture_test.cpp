// The city as drawn: a building's walls stand where its background point
// lands on screen, at the entry zoom and after a drag.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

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
    std::string name = std::string("city_wall_") + when + ".png";
    std::replace(name.begin(), name.end(), ' ', '_');
    const engine::render::Image shot = testsupport::shootPicture(made, name);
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

TEST_F(CityPicture, CloudsHangOverTheCornerOfTheCity) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  record(101, 1);
  city::CityScene& s = open();
  glideOut();
  for (int i = 0; i < 60 && !(s.cloudSkeleton() && s.surfaceSkeleton()); ++i) frames(1);
  ASSERT_TRUE(s.cloudSkeleton());
  // The top-right corner, where the river leaves the map under the clouds.
  s.SetScaleTo({3690, 2694}, 0.7f);
  frames(15);  // half way into the first glint
  auto shot = [&](const char* file) { return testsupport::shootPicture(made, file); };
  const engine::render::Image clouded = shot("city_clouds.png");
  s.nodeCloud()->setVisible(false);
  const engine::render::Image clear = shot("city_noclouds.png");
  s.nodeCloud()->setVisible(true);
  // The top cloud of the right rim, in the layer's units, lands here.
  const auto bone = s.cloudSkeleton()->boneWorldPosition("cloud22");
  ASSERT_TRUE(bone);
  const engine::Vec2 at = s.nodeCloud()->getNodeToWorldTransform().apply(*bone);
  const engine::Size visible = screen();
  const int px = static_cast<int>(at.x * clouded.width / visible.width);
  const int py = clouded.height - 1 - static_cast<int>(at.y * clouded.height / visible.height);
  ASSERT_TRUE(px >= 0 && px < clouded.width && py >= 0 && py < clouded.height) << at.x << "," << at.y;
  EXPECT_GT(clouded.at(px, py).r, clear.at(px, py).r + 60) << "a pale cloud over the ground";
  EXPECT_GT(clouded.at(px, py).g, clear.at(px, py).g + 60);

  // Up the river, a glint of the surface shines on the water at any time.
  s.SetScaleTo({1000, 2250}, 0.7f);
  frames(1);
  const engine::render::Image glinting = shot("city_river.png");
  s.nodeSurface()->setVisible(false);
  const engine::render::Image plain = shot("city_river_plain.png");
  int brightest = 0;
  for (int i = 1; i <= 8; ++i) {
    const auto glint = s.surfaceSkeleton()->boneWorldPosition("glint" + std::to_string(i));
    ASSERT_TRUE(glint);
    const engine::Vec2 on = s.nodeSurface()->getNodeToWorldTransform().apply(*glint);
    const int gx = static_cast<int>(on.x * glinting.width / visible.width);
    const int gy = glinting.height - 1 - static_cast<int>(on.y * glinting.height / visible.height);
    if (gx < 0 || gx >= glinting.width || gy < 0 || gy >= glinting.height) continue;
    brightest = std::max(brightest, glinting.at(gx, gy).r - plain.at(gx, gy).r);
  }
  EXPECT_GT(brightest, 30) << "one glint at least lights the water";
}

}  // namespace
