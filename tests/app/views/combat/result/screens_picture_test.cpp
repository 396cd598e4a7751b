// The after-battle screens as a player sees them: the loss page with the
// church's saves, the reward page with two heroes and their rewards.

#include <gtest/gtest.h>

#include "app/models/combat/field/fieldenum.hpp"
#include "app/views/combat/result/uicombatcontrast.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/app/views/combat/result/result_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using combatresult::UICombatResult;

class ScreensPicture : public resulttest::ResultFixture {
 protected:
  // Call this before the result view is made: it fills the player-data rows and makes the field
  // the battle control's current one.
  combat::CombatField& battle() {
    row("hero", 11,
        {{"tmplId", core::Value(101)}, {"level", core::Value(3)}, {"exp", core::Value(300)}, {"star", core::Value(2)}});
    row("hero", 12,
        {{"tmplId", core::Value(102)}, {"level", core::Value(1)}, {"exp", core::Value(2)}, {"star", core::Value(1)}});
    // The team ids match the teamId of the own specs below and lead to heroes 11 and 12, whose
    // templates 101 and 102 have pictures from SetUp.
    row("team", 1, {{"heroId", core::Value(11)}});
    row("team", 2, {{"heroId", core::Value(12)}});
    // Each left is matched to start by position, so the own side falls from 2080 soldiers to 900.
    // A spec without left, like the last enemy team, keeps its starting count.
    combat::CombatField& f = finished(
        {{.teamId = 1, .start = {500, 1200, 80}, .left = {0, 700, 80}}, {.teamId = 2, .start = {300}, .left = {120}}},
        {{.playerId = 9, .start = {2500, 40}, .left = {0, 0}, .resid = "201"},
         {.playerId = 9, .start = {60}, .resid = "301"}},
        false);
    // Protect and reward are set afterwards because finished builds a new field and fills in
    // neither.
    f.m_protect = 20;
    // The two exp entries belong to the two own teams in order. Item 9001 of the second drop is
    // the one SetUp writes, with its icon.
    f.m_tReward = combat::fieldtest::parse(
        "{playerExp = 120, exp = {90, 45}, drops = {{type = 1, param = 2, amount = 3000}, {type = 4, param = 9001, "
        "amount = 2}, {type = 2, param = 1001, amount = 1}}}");
    return f;
  }
};

TEST_F(ScreensPicture, TheLossPageAndTheRewardPage) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  battle();
  UICombatResult& s = make<UICombatResult>(UICombatResult::kViewName);
  // Each frame first waits for pending loads, so the textures are in before the picture is taken.
  frames(40);
  const engine::render::Image losses = testsupport::shootPicture(made, "result_losses.png");
  EXPECT_TRUE(testsupport::drawnOver(losses, s)) << "the loss page";
  // The first close leaves the loss page for the reward page of the same view, so the losses must
  // be shot before it.
  s.pressClose();
  frames(60);
  const engine::render::Image rewards = testsupport::shootPicture(made, "result_rewards.png");
  // One cell for each own team and one for each drop set in battle.
  EXPECT_EQ(s.heroCells().size(), 2u);
  EXPECT_EQ(s.dropCells().size(), 3u);
  // Each row and reward stands out of the screen's ground.
  const engine::render::Rgba ground = testsupport::pictureAt(rewards, 5, 5);
  for (const auto& cell : s.heroCells()) EXPECT_TRUE(testsupport::drawnOver(rewards, *cell, 0.2, ground)) << "a hero";
  for (const auto& cell : s.dropCells()) EXPECT_TRUE(testsupport::drawnOver(rewards, *cell, 0.2, ground)) << "a reward";
}

TEST_F(ScreensPicture, TheComparisonWithItsBarsHalfGrown) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  namespace ft = combat::fieldtest;
  const auto team = [](double count, double level, double star, double attack, double power, double icon) {
    // Both stacks are the same, so a team has twice the given count: 300 makes 600 soldiers.
    core::Value stack =
        ft::parse("{count = " + core::formatNumber(count) + ", info = {level = " + core::formatNumber(level) +
                  ", star = " + core::formatNumber(star) + ", template = {tmplid = 101}}}");
    core::Value hero = ft::heroInfo({}, attack, attack / 2);
    hero.asTable().set(
        "template", ft::parse("{tmplid = 101, quality = 3, name = \"英雄\", icon = " + core::formatNumber(icon) + "}"));
    hero.asTable().set("star", core::Value(3));
    return core::Value(core::Table::map({{core::Value("heroInfo"), hero},
                                         {core::Value("soldiers"), ft::list({stack, stack})},
                                         {core::Value("fightPower"), core::Value(power)}}));
  };
  // The scene is handed over as the first argument, followed by the own and the enemy teams;
  // unlike make, nothing here adds the view to it.
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene_)),
                              ft::list({team(300, 3, 1, 60, 5400, 101), team(200, 2, 2, 40, 3100, 102)}),
                              ft::list({team(600, 2, 3, 45, 6100, 201)})};
  core::Ref<app::ViewBase> v = app_->createView(combatresult::UICombatContrast::kViewName, core::Args(args, 3));
  auto& c = *dynamic_cast<combatresult::UICombatContrast*>(v.get());
  frames(20);
  // Growth starts again from 0 here. If the 20 frames before counted too, the 24 steps of 1/60 s,
  // 0.4 s of the 0.8 s, would not end at one half.
  c.scheduleProgressBar();
  for (int i = 0; i < 24; ++i) c.updateProgressBar(1.0 / 60);
  // Stops the growth but keeps percentValue, so the picture and the check below both see the
  // half-grown state.
  c.clearProgressBar();
  const engine::render::Image shot = testsupport::shootPicture(made, "contrast_halfway.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, c)) << "the comparison";
  EXPECT_NEAR(c.percentValue, 0.5, 1e-9);
}

}  // namespace
