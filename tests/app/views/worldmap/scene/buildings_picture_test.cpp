// The world map as a player sees it on entry: buildings with their title
// plates, the heroes behind the avatar and the fog of war beyond the
// cleared ground.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/models/hero/registration.hpp"
#include "app/views/worldmap/scene/fogcloudlayer.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/worldmap/model_files.hpp"
#include "tests/app/views/worldmap/scene/building_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace {

// Feeds the scene with shipped art and settings, since the tests judge the colours of the finished
// frame. Set-up also clears what an earlier run or test could leave behind.
class BuildingsPicture : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    // The hero model: every hero walks as skeleton "war/101".
    for (const auto& [name, text] : worldmaptest::heroStartFiles()) file(name, text);
    // Both hero templates point to the same resid, so the one set of war/101 skeleton files serves
    // both heroes.
    for (const char* tmpl : {"101", "103"}) file(std::string("config/heros/") + tmpl, "{resid = \"101\"}");
    hero::registerHeroModels();
    // Paths for shippedText start at the res folder, hence the "../" to reach config beside it.
    file("config/worldmap/explore/1", worldmaptest::shippedText("../config/worldmap/explore/1"));
    const std::string res = std::string(GAME_SOURCE_DIR) + "/res/";
    // Files directly inside the two folders are registered under their path relative to res;
    // subfolders are not walked. A missing folder makes directory_iterator throw and fails the
    // set-up.
    for (const char* folder : {"worldmap/building/", "icon/worldmap/obstacle/"})
      for (const auto& e : std::filesystem::directory_iterator(res + folder))
        file(folder + e.path().filename().string(), worldmaptest::shippedText(folder + e.path().filename().string()));
    for (const char* f : {"cloud.png", "skeleton/war/101/skeleton.json", "skeleton/war/101/skeleton.atlas",
                          "skeleton/war/101/skeleton.png"})
      file(f, worldmaptest::shippedText(f));
    // Fog saved by an earlier run would show ground as already cleared. Removing a file that does
    // not exist is no error.
    std::filesystem::remove(engine::FileUtils::instance().writablePath() + "savedfog_501_1.png");
    // The train queue is static and outlives a single test, so it is emptied here.
    worldmap::HeroTrain::clearTrainQueue();
  }

  // The frame drawn now, saved as name.
  struct Shot {
    engine::render::Image image;
    // The colour at a screen point (origin bottom left).
    auto at(engine::Vec2 p) const {
      const engine::Size visible = engine::Director::instance().getVisibleSize();
      return image.at(static_cast<int>(p.x * image.width / visible.width),
                      image.height - 1 - static_cast<int>(p.y * image.height / visible.height));
    }
  };
  static Shot take(engine::render::testing::PictureScreen& made, const std::string& name) {
    return Shot{testsupport::shootPicture(made, name)};
  }
};

TEST_F(BuildingsPicture, EnteredWithBuildingsTitlesHeroesAndFog) {
  // Made before anything is drawn and kept to the end of the test, as the picture is taken from
  // it. Without a GL context the test is skipped, not failed.
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().setFrameSize({1136, 640});
  // Heroes, team, occupations and the map record are all in place before enter(), so the scene is
  // built from them.
  push("hero", {{1, {{"tmplId", core::Value(101)}}}, {2, {{"tmplId", core::Value(103)}}}});
  push("team", {{701, {{"pos", core::Value(1)}, {"heroId", core::Value(1)}}},
                {702, {{"pos", core::Value(2)}, {"heroId", core::Value(2)}}}});
  occupation(1, 1000001, 1);
  occupation(2, 1020001, 1);
  mapRecord(1, 1000, 900);
  worldmap::MapScene& s = enter();
  frames(40);
  s.m_groundLayer()->movePlayerTo({1160, 900});
  frames(60);
  const Shot shot = take(made, "worldmap_buildings.png");
  // The avatar's surroundings are clear, the far corner is fogged black.
  const engine::Vec2 avatar = s.m_groundLayer()->sprPlayer()->convertToWorldSpace({0, -20});
  // Adds the three colour channels. The limits, above 60 here and below 30 in the far corner,
  // leave a gap between them so that small shading differences do not matter.
  const auto near = shot.at(avatar);
  EXPECT_GT(near.r + near.g + near.b, 60) << "cleared around the avatar";
  const auto far = shot.at({1130, 630});
  EXPECT_LT(far.r + far.g + far.b, 30) << "fog far away";
  auto* plot = dynamic_cast<worldmap::Building*>(s.m_groundLayer()->m_tBuilding.at("1020001").get());
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(plot->initDone());
  ASSERT_TRUE(plot->drawn());
  ASSERT_NE(plot->title(), nullptr);
  EXPECT_TRUE(plot->title()->isVisible());
  // rfind with position 0 matches only at the start of a line, so this asks whether any log line
  // begins with the placeholder notice.
  for (const std::string& line : testsupport::infoLines())
    EXPECT_EQ(line.rfind("placeholder art for", 0), std::string::npos) << "every picture drawn is shipped: " << line;
}

TEST_F(BuildingsPicture, TheCaptureBannerStandsOverTheTakenBuilding) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The banner's skeleton and particle files are needed by this test alone and must be registered
  // before the effect plays.
  for (const char* f : {"skeleton/ui/capture/skeleton.json", "skeleton/ui/capture/skeleton.atlas",
                        "skeleton/ui/capture/skeleton.png", "particles/capture.plist", "particles/sparkle.png"})
    file(f, worldmaptest::shippedText(f));
  engine::Director::instance().setFrameSize({1136, 640});
  mapRecord(1, 1000, 900);
  worldmap::MapScene& s = enter();
  frames(60);
  auto* plot = dynamic_cast<worldmap::Building*>(s.m_groundLayer()->m_tBuilding.at("1020001").get());
  ASSERT_NE(plot, nullptr);
  plot->PlayOccupyEffect();
  frames(18);  // 0.6 s: grown to its full size, the sparks started
  const Shot shot = take(made, "worldmap_capture.png");
  // The flag's middle: 41 above the banner bone, which stands 56 above the
  // base: over the title plate.
  const engine::Vec2 flag = plot->convertToWorldSpace({plot->hintPosB.x + 2, plot->hintPosB.y + 97});
  const auto px = shot.at(flag);
  EXPECT_GT(px.r, 150) << "the red flag shows in front of the building, clear of the title";
  EXPECT_LT(px.g, 110);
}

}  // namespace
