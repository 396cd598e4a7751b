// The after-battle screens as a player sees them: the loss page with the
// church's saves, the reward page with two heroes and their rewards.

#include <gtest/gtest.h>

#include "app/models/combat/field/fieldenum.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "tests/app/views/combat/result/picture_shot.hpp"
#include "tests/app/views/combat/result/result_fixture.hpp"

namespace {

using combatresult::UICombatResult;

class ScreensPicture : public resulttest::ResultFixture {
 protected:
  combat::CombatField& battle() {
    row("hero", 11, {{"tmplId", core::Value(101)}, {"level", core::Value(3)}, {"exp", core::Value(300)}, {"star", core::Value(2)}});
    row("hero", 12, {{"tmplId", core::Value(102)}, {"level", core::Value(1)}, {"exp", core::Value(2)}, {"star", core::Value(1)}});
    row("team", 1, {{"heroId", core::Value(11)}});
    row("team", 2, {{"heroId", core::Value(12)}});
    combat::CombatField& f = finished(
        {{.teamId = 1, .start = {500, 1200, 80}, .left = {0, 700, 80}}, {.teamId = 2, .start = {300}, .left = {120}}},
        {{.playerId = 9, .start = {2500, 40}, .left = {0, 0}, .resid = "201"}, {.playerId = 9, .start = {60}, .resid = "301"}},
        false);
    f.m_protect = 20;
    f.m_tReward = combat::fieldtest::parse(
        "{playerExp = 120, exp = {90, 45}, drops = {{type = 1, param = 2, amount = 3000}, {type = 4, param = 9001, "
        "amount = 2}, {type = 2, param = 1001, amount = 1}}}");
    return f;
  }
};

TEST_F(ScreensPicture, TheLossPageAndTheRewardPage) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  battle();
  UICombatResult& s = make<UICombatResult>(UICombatResult::kViewName);
  frames(40);
  resulttest::shootPicture(made, "result_losses.png");
  s.pressClose();
  frames(60);
  resulttest::shootPicture(made, "result_rewards.png");
  EXPECT_EQ(s.heroCells().size(), 2u);
  EXPECT_EQ(s.dropCells().size(), 3u);
}

}  // namespace
