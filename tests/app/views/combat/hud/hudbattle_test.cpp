// The HUD only observes: a battle shown with the HUD as its sink, its
// speeds and pauses pressed on the HUD's controls, logs what the same
// battle logs headless; and the HUD as a player sees it.

#include <map>

#include "app/views/combat/hud/uicombattiny.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/app/views/combat/hud/hud_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace hudtest {
namespace {

using combatview::UICombat;

// Plays one seeded battle headless and then again under the HUD, with speed and pause buttons
// tapped at chosen frames, and demands the same log lines and result. Played carries what a run
// leaves behind, because play() destroys the battle before it returns. Two further tests render
// the deploy HUD and the watch HUD into a picture, keep it, and sample single pixels. Those need a
// GL context and are skipped without one.
struct Played {
  std::vector<std::string> lines;
  int result = 0;
  std::vector<double> speeds;  // the field's speed after each press
};

class HudBattleTest : public HudFixture {
 protected:
  // presses: at frame n, the control of that name (the pause view's for
  // "btnContinue").
  Played play(bool shown, const std::map<int, std::string>& presses = {}, float dt = 1.0f / 60) {
    // The side setup, the time limit and the seed are the same for shown and headless runs. They
    // must stay so, or the comparison of the logs means nothing.
    battle_ = std::make_unique<Battle>(shown);
    Battle& b = *battle_;
    b.armies(fightingSide(b), fightingSide(b));
    b.field.m_fMaxTime = 12;
    b.field.SetRandomSeed(4711);
    b.field.PrepareCombat();
    Played p;
    if (shown) {
      host_->shown = std::shared_ptr<CombatField>(&b.field, [](CombatField*) {});
      // The host becomes the field's sink before the HUD exists; its forwards check for a null
      // hud, so this order works. Both must be in place before StartCombat.
      b.field.AttachWithView(host_.get());
      hud();
    }
    b.field.StartCombat(false);
    // A headless run skips this loop, so its battle must be over when StartCombat returns; the
    // check below holds it to that. Frames are counted while paused too: a pause at 40 with a
    // continue at 160 lasts 120 frames. The cap ends a run whose battle never finishes.
    for (int frame = 0; shown && !b.field.m_bCombatEnd && frame < 20000; ++frame) {
      if (auto it = presses.find(frame); it != presses.end()) {
        if (it->second == "btnContinue") {
          EXPECT_TRUE(host_->hud->pauseView) << frame;
          if (host_->hud->pauseView)
            testsupport::tapMiddle(*app::ViewUtil::BoundNode(*host_->hud->pauseView, "btnContinue"));
        } else {
          // tap() steps the director by one extra frame without advancing the battle's scheduler.
          // The log must not depend on that either.
          tap(it->second);
        }
        p.speeds.push_back(b.field.m_nTimeScale.value_or(1));
      }
      b.scheduler.frame(dt);
      frames(1, dt);
    }
    EXPECT_TRUE(b.field.m_bCombatEnd);
    p.lines = b.field.log().lines();
    p.result = b.field.m_nResult;
    if (shown) {
      // The field is detached first so that it has no sink to call while the HUD goes, and the
      // battle is destroyed last because the HUD reads its field.
      b.field.AttachWithView(nullptr);
      hud_->removeFromParent();
      hud_ = nullptr;
    }
    battle_.reset();
    return p;
  }
};

TEST_F(HudBattleTest, SpeedsAndPausesOnTheControlsKeepTheHeadlessDigest) {
  // Level 8 lets the speed button go on from 2 to 4; at level 7 it returns to 1.
  playerLevel(8);
  const Played headless = play(false);
  // Guards against a battle that logs next to nothing, where equal logs would prove little.
  ASSERT_GT(headless.lines.size(), 50u);
  struct Run {
    const char* name;
    std::map<int, std::string> presses;
    std::vector<double> speeds;
    float dt;
  } runs[] = {
      {"no presses", {}, {}, 1.0f / 60},
      {"speed 2 then 4", {{20, "btnSpeed"}, {200, "btnSpeed"}}, {2, 4}, 1.0f / 60},
      {"4 then back to 1 mid-round", {{10, "btnSpeed"}, {11, "btnSpeed"}, {150, "btnSpeed"}}, {2, 4, 1}, 1.0f / 60},
      {"two pauses",
       {{40, "btnSkip"}, {160, "btnContinue"}, {300, "btnSkip"}, {301, "btnContinue"}},
       {1, 1, 1, 1},
       1.0f / 60},
      {"paused at speed 4, long frames",
       {{5, "btnSpeed"}, {6, "btnSpeed"}, {30, "btnSkip"}, {90, "btnContinue"}},
       {2, 4, 4, 4},
       1.0f / 30},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    // A press saves the new speed, and the next HUD starts from the saved one. Without this reset,
    // the run after one that ended at 4 would start at 4, and its first press would give 1 instead
    // of 2.
    app::BaseUtil::SaveClientCfg(UICombat::kSpeedKey, core::Value(1));
    const Played shown = play(true, r.presses, r.dt);
    EXPECT_EQ(shown.speeds, r.speeds);
    EXPECT_EQ(shown.result, headless.result);
    EXPECT_EQ(shown.lines, headless.lines);
  }
}

// Deploy look of a best-of-three battle: two attacking teams, three
// defending ones, each side's panel, its passive icons and a floating text.
TEST_F(HudBattleTest, PictureOfTheDeployLook) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().setFrameSize({1136, 640});
  engine::Director::instance().runWithScene(host_);
  Battle& b = battle({team(), team()}, {team(), team(), team()});
  b.field.m_rules = RULES_BO3;
  // The win is set before hud(), so it is already there when the panels are first filled.
  b.atk->m_tTeamList[0]->winTimes = 1;
  UICombat& h = hud();
  b.field.m_fMaxTime = 90;
  const core::Value effect =
      core::Table::map({{core::Value("icon"), core::Value(7)}, {core::Value("quality"), core::Value(4)}});
  for (int i = 0; i < 3; ++i) h.PushCombatEffect(combatview::SkillInfo{effect}, false);
  h.PushCombatEffect(combatview::SkillInfo{effect, 1, 1}, true);
  // 70 frames are about 1.17 s, enough for the once-a-second refresh to show the 90 s limit set
  // after the HUD was made.
  frames(70, 1.0f / 60);
  h.FloatHeroMsg("暴击", true);
  h.FloatHeroMsg("暴击", true);
  // About 0.33 s, so the two floating texts, which last 0.97 s, are still in the picture.
  frames(20, 1.0f / 60);
  made.scenes->renderFrame({40, 60, 40, 255});
  const engine::render::Image shot = engine::render::screenshot(*made.renderer);
  testsupport::keepPicture(*made.renderer, "hud_deploy.png");
  // Scales from the 1136 x 640 layout to the picture's size and flips y, since rows count from the
  // top. In a picture 640 high, world y 16 is row 640 - 1 - 16 = 623.
  const auto at = [&](engine::Node* n, engine::Vec2 local) {
    const engine::Vec2 p = n->convertToWorldSpace(local);
    return shot.at(static_cast<int>(p.x * shot.width / 1136),
                   shot.height - 1 - static_cast<int>(p.y * shot.height / 640));
  };
  // The start button's green and the speed frame's light grey.
  const auto start = at(node("btnStart"), {10, 10});
  EXPECT_GT(start.g, 120);
  EXPECT_LT(start.r, 100);
  const auto speed = at(node("sprSpeed"), {4, 16});
  EXPECT_GT(speed.r, 180);
  EXPECT_GT(speed.b, 180);
}

// The watch HUD over a war view: time, both panels with names, a skill and
// passive icons, the models.
TEST_F(HudBattleTest, PictureOfTheWatchHud) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Director::instance().setFrameSize({1136, 640});
  engine::Director::instance().runWithScene(host_);
  battle_ = std::make_unique<Battle>(true);
  Battle& b = *battle_;
  // The skill goes into this battle's templates before the hero that uses it is built, hence the
  // setup by hand.
  const auto skill = b.templates->addSkill(340, "{id = 340, type = 0, useprob = 10000, icon = 7, quality = 5}");
  core::Value atkHero = hero(5, 4, "将军", {skillEntry(skill, 1)});
  atkHero.asTable().set("heroName", core::Value("攻城方"));
  core::Value defHero = hero(2, 1, "守将");
  defHero.asTable().set("heroName", core::Value("守城方"));
  b.armies({teamInfo({{.count = 10, .initpos = 1}}, atkHero)}, {teamInfo({{.count = 10, .initpos = 1}}, defHero)});
  b.field.PrepareCombat();
  b.field.m_fMaxTime = 75;
  host_->shown = std::shared_ptr<CombatField>(&b.field, [](CombatField*) {});
  // The watch view is handled as a UICombat too, so the same push calls fill its icon rows.
  UICombat& h = hud(combatview::UICombatTiny::kWatchView);
  const core::Value effect =
      core::Table::map({{core::Value("icon"), core::Value(7)}, {core::Value("quality"), core::Value(3)}});
  h.PushCombatEffect(combatview::SkillInfo{effect}, false);
  h.PushCombatEffect(combatview::SkillInfo{effect}, true);
  frames(60, 1.0f / 60);
  made.scenes->renderFrame({30, 44, 60, 255});
  testsupport::keepPicture(*made.renderer, "hud_watch.png");
  const engine::render::Image shot = engine::render::screenshot(*made.renderer);
  // The attacker's skill icon holder is drawn over its panel.
  const engine::Vec2 p = app::ViewUtil::BoundNode(*node("heroInfo", 1), "nodeSkill", 1)->convertToWorldSpace({2, 2});
  const auto px =
      shot.at(static_cast<int>(p.x * shot.width / 1136), shot.height - 1 - static_cast<int>(p.y * shot.height / 640));
  EXPECT_GT(px.a, 200);
}

}  // namespace
}  // namespace hudtest
