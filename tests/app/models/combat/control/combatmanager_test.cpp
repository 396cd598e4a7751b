// Battle control on the wire: the start message and the prepare views, the
// pending-start guard, the upload of the attacking teams, the round notice
// and the round comparison of a battle really fought, the end request and
// the reward, leaving the battle, the level table and replays.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/controls/common/services/hub.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/worldmap/mapdesc/mapdescription.hpp"
#include "tests/app/models/combat/control/control_fixture.hpp"

namespace controltest {
namespace {

using combat::CombatManager;
using combat::fieldtest::parse;

// A battle passes through a fixed order here: enemies() provides the records, start() delivers the
// server's start message, CombatSetAtkArmy() uploads, a reply accepts or refuses, and only then is
// there an attacking army to fight or report with. acceptedBattle() covers that whole path for the
// tests that begin later.
class CombatManagerTest : public ControlFixture {
 protected:
  // Only ids 1 and 2 get a record here; tests name others, such as 98 and 99, to stand for teams
  // that are unknown.
  void enemies() {
    TeamsStandIn::enemies[1] = enemyTeam(0, {{.count = 30, .sort = 1, .initpos = 4}});
    TeamsStandIn::enemies[2] = enemyTeam(0, {{.count = 20, .sort = 1, .initpos = 5}});
  }
  // Uses the same builder as the enemies. Slot 7 by default keeps the stack clear of the enemies'
  // slots 4 and 5.
  core::Value ownTeam(double teamId, std::vector<StackSpec> stacks = {{.count = 40, .sort = 1, .initpos = 7}}) {
    core::Value t = enemyTeam(teamId, std::move(stacks));
    return t;
  }
  // Starts with one enemy, uploads the teams and accepts them.
  void acceptedBattle(std::vector<core::Value> teams) {
    enemies();
    start({1});
    bool ok = false;
    // The callback writes to the local ok, so the reply has to be delivered before this helper
    // returns. An empty reply text means accepted, while a message in it is a refusal. The ASSERT
    // leaves only this helper, not the test that called it.
    mgr().CombatSetAtkArmy(teams, [&](bool r) { ok = r; });
    replyText(native::MSG_TAG::Combat_TeamInfo, "");
    ASSERT_TRUE(ok);
  }
  // Steps the shown battle until its round is over.
  void fightRound() {
    combat::CombatField& f = *mgr().field;
    f.PrepareCombat();
    f.StartCombat();
    // At most 30 * 200 = 6000 steps of 1/30 second, which is 200 seconds of battle. A battle that
    // never leaves COMBAT then fails the check below instead of hanging the run.
    for (int i = 0; i < 30 * 200 && f.m_nFieldStatus == combat::COMBAT; ++i) f.Update(1.0 / 30);
    ASSERT_NE(f.m_nFieldStatus, combat::COMBAT);
  }
  // Taking the prepare view away also ends the wait that holds back new start requests.
  void closeViews() { scene_->removeAllChildren(); }
};

// The developer overlay as a shown battle asks it.
class OverlayStandIn final : public app::DebugOverlay {
 public:
  bool shown = true;
  bool isOpen() const override { return shown; }
  void open() override { shown = true; }
};

TEST_F(CombatManagerTest, AShownBattleEchoesTheLinesOfAnUnfinishedFrameWhileTheOverlayIsOpen) {
  // Declared before standIns and so destroyed after it: the registration does not outlive the
  // object it refers to.
  OverlayStandIn overlay;
  testsupport::StandIns standIns;
  standIns.service<app::DebugOverlay>(overlay);
  acceptedBattle({ownTeam(701)});
  combat::CombatField& f = *mgr().field;
  combat::fieldtest::FakeScheduler scheduler;
  f.SetScheduler(&scheduler);
  f.PrepareCombat();
  f.StartCombat(false);
  ASSERT_FALSE(f.log().lines().empty());
  testsupport::clearLog();
  scheduler.frame(1.0 / 30);  // the opening lines were gathered outside any step
  EXPECT_TRUE(testsupport::loggedInfo("RGB:0000ffcombat log 1 : " + f.log().lines()[0]));
  overlay.shown = false;
  testsupport::clearLog();
  for (int i = 0; i < 3; ++i) scheduler.frame(1.0 / 30);
  for (const std::string& line : testsupport::infoLines()) EXPECT_FALSE(line.starts_with("RGB:0000ff")) << line;
  // The scheduler is local while the field belongs to the manager, so it is detached before it
  // goes out of scope.
  f.SetScheduler(nullptr);
  f.Reset();
}

TEST_F(CombatManagerTest, StartMessageBuildsTheFieldAndOpensThePrepareViewByEnemyCount) {
  enemies();
  struct Case {
    std::vector<double> ids;
    const char* view;
    std::size_t defTeams;
  };
  // The view follows the number of teams with a record, not the number of ids named: {99, 2} has
  // two ids, but 99 is unknown, so one team is left and the single view opens.
  for (const Case& c : {Case{{1}, CombatManager::kSinglePrepare, 1}, Case{{1, 2}, CombatManager::kMultiPrepare, 2},
                        Case{{99, 2}, CombatManager::kSinglePrepare, 1}}) {
    SCOPED_TRACE(c.view);
    PrepareStandIn::opened.clear();
    start(c.ids);
    ASSERT_EQ(PrepareStandIn::opened, std::vector<std::string>{c.view});
    const combat::CombatField& f = *mgr().field;
    EXPECT_EQ(f.m_tDefArmy->m_tTeamList.size(), c.defTeams);
    EXPECT_TRUE(f.m_bSyncRecord);
    closeViews();
  }
  combat::CombatField& f = *mgr().field;
  EXPECT_EQ(f.m_rules, 2);
  EXPECT_EQ(f.m_source, 1);
  EXPECT_EQ(f.m_protect, 7);
  EXPECT_EQ(f.m_fMaxTime, 90);
  EXPECT_EQ(f.m_nInitSeed, 12345);
  ASSERT_TRUE(f.m_tMap);
  EXPECT_TRUE(f.log().gathering());
  // The single view gets (scene, enemies, costs, enter, exit).
  const std::vector<core::Value>& single = PrepareStandIn::args.back();
  ASSERT_EQ(single.size(), 5u);
  EXPECT_EQ(combat::records::number(combat::records::listOf(single[2]).at(0), "amount"), 100);
}

// Nothing to show: no field, no prepare view, the battle shown before (if
// any) stays, and the next start request goes out.
TEST_F(CombatManagerTest, AStartWithoutItsMapOrAnyEnemyIsRefused) {
  enemies();
  struct Case {
    const char* what;
    double map;
    std::vector<double> ids;
    const char* error;
  } cases[] = {
      {"a map without record", 4242, {1}, "battle start refused: map 4242 has no record"},
      {"no enemy with a record", 1001, {98, 99}, "battle start refused: no enemy team has a record (98, 99)"},
      {"no enemy named", 1001, {}, "battle start refused: no enemy team has a record (none named)"},
  };
  for (bool earlierField : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (earlierField ? ", over a replay" : ""));
      // Each refusal runs once with no field and once over a replay, because the field shown
      // before must come through as the same object.
      mgr().field =
          earlierField ? mgr().BuildFieldFromCamera(parse("{source = 257, fieldId = 1001, seed = 3}")) : nullptr;
      const std::shared_ptr<combat::CombatField> before = mgr().field;
      PrepareStandIn::opened.clear();
      wire.trace.clear();
      start(c.ids, 256 + 4, 0, c.map);
      EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{c.error});
      EXPECT_TRUE(PrepareStandIn::opened.empty());
      EXPECT_EQ(mgr().field, before);
      EXPECT_FALSE(mgr().waitStartField);
      // A refused start must not leave the wait set: this request has to reach the wire at once.
      mgr().DoStartCombat(native::MSG_TAG::Map_Monster, {core::Value(77)}, {});
      EXPECT_EQ(sent(), std::vector<std::string>{"350[77]"});
      replyText(native::MSG_TAG::Map_Monster, "");
    }
}

TEST_F(CombatManagerTest, StartMessageCountsNeverReadPastTheMessage) {
  enemies();
  // After five fixed numbers, tail holds the enemy count, that many ids, the seed, the cost count
  // and the costs. {1, 1, 9, -3} is one enemy with id 1, seed 9 and a cost count of -3.
  auto message = [](std::vector<double> tail) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Combat_Start);
    for (double v : {513.0, 0.0, 1001.0, 90.0, 0.0}) m->WriteNumber(v);
    for (double v : tail) m->WriteNumber(v);
    return m;
  };
  // Too many enemies: the read error, and no field is made.
  EXPECT_ANY_THROW(mgr().OnCombatStart(*message({40, 1, 2, 9, 0})));
  EXPECT_FALSE(mgr().field);
  EXPECT_TRUE(PrepareStandIn::opened.empty());
  // Negative counts read nothing: no enemy is a refused start, no cost a
  // start without costs.
  mgr().OnCombatStart(*message({-1, 9, -3}));
  EXPECT_FALSE(mgr().field);
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"battle start refused: no enemy team has a record (none named)"});
  mgr().OnCombatStart(*message({1, 1, 9, -3}));
  ASSERT_TRUE(mgr().field);
  EXPECT_EQ(mgr().field->m_nInitSeed, 9);
  EXPECT_EQ(PrepareStandIn::opened, std::vector<std::string>{CombatManager::kSinglePrepare});
  EXPECT_EQ(combat::records::listOf(PrepareStandIn::args.back().at(2)).size(), 0u);
}

TEST_F(CombatManagerTest, StartRequestsWaitWhileAPrepareViewIsOpenWhateverFieldIsCurrent) {
  enemies();
  int replies = 0;
  core::Value reply(core::function([&](core::Args) {
    ++replies;
    return core::Value();
  }));
  const std::vector<core::Value> building{core::Value(77)};
  for (bool replayTookTheField : {false, true}) {
    SCOPED_TRACE(replayTookTheField);
    wire.trace.clear();
    start({1});
    // This request is dropped, not queued: after the view has closed, the trace holds one 350
    // although two were asked for, and reply runs once per pass.
    mgr().DoStartCombat(native::MSG_TAG::Map_Monster, building, reply);
    EXPECT_TRUE(sent().empty());
    if (replayTookTheField) mgr().field = mgr().BuildFieldFromCamera(parse("{source = 257, fieldId = 1001, seed = 3}"));
    closeViews();
    EXPECT_FALSE(mgr().waitStartField);
    mgr().DoStartCombat(native::MSG_TAG::Map_Monster, building, reply);
    EXPECT_EQ(sent(), std::vector<std::string>{"350[77]"});
    replyText(native::MSG_TAG::Map_Monster, "");
  }
  EXPECT_EQ(replies, 2);
}

// The models below this one (the world map's buildings) reach the battle
// manager as the battles service; the session gets its bug reports.
TEST_F(CombatManagerTest, TheBattlesServiceStartsAndCachesThroughTheManager) {
  app::Battles* battles = app::battles();
  ASSERT_NE(battles, nullptr) << "registering the battle manager gives the service";
  const core::Value building = parse("{id = 2001}");
  battles->cacheBattleBuilding(building);
  EXPECT_EQ(mgr().GetCachedBattleBuilding().asTable().get("id").numberOr(0), 2001);
  wire.trace.clear();
  battles->startBattle(native::MSG_TAG::Map_Monster, {core::Value(77)}, {});
  EXPECT_EQ(sent(), std::vector<std::string>{"350[77]"});
}

TEST_F(CombatManagerTest, UploadSendsTheTeamsAsLaidOutAndTheAcceptanceSetsTheAttackingArmy) {
  enemies();
  start({1});
  std::vector<std::string> realStart;
  listen(app::NOTIFY_TAG::COMBAT_REAL_START, realStart);
  core::Value a = ownTeam(11, {{.count = 40, .sort = 1, .initpos = 7}, {.count = 10, .sort = 2, .initpos = 8}});
  core::Value b = ownTeam(12);
  combat::records::field(a, "heroInfo")
      .asTable()
      .set("attributes", parse("{attack = 1, defence = 2, magic = 3, soldiers = 4}"));
  combat::records::field(
      combat::records::field(combat::records::listOf(combat::records::field(a, "soldiers"))[1], "info"), "attributes")
      .asTable()
      .set("dmgMax", core::Value(9));
  std::vector<bool> done;
  mgr().CombatSetAtkArmy({a, b}, [&](bool ok) { done.push_back(ok); });
  // 2 teams. 11 is followed by its hero's attack 1, defence 2, magic 3 and soldiers 4, then by 2
  // stacks of six numbers each, the last being dmgMax: 0 in the first stack, 9 in the second. Team
  // 12 follows in the same form with 1 stack. Stack counts and slots are not sent.
  EXPECT_EQ(sent(),
            std::vector<std::string>{"211[2,11,1,2,3,4,2,20,4,3,100,0,0,20,4,3,100,0,9,12,10,5,0,0,1,20,4,3,100,0,0]"});
  EXPECT_TRUE(done.empty());
  replyText(native::MSG_TAG::Combat_TeamInfo, "");
  EXPECT_EQ(done, std::vector<bool>{true});
  ASSERT_TRUE(mgr().field->m_tAtkArmy);
  EXPECT_EQ(mgr().field->m_tAtkArmy->m_tTeamList.size(), 2u);
  EXPECT_EQ(realStart, std::vector<std::string>{"11,12"});
}

TEST_F(CombatManagerTest, TheMultiTeamViewsEnterFunctionUploadsAndHoldsItsButtonUntilTheReply) {
  enemies();
  start({1, 2});
  ASSERT_EQ(PrepareStandIn::opened, std::vector<std::string>{CombatManager::kMultiPrepare});
  // (scene, candidates, enemies, costs, enter)
  const std::vector<core::Value> args = PrepareStandIn::args.back();
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(combat::records::listOf(args[2]).size(), 2u);
  auto* view = dynamic_cast<PrepareStandIn*>(scene_->getChildren().at(0).get());
  ASSERT_TRUE(view);
  const core::Value chosen = combat::fieldtest::list({ownTeam(11)});
  // Plays the press of the enter button: it passes the chosen teams and the function the manager
  // uses to switch the button off now and on again with the reply.
  args[4].asCallable().invoke(chosen, view->setEnterEnabled());
  EXPECT_TRUE(mgr().callback.isCallable());
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(view->btnCombat->enabled, std::vector<bool>{false});
  // A refusal has to give the button back, or the player could not try again.
  replyText(native::MSG_TAG::Combat_TeamInfo, "队伍已出征");
  EXPECT_EQ(view->btnCombat->enabled, (std::vector<bool>{false, true}));

  // The reply after the view has gone reaches the view no more.
  core::Ref<ButtonStandIn> button = view->btnCombat;
  args[4].asCallable().invoke(chosen, view->setEnterEnabled());
  closeViews();
  replyText(native::MSG_TAG::Combat_TeamInfo, "队伍已出征");
  // The second press added the last false; no true follows, because the view closed before the
  // reply. button holds its own reference, so its record can still be read.
  EXPECT_EQ(button->enabled, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(toasts.shown.size(), 2u);
}

TEST_F(CombatManagerTest, RefusedAndHeroLessUploadsAnswerFalse) {
  enemies();
  start({1});
  std::vector<bool> done;
  mgr().CombatSetAtkArmy({ownTeam(11)}, [&](bool ok) { done.push_back(ok); });
  replyText(native::MSG_TAG::Combat_TeamInfo, "队伍已出征");
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("队伍已出征"), false));
  EXPECT_FALSE(mgr().field->m_tAtkArmy);

  wire.trace.clear();
  core::Value heroless = ownTeam(13);
  heroless.asTable().set("heroInfo", core::Value());
  // One team without a hero stops the whole upload: team 11 is complete, yet nothing is sent for
  // it either.
  mgr().CombatSetAtkArmy({ownTeam(11), heroless}, [&](bool ok) { done.push_back(ok); });
  EXPECT_TRUE(sent().empty());
  mgr().field = nullptr;
  mgr().CombatSetAtkArmy({ownTeam(11)}, [&](bool ok) { done.push_back(ok); });
  // One false per way to fail: the server's refusal, the missing hero and the missing field. The
  // last two answer at once, without a reply.
  EXPECT_EQ(done, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(testsupport::takeErrors(),
            (std::vector<std::string>{"a battle team without a hero is not uploaded", "no combat field!!!!"}));
}

TEST_F(CombatManagerTest, AFoughtRoundIsComparedWithTheServersAndDifferencesAreReported) {
  acceptedBattle({ownTeam(11, {{.count = 40, .sort = 1, .initpos = 7}, {.count = 10, .sort = 2, .initpos = 9}})});
  wire.trace.clear();
  fightRound();
  // The round notice: the attacking slots, no count.
  ASSERT_FALSE(sent().empty());
  EXPECT_EQ(sent().front(), "212[7,9]");
  const auto& clients = mgr().roundCheck()->clientResults();
  ASSERT_EQ(clients.size(), 1u);
  const combat::RoundResult mine = clients.begin()->second;
  EXPECT_EQ(clients.begin()->first.text(), "1_1");
  ASSERT_GE(mine.logs.size(), 41u);
  EXPECT_EQ(mine.atk.counts.size(), 1u);

  testsupport::clearLog();
  wire.serverSends(testsupport::roundEndMessage({1, 1}, mine));
  EXPECT_TRUE(LoginStandIn::reports.empty());
  EXPECT_TRUE(testsupport::loggedInfo("check combat log succ"));

  // The same round again from the server, one line changed mid-round.
  combat::RoundResult changed = mine;
  changed.logs[changed.logs.size() / 2] += " (server)";
  wire.serverSends(testsupport::roundEndMessage({1, 1}, changed));
  // The client's result was still held after the first match, or this repeat would have had
  // nothing to differ from. A server result that finds its partner is not kept.
  EXPECT_TRUE(mgr().roundCheck()->serverResults().empty());
  EXPECT_EQ(LoginStandIn::reports.size(), 42u);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"find combat diff log"});
  EXPECT_EQ(LoginStandIn::reports.front().rfind(
                "combat diff log " + std::to_string(changed.logs.size() / 2 + 1) + " svr/clt : ", 0),
            0u);
  // A result of another attempt waits for its partner.
  LoginStandIn::reports.clear();
  wire.serverSends(testsupport::roundEndMessage({2, 1}, changed));
  EXPECT_EQ(mgr().roundCheck()->serverResults().size(), 1u);
  EXPECT_TRUE(LoginStandIn::reports.empty());
}

TEST_F(CombatManagerTest, EndRequestCarriesOneBlockPerRoundPlayedUpToTheTeams) {
  acceptedBattle({ownTeam(11), ownTeam(12), ownTeam(13)});
  combat::CombatField& f = *mgr().field;
  f.m_tAtkArmy->m_tTeamList[0]->m_tSoldiers[0]->count = 25;
  struct Case {
    int rounds;
    int result;
    const char* sent;
  };
  // The first number is the result and the second the number of blocks. In 11,1,101,15,7 team 11
  // has one stack, which lost 40 - 25 = 15 and stands in slot 7. Five rounds with three teams
  // still give three blocks, and result 0 gives none even after two rounds.
  for (const Case& c : {Case{2, 1, "214[1,2,11,1,101,15,7,12,1,101,0,7]"},
                        Case{5, 2, "214[2,3,11,1,101,15,7,12,1,101,0,7,13,1,101,0,7]"}, Case{2, 0, "214[0,0]"}}) {
    wire.trace.clear();
    // m_nCurRound is set one above the rounds played: a value of 3 stands for two rounds and gives
    // two blocks.
    f.m_nCurRound = c.rounds + 1;
    f.m_nResult = c.result;
    mgr().BattleEnd();
    EXPECT_EQ(sent(), std::vector<std::string>{c.sent});
  }
}

TEST_F(CombatManagerTest, ClosingThePrepareViewGivesUpWithNoTeamsAndLeaves) {
  enemies();
  start({1});
  wire.trace.clear();
  // What the view does when it is closed.
  mgr().field->BattleEnd(true, true);
  closeViews();
  EXPECT_EQ(sent(), std::vector<std::string>{"214[3,0]"});
  EXPECT_FALSE(mgr().field);
  EXPECT_FALSE(mgr().waitStartField);
  EXPECT_TRUE(MapStandIn::blinks.empty());
}

TEST_F(CombatManagerTest, TheRewardReplyIsStoredThenTheEndCallbackAndTheEndNotice) {
  acceptedBattle({ownTeam(11), ownTeam(12)});
  std::vector<std::string> ended;
  listen(app::NOTIFY_TAG::COMBAT_END, ended);
  int shown = 0;
  // The callback is handed over with the end request and has to have run exactly once when the
  // reward reply has been handled.
  mgr().BattleEnd(core::Value(core::function([&](core::Args) {
    ++shown;
    return core::Value();
  })));
  auto m = native::QelNetMsg::create();
  m->WriteType(native::MSG_TAG::Combat_End);
  // 50 is playerExp; 2 announces two exp values, 10 and 20; 5 is protect; 1 announces one drop of
  // three numbers, 4, 101 and 3, with param second.
  for (double v : {50.0, 2.0, 10.0, 20.0, 5.0, 1.0, 4.0, 101.0, 3.0}) m->WriteNumber(v);
  wire.serverSends(m);
  const core::Value& reward = mgr().field->m_tReward;
  EXPECT_EQ(combat::records::number(reward, "playerExp"), 50);
  EXPECT_EQ(combat::records::number(reward, "protect"), 5);
  EXPECT_EQ(combat::records::listOf(combat::records::field(reward, "exp")).size(), 2u);
  EXPECT_EQ(combat::records::number(combat::records::listOf(combat::records::field(reward, "drops")).at(0), "param"),
            101);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(ended, std::vector<std::string>{"11,12"});
  // A reply that claims more drops than it holds reads no further.
  auto shortReply = native::QelNetMsg::create();
  shortReply->WriteType(native::MSG_TAG::Combat_End);
  // No exp values, protect 0, then 9 drops announced with no number left to read.
  for (double v : {1.0, 0.0, 0.0, 9.0}) shortReply->WriteNumber(v);
  EXPECT_ANY_THROW(mgr().OnCombatEnd(*shortReply));
}

TEST_F(CombatManagerTest, LeavingMovesThePlayerAfterADefeatOnlyInNormalBattlesAndActsOnce) {
  // The expected point is the centre of tile 3,4 from rebornpos, with y counted from the bottom
  // edge: x = 3 * 64 + 32 = 224 and y = 3200 - (4 * 32 + 16) = 3056. startpos differs, so taking
  // the wrong property would show.
  const auto desc = worldmap::readMapDescription(
      R"({"width": 640, "height": 3200, "tilewidth": 64, "tileheight": 32, "properties": {"startpos": "1,1", "rebornpos": "3,4"}})",
      1, "map1");
  ASSERT_TRUE(desc) << desc.errorText();
  auto shared = std::make_shared<const worldmap::MapDescription>(*desc);
  mgr().currentMapDescription = [shared] { return shared; };
  struct Case {
    int source;
    int result;
    bool notStart;
    std::vector<std::string> blinks;
  };
  const int normal = city::LogicGlobalDef::CombatSource_Normal;
  const int monster = city::LogicGlobalDef::CombatSource_MapMonster;
  // Of the two defeats, only the one with the normal source moves the player. Giving up on a map
  // monster still blinks, but without a point, recorded as none, while giving up with notStart set
  // does nothing.
  for (const Case& c :
       {Case{normal, combat::RESULT_LOSE, false, {"224,3056"}}, Case{monster, combat::RESULT_LOSE, false, {}},
        Case{monster, combat::RESULT_GIVEUP, false, {"none"}}, Case{normal, combat::RESULT_GIVEUP, true, {}},
        Case{normal, combat::RESULT_WIN, false, {}}}) {
    SCOPED_TRACE(c.source * 10 + c.result);
    MapStandIn::blinks.clear();
    enemies();
    start({1}, c.source);
    closeViews();
    mgr().field->m_nResult = c.result;
    mgr().field->notStart = c.notStart;
    int calls = 0;
    mgr().callback = core::Value(core::function([&](core::Args) {
      ++calls;
      return core::Value();
    }));
    // The first call leaves no field behind, so the second one finds no battle to leave and must
    // not run the callback again.
    mgr().CombatResult();
    mgr().CombatResult();
    EXPECT_EQ(MapStandIn::blinks, c.blinks);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mgr().field);
  }
}

// The fixture's table for team 1: no level table ships.
const std::string kLevelTables = GAME_FIXTURES_DIR "/combat/levels";

TEST_F(CombatManagerTest, TheLevelTableRescalesEnemyTeamsByTheHighestEntryNotAboveTheLevel) {
  engine::FileUtils::instance().setSearchPaths({kLevelTables, GAME_SOURCE_DIR});
  struct Case {
    double level;
    double heroLv;
    double count;
    double heroLevel;
  };
  // Level 4 lies below the lowest entry, so count and hero level stay. At 5 an entry applies and
  // 30 becomes 150, but its heroLv is 0 and the hero keeps level 1. 99 takes the highest entry. A
  // returned 0 therefore does not tell a missing entry from one without a hero level.
  for (const Case& c : {Case{4, 0, 30, 1}, Case{5, 0, 150, 1}, Case{12, 12, 300, 12}, Case{99, 22, 500, 22}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(1, c.level), c.heroLv);
    core::Value team = enemyTeam(0, {{.count = 30, .sort = 1, .initpos = 4}});
    mgr().ApplyPlayerLvMonster(team, 1, c.level);
    const core::Value stack = combat::records::listOf(combat::records::field(team, "soldiers")).at(0);
    EXPECT_EQ(combat::records::number(stack, "count"), c.count);
    EXPECT_EQ(combat::records::number(combat::records::field(team, "heroInfo"), "level"), c.heroLevel);
    // fightPower is set only when a team is rescaled, so it is nil exactly in the case that keeps
    // 30.
    EXPECT_EQ(combat::records::field(team, "fightPower").isNil(), c.count == 30);
  }
  core::Value team = enemyTeam(0, {{.count = 30}});
  mgr().ApplyPlayerLvMonster(team, 31337, 50);
  EXPECT_EQ(combat::records::number(combat::records::listOf(combat::records::field(team, "soldiers")).at(0), "count"),
            30);
  // The start message rescales when its level is above 0.
  enemies();
  // Same team and table at level 12, this time through the start message, so the count has to be
  // the 300 from above.
  start({1}, 2 * 256 + 1, 12);
  const auto& stack = mgr().field->m_tDefArmy->m_tTeamList.at(0)->info;
  EXPECT_EQ(combat::records::number(combat::records::listOf(combat::records::field(stack, "soldiers")).at(0), "count"),
            300);
}

// The shipped tree, and a root without the folder at all: a start with a
// level keeps its team as the records give it, and says nothing.
TEST_F(CombatManagerTest, WithoutALevelTableTheTeamKeepsItsRecordQuietly) {
  const std::filesystem::path empty = testsupport::tempDir();
  for (const std::vector<std::string>& paths :
       {std::vector<std::string>{GAME_SOURCE_DIR}, std::vector<std::string>{empty.string()}}) {
    SCOPED_TRACE(paths.front());
    engine::FileUtils::instance().setSearchPaths(paths);
    EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(1, 12), 0);
    core::Value team = enemyTeam(0, {{.count = 30, .sort = 1, .initpos = 4}});
    mgr().ApplyPlayerLvMonster(team, 1, 12);
    const core::Value stack = combat::records::listOf(combat::records::field(team, "soldiers")).at(0);
    EXPECT_EQ(combat::records::number(stack, "count"), 30);
    EXPECT_TRUE(combat::records::field(team, "fightPower").isNil());
    enemies();
    start({1}, 2 * 256 + 1, 12);
    ASSERT_TRUE(mgr().field);
    const auto& info = mgr().field->m_tDefArmy->m_tTeamList.at(0)->info;
    EXPECT_EQ(combat::records::number(combat::records::listOf(combat::records::field(info, "soldiers")).at(0), "count"),
              30);
    closeViews();
    // A missing table is normal and logs nothing, unlike one that is there but does not read,
    // which logs an error in the next test.
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  }
}

TEST_F(CombatManagerTest, OfEqualLevelsInTheTableTheFirstEntryCounts) {
  const std::filesystem::path dir = testsupport::tempDir();
  std::filesystem::create_directories(dir / "config/playerlevelmonster");
  // The stream is a temporary, closed at the end of the statement, so the text is written out
  // before the manager reads it.
  std::ofstream(dir / "config/playerlevelmonster/77")
      << "{{playerLv = 10, heroLv = 3, soldierLv = 1, soldierAmt = 1}, {playerLv = 10, heroLv = 9, soldierLv = 1, "
         "soldierAmt = 1}, {playerLv = 30, heroLv = 30, soldierLv = 1, soldierAmt = 1}}";
  std::ofstream(dir / "config/playerlevelmonster/78") << "{{playerLv = ";
  engine::FileUtils::instance().setSearchPaths({dir.string(), GAME_SOURCE_DIR});
  // Both entries for level 10 qualify at 12 and the first gives 3, not 9; the entry for 30 is too
  // high. At 9 no entry qualifies, which gives 0.
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(77, 12), 3);
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(77, 9), 0);
  // A table that does not read counts as none.
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(78, 12), 0);
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
}

// The level table is read at every ask: an edited, a new and a mended file
// each count at once.
TEST_F(CombatManagerTest, TheLevelTableIsReadAgainAtEveryAsk) {
  const std::filesystem::path dir = testsupport::tempDir();
  std::filesystem::create_directories(dir / "config/playerlevelmonster");
  // Opening the stream truncates the file, so a second write replaces the table instead of adding
  // to it.
  const auto write = [&](const char* id, int heroLv) {
    std::ofstream(dir / "config/playerlevelmonster" / id)
        << "{{playerLv = 1, heroLv = " << heroLv << ", soldierLv = 1, soldierAmt = 1}}";
  };
  engine::FileUtils::instance().setSearchPaths({dir.string(), GAME_SOURCE_DIR});
  write("91", 4);
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(91, 5), 4);
  write("91", 8);
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(91, 5), 8) << "the edit counts";
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(92, 5), 0);
  write("92", 6);
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(92, 5), 6) << "a new table counts";
  std::ofstream(dir / "config/playerlevelmonster/93") << "{{playerLv = ";
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(93, 5), 0);
  write("93", 7);
  EXPECT_EQ(mgr().PlayerLvMonsterHeroLv(93, 5), 7) << "a mended table counts";
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
}

TEST_F(CombatManagerTest, AReplayIsBuiltFromACopyOfItsRecordAndPlaysTheSameBattleTwice) {
  const std::string team =
      "{teamId = %d, heroInfo = {template = 101, level = 1, star = 1, attributes = {attack = 10, defence = 5}},"
      " soldiers = {{count = 20, sort = 1, initpos = %d, info = {template = 101, level = 1, star = 1,"
      " attributes = {hp = 100, attack = 20, defence = 4, speed = 3}}}}}";
  auto teamText = [&](int id, int pos) {
    // snprintf cuts off whatever does not fit, so a much longer team text needs a bigger buffer,
    // or the record will not parse.
    char buf[512];
    std::snprintf(buf, sizeof buf, team.c_str(), id, pos);
    return std::string(buf);
  };
  // source packs two numbers as high * 256 + low: 2 * 256 + 3 = 515 gives m_rules 2 and m_source 3
  // below.
  const core::Value record = parse("{source = " + std::to_string(2 * 256 + 3) +
                                   ", fieldId = 1001, maxTime = 20, seed = 99,"
                                   " playerExp = 5, isDefence = 1, atkTeam = {" +
                                   teamText(1, 7) + "}, defTeam = {" + teamText(2, 4) + "}}");
  auto one = mgr().BuildFieldFromCamera(record);
  auto two = mgr().BuildFieldFromCamera(record);
  // The hero's template is still the plain number after two builds, so building has not written
  // into the record, and the second field started from the same data as the first.
  EXPECT_EQ(
      combat::records::number(
          combat::records::field(combat::records::listOf(combat::records::field(record, "atkTeam"))[0], "heroInfo"),
          "template"),
      101);
  // Building alone does not make a replay the current field; PlayCombatCamera does that.
  EXPECT_FALSE(mgr().field);
  for (auto* f : {one.get(), two.get()}) {
    EXPECT_FALSE(f->m_bSyncRecord);
    EXPECT_FALSE(f->log().gathering());
    EXPECT_EQ(f->m_rules, 2);
    EXPECT_EQ(f->m_source, 3);
    EXPECT_EQ(f->m_protect, 0);
    EXPECT_EQ(combat::records::number(f->m_tReward, "isDefence"), 1);
    // Skill lists that were missing are empty lists.
    EXPECT_TRUE(
        combat::records::field(f->m_tAtkArmy->m_tTeamList[0]->info.asTable().get("heroInfo"), "skills").isTable());
    f->PrepareCombat();
    f->StartCombat(false);
    for (int i = 0; i < 30 * 60 && f->m_nFieldStatus == combat::COMBAT; ++i) f->Update(1.0 / 30);
  }
  // Comparing the last random seed and the frame count is a short way to see that both fights ran
  // alike.
  EXPECT_EQ(one->m_random.m_nLastSeed, two->m_random.m_nLastSeed);
  EXPECT_EQ(one->m_nCurFrame, two->m_nCurFrame);
}

struct SceneStandIn final : app::ViewBase {
  static inline int made = 0;
  SceneStandIn(app::MyApp& app, std::string name, core::Args a) : ViewBase(app, std::move(name), a) { ++made; }
};

TEST_F(CombatManagerTest, PlayingAReplayMakesItTheShownFieldAndLeavingItMovesNobody) {
  testsupport::StandIns scene;
  scene.view<SceneStandIn>(CombatManager::kCombatScene);
  // made is static and keeps its value between tests, so it is set to zero first.
  SceneStandIn::made = 0;
  const core::Value record =
      parse("{source = 257, fieldId = 1001, maxTime = 30, seed = 8, atkTeam = {}, defTeam = {}, protect = 4}");
  mgr().PlayCombatCamera(record);
  ASSERT_TRUE(mgr().field);
  EXPECT_TRUE(mgr().field->isCamera);
  EXPECT_FALSE(mgr().field->m_bSyncRecord);
  EXPECT_EQ(mgr().field->m_protect, 4);
  EXPECT_EQ(SceneStandIn::made, 1);
  int back = 0;
  mgr().callback = core::Value(core::function([&](core::Args) {
    ++back;
    return core::Value();
  }));
  // A defeat is set on purpose: it is the result that moves the player in a normal battle, and for
  // a replay nothing may blink.
  mgr().field->m_nResult = combat::RESULT_LOSE;
  mgr().CombatResult();
  EXPECT_EQ(back, 1);
  EXPECT_TRUE(MapStandIn::blinks.empty());
  EXPECT_FALSE(mgr().field);
}

TEST_F(CombatManagerTest, PushedWarBattlesWaitPerCityUntilTaken) {
  auto push = [&](double battle, double atk, double def, double startTime, const std::string& piece) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_PushWatchCombat);
    // 8 is the city that the pops below ask for; the two ids after it are the teams by which
    // PopWatchCombat can pick a battle. The recording itself follows as text.
    for (double v : {battle, 8.0, atk, def, startTime, 1.0}) m->WriteNumber(v);
    m->WriteString(piece);
    wire.serverSends(m);
  };
  push(1, 11, 21, 100, "{seed = 5}");
  push(1, 12, 22, 90, "{seed = 6}");
  EXPECT_TRUE(mgr().IsWatchCombatExist(8));
  // Battle 1 was pushed twice, and the piece with start time 90 and seed 6 comes out. The other
  // piece is then gone as well: asking for teams 11 and 21 below finds nothing.
  core::Ref<core::Table> first = mgr().PopWatchCombat(8);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get("seed").asNumber(), 6);
  push(2, 13, 23, 80, "{seed = 7}");
  // A pair that matches no waiting battle takes nothing away: 13 and 23 are still there for the
  // next line.
  EXPECT_FALSE(mgr().PopWatchCombat(8, 11, 21));
  EXPECT_TRUE(mgr().PopWatchCombat(8, 13, 23));
  EXPECT_FALSE(mgr().IsWatchCombatExist(8));
}

}  // namespace
}  // namespace controltest
