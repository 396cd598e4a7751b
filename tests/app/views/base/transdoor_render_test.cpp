/*
 * Draws one frame of the door transition into an image and samples its pixels, to show that the
 * moving doors are really painted over the outgoing scene. Two flat-coloured scenes are
 * registered, the change between them is stopped halfway, and a row of the picture is checked for
 * door, scene, door.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/views/base/trans/transdoor.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/flat_scene.hpp"

namespace {

using engine::render::Rgba;

using testsupport::FlatScene;

class TransDoorPicture : public mvctest::MvcTest {
 protected:
  void TearDown() override {
    engine::Director::instance().reset();
    MvcTest::TearDown();
  }
};

// Image rows count from the top while design coordinates count up, so the row is flipped: in a
// picture 128 high, yUp 48 reads row 79.
Rgba pixelAt(const engine::render::Image& img, int x, int yUp) { return img.at(x, img.height - 1 - yUp); }

// The browns of the door picture, its dark frame included.
bool isDoor(Rgba c) { return c.r > c.g && c.g > c.b && c.r >= 40 && c.g < 150; }

}  // namespace

TEST_F(TransDoorPicture, MidwayTheDoorsCoverTheEdgesOfTheOutgoingScene) {
  RENDER_NEED_CONTEXT();
  FlatScene::context = &ctx;
  // 128 x 128 pixels show 640 x 640 design units: one pixel is five units.
  engine::Director::instance().setFrameSize({static_cast<float>(ctx.width()), static_cast<float>(ctx.height())});
  auto made = engine::render::Renderer::create(ctx, {});
  // The scene renderer below dereferences made.renderer, so the test must stop here if there is
  // none.
  ASSERT_TRUE(made.renderer) << made.error;
  engine::render::SceneRenderer scenes(*made.renderer);

  app::registerTransDoor();
  app::registerView<FlatScene>("city.uicity");
  app::registerView<FlatScene>("worldmap.mapscene");
  app::SceneStack::RegisterRootScene("city.uicity", "base.trans.transdoor");
  app::SceneStack::RegisterRootScene("worldmap.mapscene", "base.trans.transdoor");
  app_->enterScene("city.uicity");
  step(1);
  app_->enterScene("worldmap.mapscene");
  // A quarter second: each door has come half its way (eased in and out).
  step(16, 1.0f / 64);
  ASSERT_NE(app::TransitionUtil::current(), nullptr);
  EXPECT_EQ(engine::Director::instance().getRunningScene()->getName(), "city.uicity");

  scenes.renderFrame({0, 0, 0, 255});
  engine::render::Image shot = engine::render::screenshot(*made.renderer);
  const std::string file = (std::filesystem::path(testsupport::tempDir()) / "transdoor_midway.png").string();
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, file), "");
  EXPECT_TRUE(std::filesystem::exists(file));

  // At 128 pixels the door edges lie at 160 / 5 = 32 and 480 / 5 = 96, which are w / 4 and 3 * w /
  // 4. Samples keep 3 pixels away from them, at 29 and 35 for the left door, so a blended edge
  // cannot decide the result.
  const int w = shot.width;
  const int y = shot.height * 3 / 8;
  // The left door reaches 160 units, the right one starts at 480.
  for (int x : {2, w / 8, w / 4 - 3}) EXPECT_TRUE(isDoor(pixelAt(shot, x, y))) << "left door at x " << x;
  for (int x : {w / 4 + 3, w / 2, 3 * w / 4 - 3})
    EXPECT_TRUE(engine::render::testing::near(pixelAt(shot, x, y), FlatScene::colour, 4)) << "scene at x " << x;
  for (int x : {3 * w / 4 + 3, 7 * w / 8, w - 3}) EXPECT_TRUE(isDoor(pixelAt(shot, x, y))) << "right door at x " << x;
}
