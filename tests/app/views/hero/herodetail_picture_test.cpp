// The hero detail scene as a player sees it: portrait, identity, talents,
// the panel with experience, stars, attributes, a learned and an open skill
// position, a closed one, the exclusive skill and a worn piece.

#include <gtest/gtest.h>

#include "app/views/base/uiemptyview.hpp"
#include "app/views/hero/uihero.hpp"
#include "app/views/hero/uiheroupgradestar.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Value;
using heroviewtest::table;

// Picture tests for two hero views. They write data rows and small one-colour icons first, then
// make the view, let it run and check the picture. Without a GL context they are skipped, not
// failed.
class HeroDetailPicture : public heroviewtest::HeroViewFixture {};

TEST_F(HeroDetailPicture, AHeroWithSkillsAndAPiece) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  testsupport::Wire wire;
  // Skill 12 serves twice, as the exclusive skill and as the learned one in position 1. Its icon
  // and school numbers must match the files written below, 12.png and school_1.png.
  heroviewtest::SkillFiles::templates[12] = table(
      {{"id", Value(12)}, {"quality", Value(4)}, {"name", Value("圣光")}, {"icon", Value(12)}, {"school", Value(1)}});
  loadShippedTexts();  // as the player reads them: the empty slots' names too
  writePng("icon/head/b201.png", {90, 140, 200, 255});
  writePng("icon/skill/12.png", {230, 200, 90, 255});
  writePng("icon/skill/school_1.png", {200, 80, 80, 255});
  row("hero", 1,
      {{"tmplId", Value(201)},
       {"level", Value(12)},
       {"star", Value(2)},
       {"exp", Value(900)},
       {"exSkillTmplId", Value(12)},
       {"exSkillLv", Value(2)}});
  row("hero", 2, {{"tmplId", Value(103)}, {"level", Value(3)}});
  row("heroskill", 1, {{"heroId", Value(1)}, {"pos", Value(1)}, {"tmplId", Value(12)}, {"level", Value(3)}});
  // The worn piece is tied to the hero from both sides: the equip row names hero 1, and the
  // heroequip row names equip 7. Change the ids together.
  row("equip", 7, {{"tmplId", Value(501)}, {"heroId", Value(1)}});
  row("heroequip", 1, {{"heroId", Value(1)}, {"equipId", Value(7)}});
  auto& scene = make<heroview::UIHero>(heroview::UIHero::kViewName, {Value("hero_1")});
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "herodetail.png");
  // Stops before the null pointer would be used in the checks below.
  ASSERT_NE(scene.mainView(), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(shot, *scene.mainView())) << "the hero's panel";
  EXPECT_TRUE(testsupport::drawnOver(shot, scene)) << "the hero's scene";
  // A missing id reads as 0 and so fails the comparison.
  EXPECT_EQ(app::recordField(scene.mainView()->currentHero(), "dataId").numberOr(0), 1);
  scene.removeFromParent();
}

TEST_F(HeroDetailPicture, StarUpWithTwoSparesPicked) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  testsupport::Wire wire;
  app::registerUIEmptyView();
  writePng("icon/currency/crystal.png", {120, 200, 255, 255});
  row("player", 1, {{"crystal", Value(1000)}});
  // Columns are row id, star and level. All four share template 103; hero 1 is the one to upgrade,
  // which leaves heroes 2 to 4 as spares.
  const double heroes[][3] = {{1, 1, 12}, {2, 2, 5}, {3, 0, 3}, {4, 0, 1}};
  for (const auto& h : heroes)
    row("hero", h[0], {{"tmplId", Value(103)}, {"star", Value(h[1])}, {"level", Value(h[2])}});
  const Value info[] = {Value(), Value(data().GetPlayerData("hero", 1))};
  core::Ref<app::ViewBase> v = app_->createView(heroview::UIHeroUpgradeStar::kViewName, core::Args(info, 2));
  v->setPosition({568, 320});  // where a popup opens: the middle of the screen
  scene_->addChild(v);
  auto& star = dynamic_cast<heroview::UIHeroUpgradeStar&>(*v);
  // Candidates are picked by their place in the list, counted from 0, not by hero id.
  star.tapCandidate(2);
  star.tapCandidate(0);
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "herostarup.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *v)) << "the star-up window";
  // The icon's colour is the one written to crystal.png above, so finding it inside the window
  // shows that the price icon was loaded and drawn.
  EXPECT_GT(testsupport::pixelsIn(shot, v->getCascadeBoundingBox(), {120, 200, 255, 255}), 0)
      << "the crystal price's icon";
  EXPECT_EQ(star.chosenWorth(), 4);
  v->removeFromParent();
}

}  // namespace
