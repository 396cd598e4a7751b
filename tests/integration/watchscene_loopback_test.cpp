// The war battle scenes against the local server on "watch.json" with the
// real models, HUDs and battle tables: a test request brings two pushed
// battles of one city; a stand-in watch view plays both in turn on the
// watch scene to the result (the second on another map), and a stand-in
// war battle view plays the first on the tiny scene under a server clock
// 12 s ahead. Each battle logs what its headless run logs. The fight
// watch itself plays both over the city's queues to the result dialog.
// Pictures at loading, mid-battle and between battles.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/uiwarbattlewatch.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/assetsupdater.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/battlescene_app.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/name_stand_ins.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using app::nodebits::bound;
using combat::CombatManager;
using combatview::CombatTinyScene;
using combatview::CombatWatchScene;
using loopback::pumpUntil;

using loopback::kNow;
// City key shared by the manager's battle queue and the city records synced below. The scenario
// must push its battles for this city, or the wait in pushed() fails.
constexpr double kCity = 50;
// One simulated frame in seconds. Simulated time moves only by this step, so a loop bound such as
// 60 * 400 means 400 simulated seconds however fast the machine runs.
constexpr float kDt = 1.0f / 60;
const std::string kBattles = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/battles";

// Builds a script-style array with keys starting at 1: values[0] lands under key 1, and three
// values give keys 1, 2 and 3. An empty vector gives an empty table.
core::Ref<core::Table> list(const std::vector<core::Value>& values) {
  auto t = core::Table::list({});
  for (std::size_t i = 0; i < values.size(); ++i) t->set(core::Value(static_cast<double>(i + 1)), values[i]);
  return t;
}

// Hashes a battle log so that two runs compare as one string. The newline after each line keeps
// line boundaries significant: {"ab", "c"} and {"a", "bc"} give different digests.
std::string digest(const std::vector<std::string>& lines) {
  native::Sha256 sha;
  for (const std::string& l : lines) {
    sha.update(l);
    sha.update("\n");
  }
  return sha.hex();
}

// The shipped art has no missiles; every other error line is a fault.
void takeMissingMissiles() {
  // rfind with position 0 can only match at the start, so this is a prefix check. An error that
  // merely mentions the phrase further in still fails the test.
  for (const std::string& e : testsupport::takeErrors())
    EXPECT_EQ(e.rfind("can't find resource for projectile", 0), 0u) << e;
}

// The war watch view as the watch scene meets it: binds the city's next
// stored battle, waits for the load, paces the replay against the server
// clock, and on the result takes the next battle.
struct WatchViewStandIn {
  // Runs START, LOAD, COMBAT, NEXT, then back to START while another battle is stored, otherwise
  // to DONE, which is final.
  enum State { START, LOAD, COMBAT, NEXT, DONE };
  // In seconds, about 30 steps of kDt. The first test takes its between-battles picture once
  // waited passes 0.4, so this has to stay above that value.
  static constexpr double kShift = 0.5;  // its own fade and queue shift
  // The first three members are filled by position when the test builds the struct, so their order
  // matters. The two references are not owned; the manager and the scene must outlive this object.
  CombatManager& mgr;
  CombatWatchScene& scene;
  std::function<double()> server;
  State state = START;
  // The battle now on the scene. It is shared, and is also kept in played after the result so that
  // its log can still be read once the next battle has replaced it here.
  std::shared_ptr<combat::CombatField> field = nullptr;
  core::Value record = {};
  double startTime = 0;
  double waited = 0;
  // Each side's fatigue in the city's queues: the attacker's shows an icon.
  double fatigue[2] = {75, 10};
  // One entry for each icon pushed: the side (true is the defender) and how many effect icons the
  // HUD held on that side right after the push.
  std::vector<std::pair<bool, int>> fatigueIcons = {};
  std::vector<double> bars = {};
  // The raw records in playing order, index for index with played, so that each battle can be run
  // again headless from the same input.
  std::vector<core::Value> records = {};
  std::vector<std::shared_ptr<combat::CombatField>> played = {};

  // Called once after each frame. A call makes at most one state change, so a new state's work
  // starts on the following frame.
  void step() {
    switch (state) {
      case START: {
        // Popping takes the battle out of the city's queue, so IsWatchCombatExist afterwards
        // speaks only of later battles. With nothing stored the state stays START and the next
        // step tries again.
        core::Ref<core::Table> next = mgr.PopWatchCombat(kCity);
        if (!next) return;
        record = core::Value(next);
        records.push_back(record);
        field = mgr.BuildFieldFromCamera(record, {.gather = true, .animate = true});
        startTime = next->get("startTime").numberOr(0);
        scene.SetCombatInfo(field);
        // The names go into the heroes' info tables while the scene is still loading. A side
        // without a hero, or whose info is no table, is passed over.
        for (bool d : {false, true})
          if (combat::CombatHero* h = field->GetTeamHero(d))
            if (h->info.isTable()) h->info.asTable().set("heroName", core::Value(d ? "守方" : "攻方"));
        state = LOAD;
        return;
      }
      case LOAD:
        // Loading progress in percent: 3 of 12 resources give 25. While the counts are unset they
        // read as 0 of 1, so the bar shows 0 instead of dividing by an absent total.
        bars.push_back(100 * scene.resLoaded.value_or(0) / scene.resTotal.value_or(1));
        // The bar value is stored before this return, so the step that finds the load finished
        // records its progress too.
        if (scene.sceneStatus() <= 1) return;
        // Index 0 is the attacker with 75, index 1 the defender with 10. Only a value that
        // GetTiredIcon maps to an icon is pushed, and the test expects that for the attacker
        // alone.
        for (bool d : {false, true})
          if (std::optional<int> icon = app::QualityUtil::GetTiredIcon(fatigue[d ? 1 : 0])) {
            scene.hud()->PushCombatEffect(
                combatview::SkillInfo{core::Table::map({{core::Value("icon"), core::Value(*icon)},
                                                        {core::Value("quality"), core::Value(0)}}),
                                      1, 0, [] {}},
                d);
            fatigueIcons.emplace_back(d, scene.hud()->effectCompCount(d));
          }
        state = COMBAT;
        return;
      case COMBAT: {
        // Checked before the pacing below, so a battle that has reached its result no longer has
        // its time scale changed.
        if (scene.sceneStatus() == CombatWatchScene::RESULT) {
          played.push_back(field);
          waited = 0;
          state = NEXT;
          return;
        }
        // Whole seconds already played. The first counter is in milliseconds and the second in
        // seconds: 12000 and 0.3456 give 12000 + 346 = 12346 ms, hence 12.
        const double playedS = std::floor((field->m_nCombatUseTime + std::ceil(field->m_fCombatUseTime * 1000)) / 1000);
        // Whole seconds the replay should have reached by the server clock. Before the start time
        // this is negative, which never asks for more speed.
        const double due = std::floor(server()) - startTime;
        const bool waiting = mgr.IsWatchCombatExist(kCity);
        const double scale = field->m_nTimeScale.value_or(1);
        // The gap between the two limits stops the speed from flickering. With 10 s played, due 19
        // switches to 4 and due 14 switches back to 1, while due 16 keeps the current speed. A
        // battle waiting in the queue forces 4 and blocks the way back. Both lines test the scale
        // read above, so one step changes it at most once.
        if (scale < 4 && (due > playedS + 8 || waiting)) field->SetTimeScale(4);
        if (scale >= 4 && due < playedS + 5 && !waiting) field->SetTimeScale(1);
        return;
      }
      case NEXT:
        waited += kDt;
        // The queue is asked only after the shift has passed, so a battle pushed during the shift
        // is still played.
        if (waited >= kShift) state = mgr.IsWatchCombatExist(kCity) ? START : DONE;
        return;
      case DONE: return;
    }
  }
};

class WatchSceneLoopback : public loopback::ScreenLoopback {
 protected:
  // The battle fixtures are listed ahead of the game's own directories.
  std::vector<std::string> searchPaths() const override { return {kBattles, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    battlescenetest::registerBattleFieldModels();
    app::ViewUtil::registerViewUtilBinding();
    app::registerUIEmptyView();
    app::registerFloatMsg();
    combatview::registerCombatHudViews();
    combatview::registerWarScenes();
    war::registerWarViews();
    standIns.view<testsupport::FlagStandIn>(war::UIWarResult::kFlagView);
    standIns.service<app::Session>(session_);
  }
  void dropViews() override { scene_->removeAllChildren(); }
  CombatManager& mgr() { return *app_->manager<CombatManager>(); }

  // Logs in and asks for the city's two battles.
  void pushed(localserver::LocalServer& server) {
    auto* data = app_->manager<playerdata::PlayerDataMgr>().get();
    // Called for its effect: the manager is fetched before the login, so it is there when the
    // battles are pushed.
    mgr();
    ASSERT_TRUE(loopback::logIn(server, kNow, connected_, [&] { return data->GetPlayerDataOne("team") != nullptr; }));
    native::NetWork::instance().SendMsg(loopback::message(native::MSG_TAG::War_PushWatchCombat));
    // The first stored battle already ends this wait. The ten polls after it take in messages that
    // follow, so that the second battle is queued as well.
    ASSERT_TRUE(pumpUntil([&] { return mgr().IsWatchCombatExist(kCity); }));
    for (int i = 0; i < 10; ++i) native::NetWork::instance().poll();
  }
  void frame() {
    // Time moves first, so a server clock built on elapsed_ already shows the new time to the
    // views stepped below. Network messages come last and are seen by the views in the next frame.
    elapsed_ += kDt;
    engine::Director::instance().step(kDt);
    native::NetWork::instance().poll();
  }
  // The local server playing the watch scenario.
  static localserver::LocalServer::Options watchScenario() { return loopback::scenarioOptions("watch.json"); }
  // The headless run of a record.
  std::vector<std::string> headless(const core::Value& record) {
    // Builds a fresh field from the record, without animation, and leaves the field played on the
    // scene untouched.
    auto f = mgr().BuildFieldFromCamera(record, {.gather = true, .animate = false});
    std::vector<std::string> lines;
    // The cap of ten rounds ends the loop even if a battle never reports its end. Each round has
    // to be prepared before it is started, and its log lines are added once it has run.
    for (int round = 0; !f->m_bBattleEnd && round < 10; ++round) {
      f->PrepareCombat();
      f->StartCombat(false);
      for (const std::string& l : f->log().lines()) lines.push_back(l);
    }
    return lines;
  }

  testsupport::ReportsStandIn session_;
  // Simulated seconds since the test began. Only frame() advances it; the tests add it to kNow or
  // to a battle's start time to get the server clock.
  double elapsed_ = 0;
};

std::optional<engine::render::Image> shoot(engine::render::testing::PictureScreen& screen, const char* name) {
  // Without a graphics context no picture is taken, and the test's other checks still run.
  if (!screen.context) return std::nullopt;
  // Draws the current state without a step of kDt, so taking a picture does not move the battle or
  // the server clock.
  screen.scenes->renderFrame({0, 0, 0, 255});
  testsupport::keepPicture(*screen.renderer, "watch_" + std::string(name) + ".png");
  return engine::render::screenshot(*screen.renderer);
}

TEST_F(WatchSceneLoopback, TwoPushedBattlesPlayInTurnToTheResult) {
  auto screen = engine::render::testing::makePictureScreen();
  engine::Director::instance().runWithScene(scene_);
  localserver::LocalServer server(watchScenario());
  pushed(server);

  core::Ref<app::ViewBase> view = app_->createView(CombatWatchScene::kViewName);
  scene_->addChild(view);
  auto& scene = dynamic_cast<CombatWatchScene&>(*view);
  WatchViewStandIn watch{mgr(), scene, [this] { return static_cast<double>(kNow) + elapsed_; }};
  // The first step is made by hand so that the state right after the scene gets its battle can be
  // checked: the map is already drawn and the music set while loading goes on.
  watch.step();
  ASSERT_EQ(watch.state, WatchViewStandIn::LOAD);
  EXPECT_EQ(scene.drawnMap(), std::optional<double>(1001));
  EXPECT_EQ(scene.BGM, std::optional<std::string>("audio/music/combat/combat.mp3"));
  shoot(screen, "loading");

  bool midShot = false, betweenShot = false;
  for (int i = 0; i < 60 * 400 && watch.state != WatchViewStandIn::DONE; ++i) {
    frame();
    watch.step();
    if (!midShot && watch.state == WatchViewStandIn::COMBAT && watch.field->m_fCombatUseTime > 3) {
      midShot = true;
      EXPECT_TRUE(scene.hud()->isVisible());
      EXPECT_EQ(scene.sprites().size(), 4u);
      shoot(screen, "midbattle");
    }
    // The window lies between 0.4 and the 0.5 s of kShift, after the first result and before the
    // next battle replaces the field.
    if (!betweenShot && watch.state == WatchViewStandIn::NEXT && watch.waited > 0.4) {
      betweenShot = true;
      EXPECT_FALSE(scene.hud()->isVisible()) << "the HUD hides between battles";
      EXPECT_FALSE(scene.sprites().empty()) << "the last battle's survivors stay";
      int dead = 0;
      for (const auto& sprite : scene.sprites()) {
        ASSERT_TRUE(sprite->m_tSoldier);
        // The comparison adds 1 for a dead soldier and 0 for a living one. The later check that
        // the sum is above zero makes sure the bar rule was tried on a dead soldier.
        dead += sprite->m_tSoldier->IsDead();
        EXPECT_EQ(sprite->bar()->isVisible(), !sprite->m_tSoldier->IsDead()) << "only the dead lose their bars";
      }
      EXPECT_GT(dead, 0);
      shoot(screen, "between");
    }
  }
  // Fatal on purpose, because the loop below indexes played and records up to 1.
  ASSERT_EQ(watch.played.size(), 2u);
  EXPECT_EQ(watch.fatigueIcons, (std::vector<std::pair<bool, int>>{{false, 1}, {false, 1}}))
      << "the attacker's fatigue icon at each load end, the first slot after the HUD's refresh";
  EXPECT_TRUE(midShot);
  EXPECT_EQ(scene.drawnMap(), std::optional<double>(1002)) << "the second battle's map is drawn";
  EXPECT_EQ(scene.sceneStatus(), CombatWatchScene::RESULT);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto& f = *watch.played[i];
    EXPECT_TRUE(f.m_bBattleEnd);
    EXPECT_EQ(digest(f.log().lines()), digest(headless(watch.records[i])));
  }
  for (double b : watch.bars) EXPECT_LE(b, 100);
  shoot(screen, "second");
  // The views go first, so errors logged while they are torn down are covered by the check that
  // follows.
  scene_->removeAllChildren();
  takeMissingMissiles();
}

TEST_F(WatchSceneLoopback, TheTinySceneCatchesUpWithAServer12SecondsAhead) {
  auto screen = engine::render::testing::makePictureScreen();
  engine::Director::instance().runWithScene(scene_);
  localserver::LocalServer server(watchScenario());
  pushed(server);
  core::Ref<core::Table> next = mgr().PopWatchCombat(kCity);
  ASSERT_TRUE(next);
  const core::Value record(next);
  auto field = mgr().BuildFieldFromCamera(record, {.gather = true, .animate = true});
  field->isCamera = true;
  const double start = next->get("startTime").numberOr(0);

  // The war battle view: its battle node, its teams' figures, the two callbacks.
  auto war = engine::Node::create();
  // The middle of the 1136 by 640 screen. The figures below are placed relative to it, so x = -500
  // and 500 come out at 68 and 1068.
  war->setPosition({568, 320});
  scene_->addChild(war);
  std::vector<core::Value> atk, def;
  for (bool d : {false, true}) {
    // One figure for each soldier stack, attackers first. Each is a child of the war node and is
    // also listed for its side, in stack order.
    for (const auto& stack : (d ? field->m_tDefArmy : field->m_tAtkArmy)->GetCombatTeam()->m_tSoldiers) {
      auto s = combatview::SoldierSprite::create(combat::records::number(stack->tmpl, "resid"), d);
      s->setPosition({d ? 500.0f : -500.0f, 0});
      war->addChild(s);
      (d ? def : atk).emplace_back(core::Ref<core::HostObject>(s.get()));
    }
  }
  // The callbacks below capture these two by reference, so they are declared ahead of the scene
  // and the arguments and are destroyed after them.
  std::vector<int> results;
  bool complete = false;
  core::Ref<app::ViewBase> scene;
  // The view reads its arguments by position, so the order counts: attackers stand before
  // defenders and the start time comes last.
  std::vector<core::Value> args = {
      core::Value(core::Ref<core::HostObject>(war.get())),
      core::Value(core::Ref<core::HostObject>(core::make<combatresult::FieldHandle>(field))),
      core::Value(
          core::function([&](core::Args a) { results.push_back(static_cast<int>(core::arg(a, 0).numberOr(0))); })),
      core::Value(core::function([&](core::Args) { complete = true; })),
      core::Value(list(atk)),
      core::Value(list(def)),
      core::Value(start)};
  scene = app_->createView(CombatTinyScene::kViewName, core::Args(args.data(), args.size()));
  auto& tiny = dynamic_cast<CombatTinyScene&>(*scene);
  // The server is 12 s past the replay's due start.
  tiny.serverClock = [&] { return std::floor(start + 5 + 12 + elapsed_); };
  // Holds changes of speed only, starting from the normal 1, so a long stretch at one speed adds a
  // single entry.
  std::vector<double> speeds{1};
  bool walkShot = false, fightShot = false;
  for (int i = 0; i < 60 * 200 && !complete; ++i) {
    frame();
    const double s = field->m_nTimeScale.value_or(1);
    if (s != speeds.back()) speeds.push_back(s);
    if (!walkShot && i == 30) {
      walkShot = true;
      shoot(screen, "tiny_walk");
    }
    if (!fightShot && field->m_fCombatUseTime > 3) {
      fightShot = true;
      shoot(screen, "tiny_fight");
    }
  }
  EXPECT_TRUE(complete);
  EXPECT_EQ(speeds, (std::vector<double>{1, 4, 1})) << "fast to catch up, then back by itself";
  // Proves that the result callback ran exactly once, and guards the access to results[0] below.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], field->m_nResult);
  EXPECT_EQ(digest(field->log().lines()), digest(headless(record)));
  scene->removeFromParent();
  takeMissingMissiles();
}

// Here the real view does the pacing and the turns. The test supplies only the queues, the clock
// and the frames, and records each status the view passes through.
TEST_F(WatchSceneLoopback, TheWatchViewPlaysThePushedBattlesAndOpensTheResultAtTheEnd) {
  auto screen = engine::render::testing::makePictureScreen();
  engine::Director::instance().runWithScene(scene_);
  localserver::LocalServer server(watchScenario());
  pushed(server);
  auto& data = *app_->manager<playerdata::PlayerDataMgr>();
  const auto now = [this] { return std::floor(static_cast<double>(kNow) + elapsed_); };
  // The city's queues: the attacker's front team is tired (75 points).
  const auto team = [&](double id, double defence, double place, double tired) {
    // tiredTime lies the given number of minutes after kNow: 75 gives kNow + 4500 seconds, and 0
    // gives kNow itself.
    testsupport::syncRecords(data, "warbattleteam",
                             {{id,
                               {{"cityId", core::Value(kCity)},
                                {"isDefence", core::Value(defence)},
                                {"battlePos", core::Value(place)},
                                {"heroTmplId", core::Value(101)},
                                {"heroStar", core::Value(2)},
                                {"name", core::Value(defence ? "守方" : "攻方")},
                                {"tiredTime", core::Value(static_cast<double>(kNow) + tired * 60)}}}});
  };
  // Two attackers and one defender, in agreement with attackAmt and defenceAmt in the battle
  // record below. The card check in the next turn relies on these numbers.
  team(11, 0, 1, 75);
  team(12, 0, 2, 0);
  team(21, 1, 1, 10);
  testsupport::syncRecords(
      data, "warcitybattle",
      {{9001, {{"cityId", core::Value(kCity)}, {"attackAmt", core::Value(2)}, {"defenceAmt", core::Value(1)}}}});
  auto f = core::Table::map({{core::Value("cityId"), core::Value(kCity)}});
  const core::Value args[] = {core::Value(kCity), core::Value(data.GetPlayerDataOne("warcitybattle", f.get()))};
  core::Ref<app::ViewBase> view = app_->createView(war::UIWarBattleWatch::kViewName, core::Args(args, 2));
  scene_->addChild(view);
  auto& watch = dynamic_cast<war::UIWarBattleWatch&>(*view);
  // Set before the first frame, so the view paces its replays by simulated time from the start.
  watch.serverClock = now;
  ASSERT_TRUE(watch.combatScene());
  combatview::CombatWatchScene& scene = *watch.combatScene();

  using Status = war::UIWarBattleWatch::Status;
  std::vector<Status> states{watch.curStatus};
  std::vector<int> icons;
  bool midShot = false, rowsShot = false;
  // Stops at the seventh entry, which is the second battle's NextTurn. The frame bound keeps a
  // stuck view from running forever.
  for (int i = 0; i < 60 * 400 && states.size() < 7; ++i) {
    frame();
    if (watch.curStatus != states.back()) {
      states.push_back(watch.curStatus);
      // Counted in the frame the view enters Combat, so each fight gives one entry. A second value
      // of 1 shows that the first fight's icon was not carried over.
      if (watch.curStatus == Status::Combat) icons.push_back(scene.hud()->effectCompCount(false));
    }
    if (!midShot && watch.curStatus == Status::Combat && watch.field()->m_fCombatUseTime > 3) {
      midShot = true;
      EXPECT_FALSE(bound(watch, "ndMid")->isVisible()) << "the rows give way to the fight";
      shoot(screen, "view_midbattle");
    }
    if (!rowsShot && watch.curStatus == Status::NextTurn) {
      rowsShot = true;
      EXPECT_TRUE(bound(watch, "ndMid")->isVisible());
      for (int side = 0; side < 2; ++side) {
        std::vector<bool> shown;
        for (engine::Node* c : watch.cards(side)) shown.push_back(c->isVisible());
        // The second replay waits already, so the rows move up at once:
        // the front card fades while the queue slides in behind it.
        EXPECT_EQ(shown, (std::vector<bool>{true, true, side == 0, false, false})) << side;
      }
      shoot(screen, "view_rows");
    }
  }
  EXPECT_EQ(states, (std::vector<Status>{Status::None, Status::Load, Status::Combat, Status::NextTurn, Status::Load,
                                         Status::Combat, Status::NextTurn}));
  EXPECT_EQ(icons, (std::vector<int>{1, 1})) << "the tired attacker's icon at each fight";
  EXPECT_EQ(watch.BGM(), std::optional<std::string>("audio/music/combat/combat.mp3"));
  EXPECT_TRUE(midShot);
  // The battle ends: the result opens over the running scene.
  data.DeletePlayerData("warcitybattle", 9001);
  // The deletion above is the only signal given; a few frames let the view notice it and open the
  // dialog.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(watch.resultOpen());
  // The dialog is looked for among the running scene's own children, since it opens over the scene
  // and not inside the watch view.
  bool dialog = false;
  for (const auto& child : engine::Director::instance().getRunningScene()->getChildren())
    dialog = dialog || dynamic_cast<war::UIWarResult*>(child.get()) != nullptr;
  EXPECT_TRUE(dialog);
  scene_->removeAllChildren();
  takeMissingMissiles();
}

}  // namespace
