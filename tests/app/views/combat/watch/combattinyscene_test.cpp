// The tiny battle scene: the war figures walking into place while the round
// loads, the loading bar, the pacing against the server clock, the exits and
// the two callbacks.

#include "app/controls/component/portraitutil.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/combat/sounding_effect.hpp"
#include "tests/app/views/combat/unshowable_fields.hpp"
#include "tests/app/views/combat/watch/warscene_fixture.hpp"

namespace warscenetest {
namespace {

using combatview::CombatTinyScene;

// The tests drive the scene by hand: step(n) runs n frames of 1/60 s, load_ reports progress or
// completion when told to, and server_ is the clock that pacing reads.
class CombatTinySceneTest : public WarSceneFixture {};

TEST_F(CombatTinySceneTest, LoadEndsAtTheLastOfTheWalksAndTheLoadInEitherOrder) {
  for (bool loadFirst : {true, false}) {
    SCOPED_TRACE(loadFirst ? "load first" : "walks first");
    Battle& b = war({kind(7, 1), kind(8, 2)}, {kind(7, 1)});
    auto& s = tiny(b, {figure(7, {-400, 0}), figure(8, {-400, 50})}, {figure(7, {400, 0}, true)});
    EXPECT_EQ(s.sceneStatus(), CombatTinyScene::LOAD);
    // One arrival is awaited per figure that some stack can use, here two attackers and one
    // defender.
    EXPECT_EQ(s.arrivals(), 3);
    if (loadFirst) load_.finish();
    step(30);
    EXPECT_EQ(s.sceneStatus(), CombatTinyScene::LOAD) << "walks of about 2 s still going";
    // With the 30 frames before, this makes 180 frames or 3 s, comfortably past the walks of about
    // 2 s.
    step(150);
    if (!loadFirst) {
      EXPECT_EQ(s.sceneStatus(), CombatTinyScene::LOAD) << "the load is outstanding";
      load_.finish();
    }
    EXPECT_EQ(s.sceneStatus(), CombatTinyScene::COMBAT);
    ASSERT_EQ(s.sprites().size(), 3u);
    // Every stack took over its figure, now in the battlefield layer.
    for (const auto& sprite : s.sprites()) EXPECT_EQ(sprite->getParent(), s.fieldNode());
    // With the load last, the switch to COMBAT happens inside finish() with no frame run since, so
    // the time is still exactly 0. In the other order, frames have already run after the switch
    // and 0 could not be expected.
    if (!loadFirst) {
      EXPECT_EQ(b.field.m_fCombatUseTime, 0);
      step(2);
      EXPECT_GT(b.field.m_fCombatUseTime, 0) << "figures already show: the round starts on the next frames";
    }
    // The next pass builds its own scene, so this one has to leave the tree and the fixture's
    // pointer must be cleared first.
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

// A pushed battle whose map or army has no record binds nothing: no load,
// no drawing through the missing map.
TEST_F(CombatTinySceneTest, AFieldWithoutItsMapOrArmiesIsNotBound) {
  for (const auto& c : combatviewtest::kUnshowableFields) {
    SCOPED_TRACE(c.what);
    Battle& b = war({kind(7, 1)}, {kind(7, 1)});
    // The field has to be spoiled before the scene is made, because the check being tested happens
    // while the scene takes the field.
    c.spoil(b.field);
    auto& s = tiny(b);
    EXPECT_FALSE(s.statusSet());
    EXPECT_EQ(s.shownField(), nullptr);
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"combattinyscene given a field without its map or armies"});
    // Half a second of frames shows that updating an unbound scene neither crashes nor needs the
    // field.
    step(30);
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

TEST_F(CombatTinySceneTest, FiguresOfOneKindAndStacksOfOneKind) {
  // Two figures of kind 7: the later is used, the earlier left alone.
  Battle& b = war({kind(7, 1), kind(7, 2)}, {kind(9, 1)});
  auto earlier = figure(7, {-300, 0});
  auto later = figure(7, {-350, 0});
  auto unused = figure(5, {300, 0}, true);
  auto& s = tiny(b, {earlier, later}, {unused});
  // Only the later figure of kind 7 walks. The earlier one is passed over, kind 5 matches no
  // stack, and the stack of kind 9 has no figure to wait for.
  EXPECT_EQ(s.arrivals(), 1) << "one walk for two stacks of one kind";
  load_.finish();
  step(200);
  ASSERT_EQ(s.sceneStatus(), CombatTinyScene::COMBAT);
  // The unused duplicate keeps both its parent and its place, unlike the unmatched figure below,
  // which loses its parent.
  EXPECT_EQ(earlier->getParent(), parent_.get());
  EXPECT_EQ(earlier->getPosition(), (engine::Vec2{-300, 0}));
  EXPECT_EQ(b.stack(false, 0).m_sprSoldier, static_cast<combat::SoldierSpriteView*>(later.get()))
      << "the first stack in team order takes the figure";
  EXPECT_NE(b.stack(false, 1).m_sprSoldier, static_cast<combat::SoldierSpriteView*>(later.get()));
  EXPECT_EQ(unused->getParent(), nullptr) << "a figure no stack needs is removed";
  // A stack without a figure of its kind still gets a sprite once the load ends.
  EXPECT_NE(b.stack(true, 0).m_sprSoldier, nullptr);
}

TEST_F(CombatTinySceneTest, LoadingBarReadsProgressThenFullThenGoes) {
  Battle& b = war({kind(7, 1)}, {kind(7, 1)});
  auto& s = tiny(b);
  auto* view = s.loadingView();
  ASSERT_NE(view, nullptr);
  const core::Value barValue = dynamic_cast<app::ViewBase*>(view)->member("loadingBar");
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(&barValue.asHost());
  ASSERT_NE(bar, nullptr);
  step(1);
  EXPECT_EQ(bar->getPercent(), 0);
  const double n = 4;
  // Progress k of 4 gives 0, 24.75, 49.5 and 74.25 percent. The factor is 99, so a full bar can
  // only mean that the load has finished.
  for (double k = 0; k < n; ++k) {
    load_.progress(k, n);
    step(1);
    EXPECT_FLOAT_EQ(bar->getPercent(), static_cast<float>(99 * k / n));
    EXPECT_LE(bar->getPercent(), 99 * (n - 1) / n);
  }
  load_.finish();
  step(1);
  EXPECT_EQ(bar->getPercent(), 100);
  // The full bar stays for one frame, then the view is removed on the next, so each state needs
  // its own single step.
  step(1);
  EXPECT_EQ(s.loadingView(), nullptr);
}

TEST_F(CombatTinySceneTest, PacingFollowsTheServerClock) {
  // Start S = 100: speed 1 up to S + 9 + played, 4 from S + 10 + played,
  // back to 1 below S + 7 + played.
  Battle& b = war({kind(7, 1)}, {kind(7, 1)});
  auto& s = tiny(b, {}, {}, 100);
  // The rows run in order on one field, since between the two limits the speed depends on the one
  // before. With 3000 ms played, server 112 lags 112 - 100 - 3 = 9 s and stays at 1, 113 lags 10 s
  // and goes to 4, 110 lags 7 s and keeps 4, and 109 lags 6 s and drops to 1.
  struct Row {
    double server, playedMs, expected;
  } rows[] = {{109, 0, 1},    {110, 0, 4},    {109, 0, 4},    {107, 0, 4},   {106.9, 0, 1},
              {112, 3000, 1}, {113, 3000, 4}, {110, 3000, 4}, {109, 3000, 1}};
  for (const Row& r : rows) {
    // The server clock counts whole seconds, so 106.9 reads as 106, a lag of 6 s and below the
    // lower limit of 7.
    server_ = std::floor(r.server);
    b.field.m_nCombatUseTime = r.playedMs;
    b.field.m_fCombatUseTime = 0;
    s.pace();
    EXPECT_EQ(b.field.m_nTimeScale.value_or(1), r.expected) << "server " << r.server << " played " << r.playedMs;
  }
  // A speed of 2 set by someone else stays until the lag passes 4 s.
  b.field.SetTimeScale(2);
  b.field.m_nCombatUseTime = 0;
  server_ = 109;
  // A lag of 9 s lies between the limits, where pace() leaves the speed alone. At 110 the upper
  // limit is reached and 4 replaces the 2.
  s.pace();
  EXPECT_EQ(b.field.m_nTimeScale.value_or(1), 2);
  server_ = 110;
  s.pace();
  EXPECT_EQ(b.field.m_nTimeScale.value_or(1), 4);
}

TEST_F(CombatTinySceneTest, ASummonedStackMovesAtTheFieldsSpeed) {
  Battle& b = war({kind(7, 1)}, {kind(7, 1)});
  auto& s = tiny(b);
  load_.finish();
  // The field's speed is set before the sprite is made, so the sprite must take it up on creation;
  // no later speed change would bring it.
  b.field.SetTimeScale(4);
  auto* made = dynamic_cast<combatview::SoldierSprite*>(s.CreateSoldierSprite(b.stack(true, 0), true));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_nTimeScale, 4);
}

TEST_F(CombatTinySceneTest, NoLivingStackStartsOnceLoaded) {
  Battle& b = war({kind(7, 1, 0)}, {kind(7, 1, 0)});
  auto& s = tiny(b);
  load_.finish();
  // With nobody to walk in, finish() alone completes the loading, without a frame in between.
  EXPECT_EQ(s.sceneStatus(), CombatTinyScene::COMBAT);
  EXPECT_TRUE(s.sprites().empty());
}

TEST_F(CombatTinySceneTest, ExitsByResultAndCallbacksAfterClearingAndExit) {
  for (int result : {combat::RESULT_WIN, combat::RESULT_LOSE}) {
    SCOPED_TRACE(result);
    // Both results share the fixture's records and clock, so leftovers from the first pass would
    // spoil the counts and times of the second.
    endResults_.clear();
    endAt_.clear();
    completeAt_.clear();
    clock_ = 0;
    Battle& b = war({kind(7, 1), kind(8, 2)}, {kind(7, 1)});
    auto atkHero = engine::Node::create();
    app::PortraitUtil::SetSkeletonAnima(atkHero.get(), std::string("skeleton/war/101"), "idle");
    auto defHero = engine::Node::create();
    app::PortraitUtil::SetSkeletonAnima(defHero.get(), std::string("skeleton/war/103"), "idle");
    parent_->addChild(atkHero);
    parent_->addChild(defHero);
    auto& s = tiny(b, {atkHero}, {defHero});
    load_.finish();
    // Two frames are enough because the heroes belong to no stack and are not waited for. They
    // stay in the scene and take part in the exit.
    step(2);
    ASSERT_EQ(s.sceneStatus(), CombatTinyScene::COMBAT);
    // The second attacking stack is dying: its count is gone, it is not dead yet.
    b.stack(false, 1).count = 0;
    b.field.m_nResult = result;
    combatview::SoldierSprite* dying = nullptr;
    for (const auto& sprite : s.sprites())
      if (sprite->m_tSoldier == &b.stack(false, 1)) dying = sprite.get();
    ASSERT_NE(dying, nullptr);
    // The start position is kept now, since the exit moves the sprite and the distance walked is
    // measured from here.
    const engine::Vec2 dyingStart = dying->getPosition();
    const double switched = clock_;
    s.SwitchToResult();
    step(10);
    EXPECT_TRUE(endAt_.empty()) << "the end callback waits for the clearing";
    // This makes 30 frames or 0.5 s since the switch, past the end callback, which is due between
    // 0.3 and 0.4 s.
    step(20);
    ASSERT_EQ(endResults_, std::vector<int>{result});
    EXPECT_GT(endAt_[0] - switched, 0.3);
    EXPECT_LT(endAt_[0] - switched, 0.4);
    const bool atkWon = result == combat::RESULT_WIN;
    engine::Node* winner = atkWon ? atkHero.get() : defHero.get();
    engine::Node* loser = atkWon ? defHero.get() : atkHero.get();
    EXPECT_EQ(winner->getScaleX(), -1) << "the winners turn round";
    EXPECT_EQ(app::PortraitUtil::SkeletonName(winner), std::optional<std::string>("walk"));
    // About 1.2 s have now passed since the end callback: the 1 s fade of the losers is over,
    // while the winners and the completion callback need 1.5 s.
    step(62);
    EXPECT_EQ(loser->getOpacity(), 0) << "the losers fade in 1 s";
    EXPECT_GT(winner->getOpacity(), 0);
    EXPECT_TRUE(completeAt_.empty());
    step(40);
    ASSERT_EQ(completeAt_.size(), 1u);
    EXPECT_NEAR(completeAt_[0] - endAt_[0], 1.5, 0.05);
    EXPECT_EQ(winner->getOpacity(), 0);
    // The dying stack walked out to its own side rather than fading in place.
    EXPECT_NEAR(dying->getPosition().x, dyingStart.x - 100, 0.5);
    scene_->removeFromParent();
    scene_ = nullptr;
  }
}

// A field effect's sound reaches the client's music service, as in the
// battle scene: the war scenes are not silent.
TEST_F(CombatTinySceneTest, AFieldEffectPlaysItsSoundThroughTheMusicService) {
  combatviewtest::RealMusic music;
  // The effect's files must exist before CreateFieldAnima asks for them.
  combatviewtest::writeSoundingEffect(
      [this](const std::string& name, const std::string& bytes) { write(name, bytes); });
  Battle& b = war({kind(7, 1)}, {kind(7, 1)});
  auto& s = tiny(b);
  load_.finish();
  // Sounds played while loading are dropped, so the list below can be compared exactly.
  music.forget();
  s.CreateFieldAnima(combatviewtest::kSoundingEffect, "", false);
  // The sound event sits at 0.1 s, or 6 frames, so 12 frames pass it once.
  step(12);  // 0.2 s
  EXPECT_EQ(music.played(), std::vector<std::string>{combatviewtest::kSoundingEffectSound});
}

}  // namespace
}  // namespace warscenetest
