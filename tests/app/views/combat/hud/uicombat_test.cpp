// The battle HUD's controls, labels, head rows and looks over a real field.

#include "app/controls/common/globalsettings.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "tests/app/views/combat/hud/hud_fixture.hpp"

namespace hudtest {
namespace {

using combatview::UICombat;

// Taps the HUD's buttons and calls its look switches over a real field, then checks the field, the
// scene host and the nodes for the effect. Most tests prepare a battle first and create the HUD
// second, because the HUD reads the field and the saved settings as it is built. Where a test
// loops over cases, it removes the HUD before the next battle replaces the field. The restart
// tests at the end use a fighting battle that is also handed to the battle manager, and compare
// its log with a separate headless run.
class UICombatTest : public HudFixture {};

// The button steps 1, 2, 4 and back to 1. Below level 8 the step to 4 is refused: the speed
// returns to 1 and a toast appears. A saved 4 is still taken at level 7, so the presses there give
// 1, 2, 1 with a toast, then 2. Saved values such as 3, 0, -2 or a text fall back to 1.
TEST_F(UICombatTest, SpeedCyclesBySavedValueAndLevel) {
  struct Case {
    const char* name;
    double level;
    core::Value saved;
    double start;
    std::vector<double> presses;
    std::vector<bool> toasts;
  } cases[] = {
      {"saved 4 below level 8 is taken", 7, core::Value(4), 4, {1, 2, 1, 2}, {false, false, true, false}},
      {"saved 4 at level 8", 8, core::Value(4), 4, {1, 2, 4, 1}, {false, false, false, false}},
      {"saved 3 is refused", 7, core::Value(3), 1, {2, 1}, {false, true}},
      {"saved 0 is refused", 8, core::Value(0), 1, {2, 4}, {false, false}},
      {"saved -2 is refused", 8, core::Value(-2), 1, {2}, {false}},
      {"saved text is refused", 8, core::Value("abc"), 1, {2}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Saved before hud(), which takes its starting speed from this value.
    app::BaseUtil::SaveClientCfg(UICombat::kSpeedKey, c.saved);
    playerLevel(c.level);
    Battle& b = battle({team()}, {team()});
    UICombat& h = hud();
    EXPECT_EQ(b.field.m_nTimeScale.value_or(1), c.start);
    EXPECT_EQ(h.speedFrame(), "uicombat/btn_play_" + core::formatNumber(c.start) + ".png");
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      // Toasts from earlier presses may still be waiting or showing, so a new one is seen as a
      // rise in the total, not as a total above zero.
      const int before = app::BaseFloatMsg::pendingCount() + app::BaseFloatMsg::activeCount();
      tap("btnSpeed");
      EXPECT_EQ(*b.field.m_nTimeScale, c.presses[i]) << "press " << i;
      EXPECT_EQ(app::BaseUtil::LoadClientCfg(UICombat::kSpeedKey).numberOr(0), c.presses[i]);
      EXPECT_EQ(h.speedFrame(), "uicombat/btn_play_" + core::formatNumber(c.presses[i]) + ".png");
      EXPECT_EQ(app::BaseFloatMsg::pendingCount() + app::BaseFloatMsg::activeCount() > before, c.toasts[i]);
    }
    hud_->removeFromParent();
    hud_ = nullptr;
  }
}

// The time left is rounded up to whole seconds: 90 - 30.9 = 59.1 becomes 60 and reads 01 : 00, and
// 0.5 still reads 00 : 01. A logic time past the limit, such as 6 of 5, gives 00 : 00 instead of a
// negative time.
TEST_F(UICombatTest, TimeTextRoundsUpAndStopsAtZero) {
  struct Case {
    double maxTime, logicTime;
    const char* text;
  } cases[] = {
      {90, 30.9, "01 : 00"}, {90, 0, "01 : 30"}, {5, 6, "00 : 00"}, {90, 89.5, "00 : 01"}, {600, 0, "10 : 00"}};
  for (const Case& c : cases) EXPECT_EQ(UICombat::TimeText(c.maxTime, c.logicTime), c.text) << c.maxTime - c.logicTime;
}

// A label written again renders its text again (a texture upload): a paused
// battle's refresh writes nothing.
TEST_F(UICombatTest, TheRefreshWritesOnlyTheLabelWhoseValueChanged) {
  // With two defending teams the round label is in use; with one it would be hidden.
  Battle& b = battle({team()}, {team(), team()});
  b.field.m_fMaxTime = 90;
  hud();
  auto* time = dynamic_cast<engine::ui::Text*>(node("labelTime"));
  auto* round = dynamic_cast<engine::ui::Text*>(node("labelRound"));
  ASSERT_TRUE(time && round);
  ASSERT_EQ(time->getString(), "01 : 30");
  // The steps build on one another. At 2 s, 88 s are left; at 2.4 s, 87.6 s round up to the same
  // 88, so the label is left alone.
  struct Step {
    const char* name;
    double logicTime;
    int round;
    const char *time, *roundText;
  } steps[] = {
      {"nothing changed", 0, 1, "time mark", "round mark"},
      {"a second less", 2, 1, "01 : 28", "round mark"},
      {"within the same second", 2.4, 1, "time mark", "round mark"},
      {"the next round", 2.4, 2, "time mark", "第2回合"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Marks a write would replace.
    time->setString("time mark");
    round->setString("round mark");
    b.field.m_fCombatLogicTime = s.logicTime;
    b.field.m_nCurRound = s.round;
    // One step of 1.05 s is enough to set off the once-a-second refresh.
    frames(1, 1.05f);
    EXPECT_EQ(time->getString(), s.time);
    EXPECT_EQ(round->getString(), s.roundText);
  }
}

TEST_F(UICombatTest, OneSecondRefreshShowsTimeAndRoundButOneDefendingTeamHidesTheRound) {
  for (int defenders : {1, 2}) {
    SCOPED_TRACE(defenders);
    Battle& b = battle({team()}, std::vector<core::Value>(static_cast<std::size_t>(defenders), team()));
    b.field.m_fMaxTime = 90;
    hud();
    auto* time = dynamic_cast<engine::ui::Text*>(node("labelTime"));
    auto* round = dynamic_cast<engine::ui::Text*>(node("labelRound"));
    ASSERT_TRUE(time && round);
    EXPECT_EQ(time->getString(), "01 : 30") << "shown from the start";
    b.field.m_fCombatLogicTime = 2;
    // 0.5 s is too short for a refresh; the next 0.55 s bring the sum to 1.05 s and set it off.
    frames(1, 0.5f);
    EXPECT_EQ(time->getString(), "01 : 30") << "refreshed once a second";
    frames(1, 0.55f);
    EXPECT_EQ(time->getString(), "01 : 28");
    EXPECT_EQ(round->isVisible(), defenders > 1);
    // The text is written even when the label is hidden; only the visibility depends on the number
    // of defenders.
    EXPECT_EQ(round->getString(), "第1回合");
    hud_->removeFromParent();
    hud_ = nullptr;
  }
}

// The row has three heads for five teams, so teams 3 and 4 get none. teamIndex counts from 0 and
// posIndex from 1. A spare head keeps its posIndex but has no teamIndex, which is how an empty
// place is told apart.
TEST_F(UICombatTest, MoreQueuedTeamsThanHeadsShowTheFirstOnes) {
  battle(std::vector<core::Value>(5, team()), {team()});
  UICombat& h = hud();
  const auto& row = h.heads(1);
  ASSERT_EQ(row.size(), 3u);
  for (std::size_t k = 0; k < row.size(); ++k) {
    EXPECT_TRUE(row[k].node->isVisible());
    EXPECT_EQ(row[k].teamIndex, static_cast<int>(k));
    EXPECT_EQ(row[k].posIndex, static_cast<int>(k + 1));
  }
  // One defending team: one head, the others hidden and empty.
  const auto& def = h.heads(2);
  EXPECT_TRUE(def[0].node->isVisible());
  EXPECT_FALSE(def[1].node->isVisible());
  EXPECT_FALSE(def[2].teamIndex.has_value());
  EXPECT_EQ(def[2].posIndex, 3);
}

TEST_F(UICombatTest, GiveUpActsOnlyOnAnIdleField) {
  Battle& b = battle({team()}, {team()});
  hud();
  // The status is set by hand, so the button is tested against it without fighting a round. Only
  // IDLE lets the give-up end the battle.
  b.field.m_nFieldStatus = COMBAT;
  tap("btnGiveup");
  EXPECT_FALSE(b.field.m_bBattleEnd);
  b.field.m_nFieldStatus = COMBATEND;
  tap("btnGiveup");
  EXPECT_FALSE(b.field.m_bBattleEnd);
  b.field.m_nFieldStatus = IDLE;
  tap("btnGiveup");
  EXPECT_TRUE(b.field.m_bBattleEnd);
}

// The editor build's give-up enters its page bar; only an idle field is
// reset first. Each case needs a fresh scene: the first give-up replaces it.
class EditorGiveUp : public UICombatTest, public ::testing::WithParamInterface<int> {};

// Unlike the normal give-up, this one leaves the scene during COMBAT as well. The round tells
// whether the field was reset: from 2 it goes back to 1 when idle and stays 2 in combat. In
// neither case does the battle count as ended.
TEST_P(EditorGiveUp, GoesBackToThePageBar) {
  app::setSetting("IS_EDITOR", core::Value(true));
  standIns_.view<SceneStandIn>("editor.MainScene");
  Battle& b = battle({team()}, {team()});
  hud();
  b.field.m_nFieldStatus = GetParam();
  b.field.m_nCurRound = 2;
  tap("btnGiveup");
  frames(2);
  EXPECT_EQ(SceneStandIn::entered, 1);
  EXPECT_EQ(b.field.m_nCurRound, GetParam() == IDLE ? 1 : 2);
  EXPECT_EQ(b.field.m_nFieldStatus, GetParam());
  EXPECT_FALSE(b.field.m_bBattleEnd);
  // The setting is global and would otherwise turn later tests in this process into editor runs.
  app::resetGlobalSettings();
}

INSTANTIATE_TEST_SUITE_P(Statuses, EditorGiveUp, ::testing::Values(IDLE, COMBAT));

TEST_F(UICombatTest, PauseOnlyInARunningRoundAndOnce) {
  Battle& b = battle({team()}, {team()});
  UICombat& h = hud();
  tap("btnSkip");  // deploy: the field is idle
  EXPECT_FALSE(h.pauseView);
  b.field.StartCombat(false);
  tap("btnSkip");
  ASSERT_TRUE(h.pauseView);
  EXPECT_TRUE(b.field.m_bPause);
  // The address is kept to show that a second tap leaves the open pause view in place instead of
  // making another.
  app::ViewBase* first = h.pauseView.get();
  tap("btnSkip");
  EXPECT_EQ(h.pauseView.get(), first);
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*h.pauseView, "btnContinue"));
  EXPECT_FALSE(h.pauseView);
  EXPECT_FALSE(b.field.m_bPause);
  b.field.m_nFieldStatus = COMBATEND;  // between rounds
  tap("btnSkip");
  EXPECT_FALSE(h.pauseView);
}

TEST_F(UICombatTest, StartAsksTheSceneOnlyInDeploy) {
  battle({team()}, {team()});
  hud();
  // The host's status decides here, not the field's. The host records requests in switched, so an
  // empty list means that the button asked for nothing.
  host_->status = Host::COMBAT;
  tap("btnStart");
  EXPECT_TRUE(host_->switched.empty());
  host_->status = Host::DEPLOY;
  tap("btnStart");
  EXPECT_EQ(host_->switched, std::vector<int>{Host::COMBAT});
}

TEST_F(UICombatTest, FirstDeployDoesNotCallBackAndCombatPlaysItsLook) {
  battle({team()}, {team()});
  UICombat& h = hud();
  EXPECT_FALSE(h.uiAnimaComplete.has_value());
  int called = 0;
  // With no look played yet, the first deploy has nothing to animate from: it returns no value,
  // counts as complete at once and drops the callback.
  EXPECT_FALSE(h.SwitchTo(UICombat::UI_STATUS::DEPLOY, [&] { ++called; }).has_value());
  EXPECT_EQ(h.uiAnimaComplete, true);
  frames(60);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(h.SwitchTo(UICombat::UI_STATUS::COMBAT), true);
  EXPECT_EQ(h.status, "combat");
  EXPECT_EQ(h.SwitchTo(UICombat::UI_STATUS::DEPLOY, [&] { ++called; }), true);
  // Coming from the combat look, the deploy look is a real animation. It stays incomplete until
  // its end, between 44 and 47 frames or about 0.73 to 0.78 s, and then calls back once.
  EXPECT_EQ(h.uiAnimaComplete, false);
  frames(44);
  EXPECT_EQ(called, 0);
  frames(3);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(h.uiAnimaComplete, true);
}

TEST_F(UICombatTest, RoundResultWaitsForTheTimelineAndSignsTheWinner) {
  struct Case {
    bool atkOut, defOut;
    bool shown;
    float scaleX;
  } cases[] = {{true, true, false, 1}, {true, false, true, -1}, {false, true, true, 1}};
  // The team that is not out has won. The result sprite is mirrored with scale -1 when the
  // defender wins and keeps 1 for the attacker; with both out there is no winner and it stays
  // hidden.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.atkOut) + std::to_string(c.defOut));
    Battle& b = battle({team()}, {team()});
    UICombat& h = hud();
    // No round is fought here, so the teams that fought last are filled in by hand before
    // ShowRoundResult reads them.
    b.atk->m_lastTeam = b.atk->m_tTeamList[0];
    b.def->m_lastTeam = b.def->m_tTeamList[0];
    b.atk->m_lastTeam->isOut = c.atkOut;
    b.def->m_lastTeam->isOut = c.defOut;
    int called = 0;
    h.ShowRoundResult([&] { ++called; });
    EXPECT_EQ(node("ndSprResult")->isVisible(), c.shown);
    if (c.shown) {
      EXPECT_EQ(node("sprResult")->getScaleX(), c.scaleX);
    }
    for (int side : {1, 2}) {
      EXPECT_TRUE(node("roundResHead", side)->isVisible());
      EXPECT_EQ(node("roundResHead", side)->getPosition().x, UICombat::INIT_ROUNDRES_HEAD_POS[side].pos.x);
    }
    // If both sides started at the same x, the check above could not tell a swapped pair from a
    // correct one.
    EXPECT_NE(UICombat::INIT_ROUNDRES_HEAD_POS[1].pos.x, UICombat::INIT_ROUNDRES_HEAD_POS[2].pos.x);
    frames(10);
    EXPECT_EQ(called, 0);
    // The callback comes between 10 and 25 frames; the 30 after that show that it does not come
    // again.
    frames(15);
    EXPECT_EQ(called, 1);
    frames(30);
    EXPECT_EQ(called, 1);
    hud_->removeFromParent();
    hud_ = nullptr;
  }
}

// The front team of an elimination battle survives and goes to the back of
// a long queue: its head is reused for the team entering the last place.
TEST_F(UICombatTest, HeadTransitionReusesTheHeadOfATeamPushedBeyondTheRow) {
  Battle& b = battle(std::vector<core::Value>(5, team()), {team()});
  UICombat& h = hud();
  // The first deploy plays no animation, so the HUD goes through deploy and combat once to make
  // the next deploy a true transition.
  h.SwitchTo(UICombat::UI_STATUS::DEPLOY);
  h.SwitchTo(UICombat::UI_STATUS::COMBAT);
  engine::Node* front = h.heads(1)[0].node.get();
  engine::Node* second = h.heads(1)[1].node.get();
  auto& q = b.atk->m_tCombatQueue;
  // The row showed teams 0, 1, 2 and now has to show 1, 2, 3. The heads of teams 1 and 2 move up
  // one place, and the head of team 0, now fifth in the queue, is given to team 3.
  std::rotate(q.begin(), q.begin() + 1, q.end());  // 1 2 3 4 0
  h.SwitchTo(UICombat::UI_STATUS::DEPLOY);
  const auto& row = h.heads(1);
  // The row is already in its new order when SwitchTo returns; only positions and opacity take the
  // following frames to settle.
  EXPECT_EQ(row[0].node.get(), second);
  EXPECT_EQ(row[0].teamIndex, 1);
  EXPECT_EQ(row[2].node.get(), front);
  EXPECT_EQ(row[2].teamIndex, 3);
  frames(50);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(row[k].node->getPosition().x, UICombat::INIT_HEAD_POS[1][k].pos.x) << k;
    EXPECT_EQ(row[k].node->getOpacity(), 255) << k;
  }
}

// The battle of one round of two stacks, fought until its end.
class RestartTest : public UICombatTest {
 protected:
  // Registers an empty view under the name that the transition test passes as its transition view.
  void SetUp() override {
    UICombatTest::SetUp();
    app::ModuleCatalog::instance().addView("app.views.test.trans", [](app::MyApp& a, std::string n, core::Args args) {
      return core::Ref<app::ViewBase>(new app::UIEmptyView(a, std::move(n), args));
    });
  }
  void TearDown() override {
    // The battle manager lets go of the field before the field goes.
    if (battles().field) battles().field = nullptr;
    UICombatTest::TearDown();
  }
  // Two stacks a side that use a skill every 0.9 s until the time limit.
  static void fighting(Battle& b) {
    // Limit and seed are shared by restartable() and headless(); the two logs can only match while
    // both take them from here.
    b.field.m_fMaxTime = 6;
    b.field.SetRandomSeed(77);
  }
  Battle& restartable() {
    battle_ = std::make_unique<Battle>(true);
    battle_->armies(fightingSide(*battle_), fightingSide(*battle_));
    fighting(*battle_);
    battle_->field.PrepareCombat();
    host_->shown = std::shared_ptr<CombatField>(&battle_->field, [](CombatField*) {});
    // The battle manager's own battle, as the server started it.
    battles().field = host_->shown;
    battle_->field.StartCombat(false);
    return *battle_;
  }
  // The lines of the same battle played on a field of its own.
  static std::vector<std::string> headless() {
    // A separate Battle without animation, so nothing done to the battle under test can reach the
    // reference log.
    Battle b(false);
    b.armies(fightingSide(b), fightingSide(b));
    fighting(b);
    b.field.PrepareCombat();
    b.field.StartCombat(false);
    runTo(b.field, 1e9);
    return b.field.log().lines();
  }
  // The lines after the last start's seed line.
  static std::vector<std::string> sinceStart(const std::vector<std::string>& lines) {
    std::size_t at = 0;
    // The loop runs on after a match, so the last start wins. A restarted field appends to the
    // same log, and the lines from before the restart must be left out. Without any seed line the
    // whole log is returned.
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].starts_with("[combat/field/combatfield:StartCombat:seed]")) at = i + 1;
    return {lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end()};
  }
  void pauseAndRestart() {
    // The HUD is only made here, after the caller has advanced the field, so the battle runs
    // without a view until the pause.
    hud();
    tap("btnSkip");
    ASSERT_TRUE(host_->hud->pauseView);
    testsupport::tapMiddle(*app::ViewUtil::BoundNode(*host_->hud->pauseView, "btnRestart"));
  }
};

TEST_F(RestartTest, AnUnverifiedRestartKeepsItsSeedAndRepeatsItsDigest) {
  Battle& b = restartable();
  runTo(b.field, 3000);
  // Read before the restart, since the replay can only match when the field keeps this seed.
  const std::int32_t seed = b.field.m_nInitSeed;
  pauseAndRestart();
  EXPECT_EQ(b.field.m_nInitSeed, seed);
  EXPECT_FALSE(b.field.m_bPause);
  EXPECT_EQ(battleEnds(), 0);
  frames(2);
  EXPECT_EQ(SceneStandIn::entered, 1);
  // The new scene plays the same field again, as the first time; only the
  // seed line counts the restart.
  b.field.PrepareCombat();
  b.field.StartCombat(false);
  runTo(b.field, 1e9);
  const std::vector<std::string> again = sinceStart(b.field.log().lines());
  const std::vector<std::string> once = sinceStart(headless());
  // Keeps two almost empty logs from passing as a match.
  ASSERT_GT(once.size(), 20u);
  EXPECT_EQ(again, once);
}

TEST_F(RestartTest, AVerifiedRestartTellsTheManagerWithResultZero) {
  Battle& b = restartable();
  b.field.m_bSyncRecord = true;
  // A result other than 0, so that the 0 checked below has to come from the restart.
  b.field.m_nResult = 2;
  pauseAndRestart();
  // With m_bSyncRecord set, the restart clears the result and sends one battle end; without it, as
  // in the test above, none is sent.
  EXPECT_EQ(b.field.m_nResult, 0);
  EXPECT_EQ(battleEnds(), 1);
}

TEST_F(RestartTest, ARestartDuringATransitionDoesNothing) {
  Battle& b = restartable();
  b.field.m_bSyncRecord = true;
  runTo(b.field, 1000);
  const int restarts = b.field.m_nRestartCount;
  const double at = b.field.m_nCombatTime;
  // Starts a scene transition and leaves it unfinished, so the restart button is tapped while
  // current() still holds one.
  app::TransitionUtil::realTransitionScene(false, {}, "test.trans", "combat.combatscene");
  ASSERT_TRUE(app::TransitionUtil::current());
  pauseAndRestart();
  // The tap must leave no trace: the same restart count and combat time, the field still paused,
  // the pause view still open and no battle end sent.
  EXPECT_EQ(b.field.m_nRestartCount, restarts);
  EXPECT_EQ(b.field.m_nCombatTime, at);
  EXPECT_TRUE(b.field.m_bPause);
  EXPECT_TRUE(host_->hud->pauseView);
  EXPECT_EQ(battleEnds(), 0);
}

}  // namespace
}  // namespace hudtest
