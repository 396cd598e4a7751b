// The soldier figures as drawn: an attacker's head icon, then two revealed
// stacks with their bars (green for the attacker, red for the defender)
// after a hit, with the lost soldiers floating up.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/combat/combatview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace combatviewtest {
namespace {

class SpritesPicture : public CombatViewFixture {};

TEST_F(SpritesPicture, IconsThenFiguresWithTheirBars) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().runWithScene(root_);
  combat::CombatSoldier& atk = stack(40, 2);
  combat::CombatSoldier& def = stack(30, 0, true);
  combatview::SoldierSprite& icon = sprite(&stack(25, 3));
  icon.setPosition(90, 200);
  combatview::SoldierSprite& a = sprite(&atk);
  combatview::SoldierSprite& d = sprite(&def);
  a.setPosition(250, 120);
  d.setPosition(420, 120);
  a.SetDirection(1);
  d.SetDirection(-1);
  for (auto* s : {&a, &d}) {
    s->setScale(1.5f);
    s->ShowSkeleton(false);
    s->PlayAnimation("idle", true, 1);
  }
  frames(2);
  atk.count = 38;
  atk.hp = 60;
  a.m_sprCost->AddCost(false, true, -2);
  def.hp = 30;
  d.m_sprCost->AddCost(true, false, -35);
  frames(12);
  const engine::render::Image shot = testsupport::shootPicture(made, "bscene_sprites.png", {40, 60, 40, 255});
  // The front health bars, a little left of each bar's middle.
  const auto at = [&](const combatview::SoldierSprite& s) {
    const engine::Vec2 p = s.bar()->frontBar()->convertToWorldSpace({10, 3});
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    return shot.at(static_cast<int>(p.x * shot.width / visible.width),
                   shot.height - 1 - static_cast<int>(p.y * shot.height / visible.height));
  };
  const auto green = at(a), red = at(d);
  EXPECT_GT(green.g, 150);
  EXPECT_LT(green.r, 120);
  EXPECT_GT(red.r, 180);
  EXPECT_LT(red.g, 100);
}

}  // namespace
}  // namespace combatviewtest
