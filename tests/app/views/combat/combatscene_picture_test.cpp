// The battle scene as drawn: the field with its deploy markers while the
// player deploys (green on open slots, red on blocked ones), the stacks
// fighting mid-round, and the field once the battle is over.

#include <gtest/gtest.h>

#include "engine/assets/texture_cache.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "tests/app/views/combat/combatscene_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace combatviewtest {
namespace {

class CombatScenePicture : public CombatSceneFixture {};

TEST_F(CombatScenePicture, DeployMidRoundAndResult) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().runWithScene(root_);
  // The real loader: the picture shows what it brings in.
  combatview::ScopedSceneResources package(combatview::packageResources());
  // The sample soldier's skeleton, walking and flying.
  const std::string walker = "{tmplid = 101, type = 1, baseRange = 1, resid = 1}";
  Options o{.map = 1006, .sync = false, .maxTime = 6};
  o.atk = {
      {.count = 10, .sort = 1, .initpos = 1, .tmpl = walker},
      {.count = 8, .sort = 2, .initpos = 2, .tmpl = "{tmplid = 102, type = 1, baseRange = 1, isfly = 1, resid = 1}"},
      {.count = 12, .sort = 3, .initpos = 4, .tmpl = walker}};
  o.def = {{.count = 5, .sort = 1, .initpos = 1, .tmpl = walker},
           {.count = 9, .sort = 2, .initpos = 2, .tmpl = walker},
           {.count = 7, .sort = 3, .initpos = 3, .tmpl = walker}};
  combat::CombatField& f = battle(o);
  f.m_bSyncRecord = true;  // waits in deploy for the picture
  combatview::CombatScene& s = open();
  for (int i = 0; i < 600 && s.sprites().empty(); ++i) {
    engine::assets::TextureCache::instance().waitForLoads();
    engine::skeleton::SkeletonDataCache::instance().waitForLoads();
    frames(1);
  }
  ASSERT_EQ(s.sprites().size(), 6u);
  frames(3);
  const auto shoot = [&](const char* name) {
    made.scenes->renderFrame({0, 0, 0, 255});
    engine::render::Image shot = engine::render::screenshot(*made.renderer);
    testsupport::keepPicture(*made.renderer, "cscene_" + std::string(name) + ".png");
    return shot;
  };
  const engine::render::Image deploy = shoot("deploy");
  // A marker's colour, a little off its centre (the centre holds a stack on used slots).
  const auto markerPixel = [&](int slot) {
    const engine::Vec2 p = s.marker(slot)->convertToWorldSpace({20, 42});
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    return deploy.at(static_cast<int>(p.x * deploy.width / visible.width),
                     deploy.height - 1 - static_cast<int>(p.y * deploy.height / visible.height));
  };
  int blocked = 0, open = 0;
  for (int slot = 5; slot <= 17; ++slot) {
    const combat::HexTile* tile = f.m_tMap->tileAt(f.m_tMap->GetStartPosCoord(false, slot));
    (combat::CombatMap::cost(*tile, false) < 0 ? blocked : open) = slot;
  }
  ASSERT_GT(blocked, 0);
  ASSERT_GT(open, 0);
  const auto red = markerPixel(blocked), green = markerPixel(open);
  // Tinted translucent fills over the meadow: the tint's channel leads.
  EXPECT_GT(red.r, red.g + 60);
  EXPECT_GT(green.g, green.r + 60);

  f.m_bSyncRecord = false;
  s.SwitchSceneStatus(combatview::CombatScene::COMBAT);
  frames(240);
  EXPECT_EQ(s.m_nSceneStatus, combatview::CombatScene::COMBAT);
  shoot("midround");
  for (int i = 0; i < 4000 && !s.resultView(); ++i) frames(1);
  ASSERT_EQ(s.m_nSceneStatus, combatview::CombatScene::RESULT);
  shoot("result");
}

}  // namespace
}  // namespace combatviewtest
