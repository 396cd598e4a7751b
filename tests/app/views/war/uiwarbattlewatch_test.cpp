// The fight watch on a stepped director with the battle view's states
// driven by hand: the first replay's cards, the load bar and the fade to
// the fight, the playback speed against an injected server clock, the
// loser's cross, the rows moving up a card at the next replay, the
// defenders-gone mark, the result at the battle's end, leaving (dropped
// during a scene transition), the fatigue icons, and a picture of the rows.

#include "app/views/war/uiwarbattlewatch.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/models/combat/field/fieldenum.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
using Watch = war::UIWarBattleWatch;
using Status = Watch::Status;

// Stands in for the scene-entry service: instead of changing scenes it records the scene name and
// the first argument as a number (0 if it is none), then returns an empty value. The leaving test
// compares the list with a case's expected entries, so an entry too many fails as well as a
// missing one.
struct Entries final : app::SceneEntry {
  core::Value enterScene(std::string_view name, core::Args args) override {
    entered.emplace_back(std::string(name), core::arg(args, 0).numberOr(0));
    return {};
  }
  std::vector<std::pair<std::string, double>> entered;
};

// Fixture for the fight watch. The tests push team and battle rows, open the watch, send a replay,
// and then move the battle view through its states themselves, since no real load or fight runs
// here. The usual order is rows, record, frame(), open(), replay(): the watch gets its battle
// record at creation and fills its cards from the rows when a replay starts.
class FightWatch : public WarViews {
 protected:
  // The base registrations come first and this fixture's are added to them. The war scenes have to
  // be registered before a watch opens, because the tests reach the fight through its
  // combatScene() and field().
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    s.service<app::SceneEntry>(entries);
    // An empty view under a name of its own, which the leaving test hands to realTransitionScene
    // to have a transition running without any real transition view.
    s.view("test.trans", [](app::MyApp& a, std::string n, core::Args args) {
      return core::Ref<app::ViewBase>(new app::UIEmptyView(a, std::move(n), args));
    });
    combatview::registerWarScenes();
  }
  // WarViews::SetUp has to run first, since the pushes below need the app and its data. The player
  // is put in country 2, the same country that record() names as the attacker.
  void SetUp() override {
    WarViews::SetUp();
    // Counts returns to the root instead of performing them. The lambda holds this fixture, so it
    // must not be called once the test is over; TearDown resets the view stack before the base is
    // torn down.
    app::ViewStack::setPopToRoot([this] { ++bottom; });
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
    cities({{kCity, 1, 0b10}});
    // The battle scene the watch is entered from holds the city's watch.
    war().WatchCityBattle(kCity, true);
  }
  // The guide manager is a shared object that outlives the test, so the flag is put back here;
  // left on, it would make a later test's battle count as the tutorial's.
  void TearDown() override {
    guide::GuideWarMgr::shared().enterBattleByGuide = false;
    app::ViewStack::Reset();
    WarViews::TearDown();
  }
  // Pushes one team row under its id; a second call with the same id rewrites the row, including
  // tiredTime, which falls back to 0 if left out. All teams have the same hero and stars, so the
  // name tells them apart: 守21 for defender 21, 攻11 for attacker 11. place counts from 1 at the
  // front, and tiredTime is the server time at which the team is rested.
  void team(double id, double defence, double place, double tiredTime = 0) {
    push("warbattleteam", {{id,
                            {{"heroTmplId", Value(101)},
                             {"dataId", Value(id)},
                             {"heroStar", Value(3)},
                             {"isDefence", Value(defence)},
                             {"cityId", Value(kCity)},
                             {"battlePos", Value(place)},
                             {"tiredTime", Value(tiredTime)},
                             {"name", Value(defence ? "守" + std::to_string(static_cast<int>(id))
                                                    : "攻" + std::to_string(static_cast<int>(id)))}}}});
  }
  // Writes the battle under the one key kBattle, so a later call changes the running battle
  // instead of adding another. Tests end the battle by deleting that key. The amounts are
  // independent of the team rows pushed.
  void record(double attackAmt, double defenceAmt, double city = kCity) {
    push("warcitybattle", {{kBattle,
                            {{"cityId", Value(city)},
                             {"attackCountry", Value(2)},
                             {"attackAmt", Value(attackAmt)},
                             {"defenceAmt", Value(defenceAmt)}}}});
  }
  // A replay of the city pushed by the server, started at start.
  void replay(double atk, double def, double start, double city = kCity) {
    // Built by hand because the fields go by position: city second, attacking team third,
    // defending team fourth, start time fifth. Moving one would make the watch read another value
    // in its place.
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_PushWatchCombat);
    m->fields() = {1.0, city, atk, def, start, 1.0, std::string("{}")};
    wire.serverSends(m);
  }
  // Looks the battle record up by city and passes it to the view, so record() and a frame() must
  // come before, or there is no battle to find. The scene holds the view, so the returned
  // reference is good only until removeFromParent().
  Watch& open(double city = kCity) {
    auto f = core::Table::map({{Value("cityId"), Value(city)}});
    const Value args[] = {Value(city), Value(data().GetPlayerDataOne("warcitybattle", f.get()))};
    core::Ref<app::ViewBase> v = app_->createView(Watch::kViewName, core::Args(args, 2));
    scene_->addChild(v);
    auto& w = dynamic_cast<Watch&>(*v);
    // Set before the first frame runs, so that the frames below already use the test's clock; a
    // test moves time by assigning server.
    w.serverClock = [this] { return server; };
    frames(2);
    return w;
  }
  // Turns seconds into frames at 60 a second. Adding 0.5 rounds instead of cutting off: 0.4 s is
  // 24 frames even if the product comes out a hair below 24.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // The battle view reaches a state, as its load and fight would take it.
  static void status(Watch& w, int s) { w.combatScene()->SwitchSceneStatus(s); }
  // The fight: load, then play, then the result with the given outcome.
  void fight(Watch& w, int result) {
    status(w, combatview::WarSceneBase::COMBAT);
    seconds(0.4);
    w.field()->m_nResult = result;
    status(w, combatview::WarSceneBase::RESULT);
    seconds(0.7);
  }
  std::string name(engine::Node* card) { return text(bound(*card, "lbPlayerName")); }
  // The names on one side's cards from front to back, side 0 attacking and side 1 defending. A
  // hidden card gives "-", because its label may still hold the name of an earlier team.
  std::vector<std::string> row(Watch& w, int side) {
    std::vector<std::string> out;
    for (engine::Node* c : w.cards(side)) out.push_back(c->isVisible() ? name(c) : "-");
    return out;
  }
  // The time in seconds that the watch's clock returns. open() captures the fixture and not the
  // value, so a change takes effect on a watch already open.
  double server = 0;
  int bottom = 0;
  Entries entries;
};

// Three attackers are pushed but two cards are filled: place 9 lies beyond the five cards. The
// label still says 3, because it takes the amount from the battle record and does not count cards.
TEST_F(FightWatch, TheFirstReplayDrawsTheQueuesLeavingTheLastCardEmpty) {
  team(11, 0, 1, 0);
  team(12, 0, 2);
  team(13, 0, 9);  // further back than the cards reach
  team(21, 1, 1, 0);
  record(3, 1);
  frame();
  server = 1000;
  Watch& w = open();
  frames(3);
  EXPECT_EQ(w.curStatus, Status::None) << "no replay waits yet";
  replay(11, 21, 990);
  frames(1);
  EXPECT_EQ(w.curStatus, Status::Load);
  // The start comes from the message, ten seconds before the clock's 1000; the playback speed is
  // later worked out from this difference.
  EXPECT_EQ(w.startTime, 990);
  EXPECT_EQ(row(w, 0), (std::vector<std::string>{"攻11", "攻12", "-", "-", "-"}));
  EXPECT_EQ(row(w, 1), (std::vector<std::string>{"守21", "-", "-", "-", "-"}));
  EXPECT_EQ(text(bound(w, "lbTeamAmt", 1)), "攻方剩余部队：3");
  EXPECT_EQ(text(bound(w, "lbTeamAmt", 2)), "守方剩余部队：1");
  engine::Node* card = w.cards(0)[0];
  EXPECT_FALSE(bound(*card, "imgCha")->isVisible());
  EXPECT_EQ(text(bound(*card, "lbName")), "阿尔文");
  // The fourth star must exist for the check that it is hidden to mean anything; the team has
  // three.
  ASSERT_TRUE(bound(*card, "ndStar", 4));
  EXPECT_TRUE(bound(*card, "ndStar", 3)->isVisible());
  EXPECT_FALSE(bound(*card, "ndStar", 4)->isVisible());
  testsupport::clearLog();
}

// Over the game's art: the cards' hero frames by quality come with the
// view, before any fight has built the HUD that also loads them.
class FightWatchArt : public FightWatch {
 protected:
  bool withArt() const override { return true; }
};

TEST_F(FightWatchArt, TheCardsQualityFramesComeWithTheView) {
  auto& frames = engine::assets::SpriteFrameCache::instance();
  // Frames left in the shared cache by an earlier test would let the check pass without the view
  // loading anything, so they are dropped first.
  frames.removeSpriteFramesFromFile("spritesheets/uicombathud.plist");
  team(11, 0, 1, 0);
  team(21, 1, 1, 0);
  record(1, 1);
  frame();
  Watch& w = open();
  EXPECT_EQ(w.curStatus, Status::None) << "no fight yet";
  for (int q = 1; q <= 6; ++q)
    EXPECT_TRUE(frames.findSpriteFrame("uipreparecombat/iconbg" + std::to_string(q) + ".png")) << q;
  testsupport::clearLog();
}

// The bar is resLoaded over resTotal as a percentage, read again each frame: 3 of 4 gives 75. The
// two counts are set by hand because nothing really loads.
TEST_F(FightWatch, TheLoadBarFollowsTheBattleViewThenThePanelFadesForTheFight) {
  team(11, 0, 1);
  team(21, 1, 1);
  record(1, 1);
  frame();
  Watch& w = open();
  replay(11, 21, 0);
  frames(2);
  ASSERT_EQ(w.curStatus, Status::Load);
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(w, "pgBar"));
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bound(w, "ndLoad")->isVisible());
  EXPECT_EQ(bar->getPercent(), 0) << "0 of 1 before the first report";
  w.combatScene()->resLoaded = 3;
  w.combatScene()->resTotal = 4;
  frames(1);
  EXPECT_EQ(bar->getPercent(), 75);
  w.combatScene()->resTotal = 0;
  frames(1);
  EXPECT_EQ(bar->getPercent(), 0) << "nothing to load reads 0, not a division by 0";
  // The load part disappears at once, while the middle panel takes its time: onAnima stays true
  // during the fade, and only after it is the status Combat and ndMid hidden.
  status(w, combatview::WarSceneBase::COMBAT);
  frames(1);
  EXPECT_FALSE(bound(w, "ndLoad")->isVisible());
  EXPECT_TRUE(w.onAnima);
  seconds(0.4);
  EXPECT_FALSE(w.onAnima);
  EXPECT_EQ(w.curStatus, Status::Combat);
  EXPECT_FALSE(bound(w, "ndMid")->isVisible());
  testsupport::clearLog();
}

// The front teams' rows give the fatigue the fight shows as an icon on
// each side: a point a started minute of rest still to come.
TEST_F(FightWatch, EachFrontTeamsRowGivesItsSidesFatigueIcon) {
  struct Case {
    double attackRest, defenceRest;  // seconds until the team is rested
    double attackFatigue, defenceFatigue;
    std::optional<int> attackIcon, defenceIcon;
  };
  // Values on both sides of each step. 1800 s is 30 minutes and gives no icon, while 1801 s rounds
  // up to 31 and gives -1; 3601 s rounds up to 61 and gives -2; 5401 s is just over 90 minutes and
  // counts as 91, which gives -3. A rest that ended 50 s ago counts as 0, not as a negative value.
  const std::vector<Case> cases = {
      {1800, 1801, 30, 31, std::nullopt, -1},
      {3600, 3601, 60, 61, -1, -2},
      {5460, 5401, 91, 91, -3, -3},
      {0, -50, 0, 0, std::nullopt, std::nullopt},
  };
  server = 1000;
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.attackRest) + "/" + std::to_string(c.defenceRest);
    // The rest is counted from the injected clock, so the row holds 1000 plus the case's seconds.
    // Ids 11 and 21 are used again in each round, which replaces the rows of the case before.
    team(11, 0, 1, server + c.attackRest);
    team(21, 1, 1, server + c.defenceRest);
    record(1, 1);
    frame();
    Watch& w = open();
    replay(11, 21, server);
    frames(2);
    ASSERT_EQ(w.curStatus, Status::Load) << name;
    EXPECT_EQ(w.tiredVal[0], c.attackFatigue) << name;
    EXPECT_EQ(w.tiredVal[1], c.defenceFatigue) << name;
    EXPECT_EQ(app::QualityUtil::GetTiredIcon(w.tiredVal[0]), c.attackIcon) << name;
    EXPECT_EQ(app::QualityUtil::GetTiredIcon(w.tiredVal[1]), c.defenceIcon) << name;
    // The battle view of these replays has no HUD: the icons go nowhere,
    // and nothing breaks.
    status(w, combatview::WarSceneBase::COMBAT);
    seconds(0.4);
    EXPECT_EQ(w.curStatus, Status::Combat) << name;
    // The next round opens its own watch, so this one has to leave the scene; w must not be used
    // after this.
    w.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

// The lag is the server time less the start at 1000 less the time already played. At 1009 with
// 3000 ms played it is 6 s, and with 5000 ms 4 s. The speed has two thresholds: a lag of 9 s
// raises it to 4x, 6 s leaves it as it is, and 4 s brings it back to 1x, so it does not flip back
// and forth around a single limit.
TEST_F(FightWatch, ThePlaybackRunsFastWhileItLagsOrAnotherReplayWaits) {
  team(11, 0, 1);
  team(21, 1, 1);
  record(1, 1);
  frame();
  Watch& w = open();
  replay(11, 21, 1000);
  frames(2);
  status(w, combatview::WarSceneBase::COMBAT);
  seconds(0.4);
  ASSERT_EQ(w.curStatus, Status::Combat);
  struct Case {
    const char* name;
    double server, playedMs;
    bool another;
    double scale;
  };
  // Played time is 0 s plus the finished fights' milliseconds.
  const std::vector<Case> cases = {
      {"on time", 1002, 2000, false, 1},    {"6 s behind stays at 1x", 1006, 0, false, 1},
      {"9 s behind", 1009, 0, false, 4},    {"6 s behind stays at 4x", 1009, 3000, false, 4},
      {"4 s behind", 1009, 5000, false, 1}, {"another replay waits", 1009, 9000, true, 4},
  };
  // The cases share one watch and depend on their order: 6 s behind is expected at 1x after a 1x
  // case and at 4x after a 4x one.
  for (const Case& c : cases) {
    server = c.server;
    w.field()->m_nCombatUseTime = c.playedMs;
    w.field()->m_fCombatUseTime = 0;
    // The fight with 11 is still in Combat, so this replay has to wait; that alone asks for 4x, as
    // the lag in this case is 0.
    if (c.another) replay(12, 21, 1009);
    frames(1);
    // A scale that was never set counts as normal speed.
    EXPECT_EQ(w.field()->m_nTimeScale.value_or(1), c.scale) << c.name;
  }
  testsupport::clearLog();
}

// Only RESULT_WIN puts the cross on the defenders; RESULT_LOSE and a plain 0 both put it on the
// attackers. loser doubles as the side index for cards(), so 1 - loser is the side that must stay
// uncrossed.
TEST_F(FightWatch, TheLosersFrontCardIsCrossedAndTheRowsMoveUpAtTheNextReplay) {
  for (const auto& [result, loser] :
       std::vector<std::pair<int, int>>{{combat::RESULT_WIN, 1}, {combat::RESULT_LOSE, 0}, {0, 0}}) {
    SCOPED_TRACE(result);
    team(11, 0, 1);
    team(12, 0, 2);
    team(21, 1, 1);
    team(22, 1, 2);
    record(2, 2);
    frame();
    Watch& w = open();
    replay(11, 21, 0);
    frames(2);
    fight(w, result);
    EXPECT_EQ(w.curStatus, Status::NextTurn);
    EXPECT_TRUE(bound(w, "ndMid")->isVisible());
    EXPECT_EQ(bound(*w.cards(loser)[0], "imgCha")->isVisible(), true);
    EXPECT_EQ(bound(*w.cards(1 - loser)[0], "imgCha")->isVisible(), false);
    w.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

// The defenders lose their front team and move up, while the attackers keep theirs and must stay
// as they were. Positions are noted before the fight and compared after the slide.
TEST_F(FightWatch, AtTheNextFightEachCardSlidesIntoThePlaceBeforeIt) {
  server = 0;
  team(11, 0, 1);
  team(12, 0, 2);
  team(13, 0, 3);
  team(21, 1, 1);
  team(22, 1, 2, 100);
  record(3, 2);
  frame();
  Watch& w = open();
  replay(11, 21, 0);
  frames(2);
  std::vector<engine::Vec2> places[2];
  for (int side = 0; side < 2; ++side)
    for (engine::Node* c : w.cards(side)) places[side].push_back(c->getPosition());
  // Noted because the card that slides forward must also take on the front card's size, not just
  // its place.
  const float frontScale = w.cards(0)[0]->getScaleX();
  fight(w, combat::RESULT_WIN);
  frames(3);
  EXPECT_EQ(w.curStatus, Status::NextTurn) << "no replay waits";
  // The server moved the defenders up: 21 lost.
  data().DeletePlayerData("warbattleteam", 21);
  // The rest time is given again because the push rewrites it; without it team 22 would count as
  // rested and the fatigue check below would see 0. The rows have to be in place before the replay
  // that reads them.
  team(22, 1, 1, 100);
  record(3, 1);
  frame();
  replay(11, 22, 0);
  frames(1);
  // The hand-over binds the next battle, which loads: the battle view
  // stands at its load state from then on.
  status(w, combatview::WarSceneBase::LOAD);
  EXPECT_TRUE(w.onAnima);
  // Already true while the cards are still sliding: the fatigue is taken from team 22 when the
  // replay starts, not when the animation ends.
  EXPECT_DOUBLE_EQ(w.tiredVal[1], 2) << "the card that moves to the front: ceil(100 / 60)";
  seconds(0.5);
  EXPECT_FALSE(w.onAnima);
  EXPECT_EQ(w.curStatus, Status::Load);
  EXPECT_EQ(row(w, 1), (std::vector<std::string>{"守22", "-", "-", "-", "-"}));
  EXPECT_EQ(row(w, 0), (std::vector<std::string>{"攻11", "攻12", "攻13", "-", "-"}));
  EXPECT_EQ(w.cards(1)[0]->getPosition(), places[1][0]) << "the second card slid to the front";
  EXPECT_EQ(w.cards(1)[0]->getScaleX(), frontScale);
  // The cards are reused in a ring: the old front card becomes the last entry of cards(1) and
  // stands hidden at the last place until a team needs it.
  EXPECT_EQ(w.cards(1).back()->getPosition(), places[1].back()) << "the old front card waits at the end";
  EXPECT_FALSE(w.cards(1).back()->isVisible());
  testsupport::clearLog();
}

// The mark needs three things at once: a big city, no defenders left and attackers still there.
// Each of the other cases breaks one of them.
TEST_F(FightWatch, ABigCitysDefendersGoneShowsTheMarkUntilTheNextReplay) {
  struct Case {
    const char* name;
    double city, attackAmt, defenceAmt;
    bool mark;
  };
  for (const Case& c : std::vector<Case>{{"big city, defenders gone", kCity, 2, 0, true},
                                         {"defenders left", kCity, 2, 1, false},
                                         {"nobody left", kCity, 0, 0, false},
                                         {"small city", 3, 2, 0, false}}) {
    // Another city's watch starts afresh.
    war().WatchCityBattle(c.city, true);
    cities({{c.city, 1, 0b10}});
    team(11, 0, 1);
    team(21, 1, 1);
    for (double id : {11.0, 21.0}) {
      auto t = data().GetPlayerData("warbattleteam", id);
      ASSERT_TRUE(t);
    }
    // Starts with a defender left so that the fight can be played; the case's own amounts arrive
    // only after its result.
    record(2, 1, c.city);
    frame();
    Watch& w = open(c.city);
    replay(11, 21, 0, c.city);
    frames(2);
    fight(w, combat::RESULT_WIN);
    record(c.attackAmt, c.defenceAmt, c.city);
    frame();
    frames(2);
    EXPECT_EQ(bound(w, "lbDefEmpty")->isVisible(), c.mark) << c.name;
    // No rows are pushed for teams 12 and 22: the arrival of a replay is enough to take the mark
    // away.
    replay(12, 22, 0, c.city);
    frames(1);
    EXPECT_FALSE(bound(w, "lbDefEmpty")->isVisible()) << c.name;
    w.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

// Deleting the battle row during the fight must not cut it short. After RESULT there is a pause:
// at 0.3 s the dialog is still closed, at 0.8 s the cross and the dialog are both there.
TEST_F(FightWatch, TheBattlesEndOpensTheResultAfterTheFightPlaysOut) {
  team(11, 0, 1);
  team(21, 1, 1);
  record(4, 0);
  frame();
  Watch& w = open();
  replay(11, 21, 0);
  frames(2);
  status(w, combatview::WarSceneBase::COMBAT);
  seconds(0.4);
  data().DeletePlayerData("warcitybattle", kBattle);
  frame();
  frames(2);
  EXPECT_EQ(w.curStatus, Status::Combat) << "the fight plays on";
  w.field()->m_nResult = combat::RESULT_WIN;
  status(w, combatview::WarSceneBase::RESULT);
  seconds(0.3);
  EXPECT_FALSE(w.resultOpen()) << "not before the cross";
  seconds(0.5);
  EXPECT_TRUE(bound(*w.cards(1)[0], "imgCha")->isVisible());
  EXPECT_TRUE(w.resultOpen());
  // The dialog is looked for among the running scene's children, as it is not a child of the
  // watch.
  engine::Node* running = engine::Director::instance().getRunningScene();
  const auto& kids = running->getChildren();
  const auto it = std::find_if(kids.begin(), kids.end(),
                               [](const auto& k) { return dynamic_cast<war::UIWarResult*>(k.get()) != nullptr; });
  ASSERT_NE(it, kids.end());
  EXPECT_EQ(text(bound(**it, "lbWinCountryName")), "青龙国") << "the city's holder";
  // kids refers to the live list, so the size is copied now. The battle stays ended in the frames
  // that follow, and opening the dialog again would raise the count.
  const std::size_t before = kids.size();
  frames(5);
  EXPECT_EQ(running->getChildren().size(), before) << "one dialog, not one a frame";
  testsupport::clearLog();
}

// Close sends request 409 and acts on the reply. Without an error the watch goes to the battle
// scene if the battle lasts, or to the root if it is over; an error leaves it open. In the
// tutorial nothing is sent and a toast explains why. A reply that arrives during a scene
// transition is dropped.
TEST_F(FightWatch, LeavingAsksTheServerToStopThenReturns) {
  struct Case {
    const char* name;
    bool tutorial;
    std::string error;
    bool battleLasts;
    bool sent;
    std::vector<std::pair<std::string, double>> entered;
    int bottom;
    bool inTransition = false;
  };
  const std::vector<Case> cases = {
      {"the battle is over", false, "", false, true, {}, 1},
      {"refused", false, "no", true, true, {}, 0},
      {"the tutorial's battle", true, "", true, false, {}, 0},
      {"a scene transition runs", false, "", true, true, {}, 0, true},
      {"back to the battle", false, "", true, true, {{"war.uiwarbattle", kCity}}, 0},
  };
  for (const Case& c : cases) {
    // Pushed again in each round, because a case may have deleted the battle.
    team(11, 0, 1);
    record(1, 1);
    frame();
    Watch& w = open();
    frames(1);
    guide::GuideWarMgr::shared().enterBattleByGuide = c.tutorial;
    tutorial().isGuide = c.tutorial;
    if (!c.battleLasts) {
      data().DeletePlayerData("warcitybattle", kBattle);
      frame();
    }
    // Cleared after opening, so that only what the tap causes is compared with the case.
    wire.trace.clear();
    toasts.shown.clear();
    entries.entered.clear();
    bottom = 0;
    testsupport::clearLog();
    if (c.inTransition) {
      app::TransitionUtil::realTransitionScene(false, {}, "test.trans", "city.uicity");
      ASSERT_TRUE(app::TransitionUtil::current());
    }
    testsupport::tapMiddle(*bound(w, "btClose"));
    frames(1);
    const bool sent = std::find(wire.trace.begin(), wire.trace.end(), "sent 409[0]") != wire.trace.end();
    EXPECT_EQ(sent, c.sent) << c.name;
    // Answered only if something was asked; the tutorial case must do without any reply.
    if (sent) wire.serverSends(native::MSG_TAG::War_CityBattleWatchCombat, c.error);
    frames(1);
    if (c.inTransition) {
      EXPECT_TRUE(testsupport::loggedInfo("current scene is over trans, skip")) << c.name;
      // The temporary Ref keeps the transition alive while it is being taken out of its parent.
      core::Ref<engine::Node>(app::TransitionUtil::current())->removeFromParent();
      ASSERT_FALSE(app::TransitionUtil::current());
      // Time for a dropped return to come back once the transition is gone; the checks below
      // expect that it does not.
      frames(2);
    }
    EXPECT_EQ(entries.entered, c.entered) << c.name;
    EXPECT_EQ(bottom, c.bottom) << c.name;
    EXPECT_EQ(!toasts.shown.empty(), c.tutorial) << c.name;
    if (c.tutorial) {
      EXPECT_EQ(toasts.shown[0].first, "引导战斗无法退出") << c.name;
    }
    tutorial().isGuide = false;
    w.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

// Skipped where no GL context can be made. Four attackers and three defenders fill the rows, and
// the win puts the cross on the defenders' front card; the check itself asks only that the
// attackers' front card was drawn.
TEST_F(FightWatch, APictureOfTheRowsBetweenFights) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  for (double i = 1; i <= 4; ++i) team(10 + i, 0, i);
  for (double i = 1; i <= 3; ++i) team(20 + i, 1, i);
  record(4, 3);
  frame();
  Watch& w = open();
  replay(11, 21, 0);
  frames(2);
  fight(w, combat::RESULT_WIN);
  const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_watch_rows.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *w.cards(0)[0]));
  testsupport::clearLog();
}

}  // namespace
