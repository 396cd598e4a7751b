// The world map as drawn: entered with the avatar in a corner, the view
// opens small with black beside the map and, once the zoom is over, the map
// covers the whole screen at that corner.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

class MapScenePicture : public worldmaptest::MapSceneFixture {};

TEST_F(MapScenePicture, AfterTheZoomTheMapCoversTheScreenAtTheCorner) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().setFrameSize({1136, 640});
  mapRecord(1, 10, 10);
  enter();
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  auto blackCorners = [&](const char* name) {
    const engine::render::Image shot = testsupport::shootPicture(made, std::string("mapscene_") + name + ".png");
    int black = 0;
    const float sx = static_cast<float>(shot.width) / visible.width;
    const float sy = static_cast<float>(shot.height) / visible.height;
    for (auto [x, y] : {std::pair{2.0f, 2.0f}, {2.0f, 637.0f}, {1133.0f, 2.0f}, {1133.0f, 637.0f}, {568.0f, 320.0f}}) {
      const auto px = shot.at(static_cast<int>(x * sx), shot.height - 1 - static_cast<int>(y * sy));
      if (px.r < 8 && px.g < 8 && px.b < 8) ++black;
    }
    return black;
  };
  EXPECT_GT(blackCorners("entry"), 0) << "shown small: beside the map the screen is empty";
  frames(31);
  EXPECT_EQ(blackCorners("after_zoom"), 0) << "the map covers the screen";
}

}  // namespace
