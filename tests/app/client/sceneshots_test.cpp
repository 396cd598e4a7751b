// The picture of a scene entered through the doors: taken once the doors
// have opened, so the scene shows whole, not behind them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/client/sceneshots.hpp"
#include "app/views/base/trans/transdoor.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/flat_scene.hpp"

namespace {

using testsupport::FlatScene;

class SceneShotsTest : public mvctest::MvcTest {
 protected:
  void TearDown() override {
    engine::Director::instance().reset();
    MvcTest::TearDown();
  }
};

TEST_F(SceneShotsTest, ASceneEnteredThroughTheDoorsIsPicturedOnceTheyHaveOpened) {
  auto made = engine::render::testing::makePictureScreen();
  // Without a GL context nothing can be drawn, so the test is skipped rather than failed.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The scenes are made through the view registry and not here, so the context reaches them by a
  // static member, set before either is entered. The pointer is borrowed from made.
  FlatScene::context = made.context.get();
  app::registerTransDoor();
  // Both names give the same one-colour view, so another colour in the final picture cannot come
  // from the scene.
  app::registerView<FlatScene>("city.uicity");
  app::registerView<FlatScene>("worldmap.mapscene");
  app::SceneStack::RegisterRootScene("city.uicity", "base.trans.transdoor");
  app::SceneStack::RegisterRootScene("worldmap.mapscene", "base.trans.transdoor");

  const std::filesystem::path folder = std::filesystem::path(testsupport::tempDir()) / "scene_shots";
  // A picture left from an earlier run would pass the existence checks below, so the folder starts
  // empty.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  client::SceneShots shots(folder);
  // One frame of the client's loop: step, draw, then the shot's turn.
  bool coveredAtShot = false;
  const auto frame = [&](const std::filesystem::path& awaited) {
    // Looking for the file before and after the frame ties coveredAtShot to the one frame that
    // wrote it; later frames find it already there and leave the flag alone.
    const bool before = std::filesystem::exists(awaited);
    engine::Director::instance().step(1.0f / 60);
    made.scenes->renderFrame({0, 0, 0, 255});
    shots.drawn(engine::Director::instance().getRunningScene(), *made.renderer);
    if (!before && std::filesystem::exists(awaited)) coveredAtShot = app::TransitionUtil::current() != nullptr;
  };
  app_->enterScene("city.uicity");
  for (int i = 0; i < 120; ++i) frame(folder / "01-city.uicity.png");
  app_->enterScene("worldmap.mapscene");
  const std::filesystem::path second = folder / "02-worldmap.mapscene.png";
  // Gives up after 300 frames of 1/60 s, five simulated seconds. It stops on the frame that wrote
  // the picture, so the renderer read below still holds that frame.
  for (int i = 0; i < 300 && !std::filesystem::exists(second); ++i) frame(second);
  ASSERT_TRUE(std::filesystem::exists(second));
  EXPECT_FALSE(coveredAtShot) << "the doors were still on the scene";
  // The picture is the scene's colour from edge to edge, no door in it.
  const engine::render::Image shot = engine::render::screenshot(*made.renderer);
  // The middle row is read just inside both sides, a quarter in and at the centre, so a cover left
  // at the sides or in the middle shows up.
  const int y = shot.height / 2;
  for (int x : {2, shot.width / 4, shot.width / 2, shot.width - 3})
    EXPECT_TRUE(engine::render::testing::near(shot.at(x, y), FlatScene::colour, 4)) << "x " << x;
}

}  // namespace
