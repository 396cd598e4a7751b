// What the war-map manager tells the player as the war records change:
// army prompts, the under-attack warning, the road state and its openings,
// country levels, roadblock attack reports, the teams that missed their
// city's battle, and the gate-battle pushes.

#include <gtest/gtest.h>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/app/models/campaignmap/warpushes_fixture.hpp"

namespace campaignmaptest {
namespace {

using Mgr = campaignmap::CampaignMapMgr;

// Adds nothing to its base but the inherited constructors, which let the view factory in the
// country-level test build a real view from an app, a name and arguments.
struct StubView : app::ViewBase {
  using ViewBase::ViewBase;
};

// One army (row 1, team 701, hero 11) at a change.
struct Army {
  // The cases fill this struct by position, so `{later, 101}` is a march ending after kNoon in
  // city 101. Moving or inserting a field changes the meaning of those steps without a compile
  // error. Zero means the army is not marching, and a step from non-zero to zero is an arrival.
  double move = 0;  // moveEndTime
  double city = 1102;
  // The cases use -1 while the army is in its city's battle and 0 when it is idle. Going from -1
  // to 0 in the same city is expected to read as a win, and going from -1 to 0 in another city as
  // a defeat.
  double warStatus = 0;
  // The revival cases leave 5 for 0, once directly and once by way of 0x105 and 0x100. That longer
  // path must give a single toast, so the 0x100 bit may not count as a change: 0x105 still holds 5
  // in its low byte, and 0x100 holds 0.
  double teamStatus = 0;
};

class WarPushesTest : public WarPushesFixture {
 protected:
  // Writes the two rows that decide the wording of a defeat: the level from the player row and the
  // protectStyle from the war joiner row. Tests call it before the first war(), so that the
  // manager finds both rows when it is created.
  void player(double level, double protectStyle) {
    push(
        "player",
        {{kPlayer, {{"playerId", core::Value(kPlayer)}, {"warGuide", core::Value(3)}, {"level", core::Value(level)}}}});
    push("warjoiner", {{1,
                        {{"warPlayerId", core::Value(kPlayer)},
                         {"countryId", core::Value(1)},
                         {"protectStyle", core::Value(protectStyle)}}}});
  }
  // Reuses the same row ids on each call, so a second call is a change to one army and not a
  // second army. The team row goes first, so a reaction to the army row already finds the team
  // status of the same step.
  void army(const Army& a) {
    push("team", {{701, {{"status", core::Value(a.teamStatus)}}}});
    push("wararmy", {{1,
                      {{"teamId", core::Value(701)},
                       {"armyPlayerId", core::Value(kPlayer)},
                       {"cityId", core::Value(a.city)},
                       {"status", core::Value(a.warStatus)},
                       {"moveEndTime", core::Value(a.move)},
                       {"heroTmplId", core::Value(11)}}}});
  }
  // The server's push of a message with these fields.
  void serverPush(int number, std::vector<core::Value> fields) {
    // The type number is written before the fields, and the fields go out in the order given, so a
    // caller must list them in the order in which the message is read.
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    for (const core::Value& f : fields) m->Write(f);
    wire.serverSends(m);
  }
};

// The hero name in these texts comes from NamedHeroes, which knows template 11 alone, and the city
// is the default 1102. Changing either in Army breaks the expected strings.
const std::string kArrived =
    "英雄<font color='#00ff00'>关羽</font>的部队已经到达<font color='#00ff00'>东关</font>，等候指令";
const std::string kBeatenAtEast =
    "英雄<font color='#00ff00'>关羽</font>的部队在<font "
    "color='#00ff00'>东关</font>的战斗中全军覆没，已经自动返回王城了";
const std::string kWonAtEast =
    "英雄<font color='#00ff00'>关羽</font>的部队在<font "
    "color='#00ff00'>东关</font>的战斗中战胜了对手，已经进入空闲状态";
// The second line of a defeat prompt, joined to the first by a newline. Which of the two texts
// appears, if either, depends on level and protectStyle.
const std::string kFree = "<font color='#ff0000'>领主9级以内，自动恢复一半兵力，并可免费复活</font>";
const std::string kProtected = "<font color='#ff0000'>你的等级太低，受到系统保护，自动恢复一半兵力</font>";
const std::string kRevived = "关羽的部队已复活，可以再次出征";

TEST_F(WarPushesTest, ArmyPrompts) {
  const double later = kNoon + 60;
  struct Case {
    const char* name;
    std::vector<Army> steps;
    double level = 20;
    // Read as bits from level 10 on: 1 alone adds no line, 2 alone adds kProtected, and 3 adds
    // kFree. At level 9 the style is not needed, as kFree is expected even with 0.
    double protectStyle = 0;
    const char* screen = nullptr;  // a battle screen on the running scene
    std::vector<std::string> prompts;
    std::vector<std::string> toasts;
  } cases[] = {
      {"an army seen for the first time gets no message", {{0, 1102, -1, 5}}, 20, 0, nullptr, {}, {}},
      {"arriving in an idle city", {{later, 101}, {0, 1102}}, 20, 0, nullptr, {kArrived}, {}},
      {"a second arrival while the first prompt is open",
       {{later, 101}, {0, 1102}, {later, 1102}, {0, 1102}},
       20,
       0,
       nullptr,
       {kArrived},
       {}},
      {"arriving into the city's battle", {{later, 101}, {0, 1102, -1}}, 20, 0, nullptr, {}, {}},
      {"the battle won, in the same city",
       {{later, 101}, {0, 1102, -1}, {0, 1102, 0}},
       20,
       0,
       nullptr,
       {kWonAtEast},
       {}},
      {"beaten at level 9: free revival whatever the style",
       {{0, 1102, -1}, {0, 101, 0}},
       9,
       0,
       nullptr,
       {kBeatenAtEast + "\n" + kFree},
       {}},
      {"beaten at level 10, protected only",
       {{0, 1102, -1}, {0, 101, 0}},
       10,
       2,
       nullptr,
       {kBeatenAtEast + "\n" + kProtected},
       {}},
      {"beaten at level 10 with both bits",
       {{0, 1102, -1}, {0, 101, 0}},
       10,
       3,
       nullptr,
       {kBeatenAtEast + "\n" + kFree},
       {}},
      {"beaten at level 10 unprotected: one line", {{0, 1102, -1}, {0, 101, 0}}, 10, 1, nullptr, {kBeatenAtEast}, {}},
      {"revived", {{0, 1102, 0, 5}, {0, 1102, 0, 0x105}, {0, 1102, 0, 0x100}}, 20, 0, nullptr, {}, {kRevived}},
      {"a battle screen keeps the prompts quiet", {{later, 101}, {0, 1102}}, 20, 0, "war.uiwarbattlewatch", {}, {}},
      {"the revival toast shows over a battle screen",
       {{0, 1102, 0, 5}, {0, 1102, 0, 0}},
       20,
       0,
       "war.uiwaroutwardmain",
       {},
       {kRevived}},
  };
  // The test framework has already run SetUp once, so each case first tears that down and then
  // builds a fresh manager. Without this, the army state of one case would become the starting
  // point of the next, and a first sighting would no longer be silent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The recorders are members of the fixture and outlive TearDown and SetUp, so what earlier
    // cases showed has to be emptied by hand.
    alerts.shown.clear();
    toasts.shown.clear();
    seasonOne();
    player(c.level, c.protectStyle);
    (void)war();
    // The battle screen goes up before the first step, since the prompts are held back according
    // to what is on the running scene at the time of the change.
    if (c.screen) onScene(c.screen);
    // For the idle-city case, `{later, 101}` is the first sighting and stays silent. Then `{0,
    // 1102}` ends the march with warStatus 0, which gives kArrived.
    for (const Army& a : c.steps) army(a);
    EXPECT_EQ(alertTexts(), c.prompts);
    for (const auto& a : alerts.shown) EXPECT_EQ(a.title, "查看");
    EXPECT_EQ(toastTexts(), c.toasts);
  }
}

// The plot manager with ForceOpenPlot(id) counted and no view.
class PlotStandIn final : public plot::PlotMgr {
 public:
  using PlotMgr::PlotMgr;
  // Returns a null reference, so the caller has to cope with a plot that yields no node.
  core::Ref<engine::Node> ForceOpenPlot(double id) override {
    opened.push_back(core::Value(id));
    return {};
  }
  // Static because the manager is registered by type and the test holds no instance to ask. It
  // therefore keeps its content from one test to the next until registerMore empties it.
  static inline std::vector<core::Value> opened;
};

class WarPushesInTutorial : public WarPushesTest {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    // The base call has to stay, because it registers the recorded alerts, scenes and gate that
    // the manager's pushes are checked through.
    WarPushesTest::registerMore(s);
    PlotStandIn::opened.clear();
    // Registered under the real plot manager's key, so code that looks the manager up by that key
    // gets the counting one.
    s.manager<PlotStandIn>(plot::PlotMgr::kKey);
  }
};

TEST_F(WarPushesInTutorial, ArrivingIntoTheBattlePlaysTheTutorialsPlotOnce) {
  seasonOne();
  player(20, 0);
  (void)war();
  tutorial().isGuide = true;
  // The march makes the army known, and the next step ends it with warStatus -1, an arrival into a
  // battle. Outside the tutorial the same two steps show nothing at all, as the matching case in
  // ArmyPrompts expects.
  army({kNoon + 60, 101});
  army({0, 1102, -1});
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(PlotStandIn::opened, std::vector<core::Value>{core::Value(9001)}) << "the war tutorial's plot";
  // A second march and arrival into the battle repeats the trigger exactly, so the count staying
  // at 1 shows that the plot is remembered as played.
  army({kNoon + 60, 1102});
  army({0, 1102, -1});
  EXPECT_EQ(PlotStandIn::opened.size(), 1u) << "once";
}

TEST_F(WarPushesTest, APromptRemovedWithoutAPressLetsTheNextOneShow) {
  seasonOne();
  player(20, 0);
  (void)war();
  army({kNoon + 60, 101});
  army({0, 1102});
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_TRUE(war().battleConfirmShown());
  // Runs the alert's close callback without a button press. The flag must be dropped on this path
  // too, or it would stay set and hold back later arrival prompts.
  alerts.shown[0].closed();  // gone with its scene
  EXPECT_FALSE(war().battleConfirmShown());
  army({kNoon + 60, 1102});
  army({0, 1102});
  EXPECT_EQ(alerts.shown.size(), 2u);
}

TEST_F(WarPushesTest, ConfirmingGoesToTheArmysCity) {
  seasonOne();
  player(20, 0);
  (void)war();
  // Not on the war map: the camera moves once the map is built, after the gate.
  army({kNoon + 60, 101});
  army({0, 1102});
  ASSERT_EQ(alerts.shown.size(), 1u);
  // The press clears the shown flag as well, which is why the second arrival further down can open
  // another alert.
  alerts.shown[0].press(true);
  EXPECT_FALSE(war().battleConfirmShown());
  EXPECT_EQ(gate.entered, 1);
  EXPECT_TRUE(mapScene.moved.empty());
  // The recording scene just stores the function it is given, so the test calls it by hand to play
  // the moment when the map has been built. Until then no camera move may be recorded.
  ASSERT_TRUE(mapScene.initFunc);
  mapScene.initFunc();
  EXPECT_EQ(mapScene.moved, std::vector<double>{1102});
  // On the war map: the camera moves at once.
  onScene(Mgr::kMapScene);
  army({kNoon + 60, 1102});
  // This march ends in 101 instead of 1102, so the camera list shows that the prompt leads to the
  // city of its own arrival and not to the earlier one.
  army({0, 101});
  ASSERT_EQ(alerts.shown.size(), 2u);
  alerts.shown[1].press(true);
  // Still 1: with the map scene already on the running scene, confirming must not go through the
  // gate again.
  EXPECT_EQ(gate.entered, 1);
  EXPECT_EQ(mapScene.moved, (std::vector<double>{1102, 101}));
}

TEST_F(WarPushesTest, TheWarningSoundsOnARiseAndTheNodeAnimatesWhileAttacked) {
  seasonOne();
  (void)war();
  auto attacks = [&](double n) {
    push("dsplayerinfo",
         {{kPlayer,
           {{"infoPlayerId", core::Value(kPlayer)}, {"countryId", core::Value(1)}, {"underAttack", core::Value(n)}}}});
  };
  attacks(2);
  // The toasts of the first push are dropped, so that the checks cover just the step from 2 to 1
  // and the step from 1 to 2.
  toasts.shown.clear();
  attacks(1);
  EXPECT_TRUE(toasts.shown.empty()) << "2 to 1 is silent";
  attacks(2);
  EXPECT_EQ(toasts.shown.size(), 1u) << "1 to 2 warns once";

  core::Ref<engine::Node> first = onScene("warning");
  // The count is already 2 when the node is bound, so the animation has to start at binding and
  // cannot wait for the next change of the record.
  war().SetUnderAttackWarning(first.get());
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(first.get()), std::optional<std::string>(Mgr::kUnderAttackAnima));
  core::Ref<engine::Node> second = onScene("warning2");
  war().SetUnderAttackWarning(second.get());
  EXPECT_EQ(war().underAttackNode(), second.get()) << "a new node replaces the old";
  attacks(0);
  EXPECT_FALSE(app::PortraitUtil::SkeletonPath(second.get())) << "no attacks, no animation";
  // Removing a node runs the cleanup tied to it. That cleanup may clear the binding only if it
  // still points to the same node, otherwise removing the replaced one would unbind the second.
  first->removeFromParent();
  EXPECT_EQ(war().underAttackNode(), second.get()) << "the old node's cleanup leaves the new one bound";
  second->removeFromParent();
  // The manager must let go of the node once it has left the scene, or a later change of the
  // attack count would reach a removed node.
  EXPECT_EQ(war().underAttackNode(), nullptr);
}

// The sample map's roadblock 1103-1500 (key 4519388): its row stands, so the
// road is closed from the manager's creation on.
TEST_F(WarPushesTest, TheRoadStateIsRightAtCreationAndOpeningsQueueOnce) {
  seasonOne();
  EXPECT_TRUE(war().standingPathBreaks().count(4519388)) << "no row: the roadblock stands before any change";
  // The closed roads are worked out when the manager is created, so each of the three situations
  // needs a fresh one. In the second, the row is pushed before the first war() call and is there
  // at creation.
  TearDown();
  SetUp();
  seasonOne();
  push("warpathbreak", {{1, {{"pathKey", core::Value(4519388)}, {"newOpen", core::Value(0)}}}});
  EXPECT_FALSE(war().standingPathBreaks().count(4519388)) << "a row with newOpen 0 opens its road from the start";
  TearDown();
  SetUp();
  seasonOne();
  // This war() call creates the manager before any row is pushed, so the rows below arrive as
  // changes and can be queued as openings.
  const std::size_t standing = war().standingPathBreaks().size();
  const double other = static_cast<double>(campaignmap::BuildPathKey(101, 1104));
  push("warpathbreak", {{1, {{"pathKey", core::Value(4519388)}, {"newOpen", core::Value(1)}}},
                        {2, {{"pathKey", core::Value(other)}, {"newOpen", core::Value(1)}}}});
  EXPECT_EQ(war().pathBreakOpenings().size(), 2u);
  EXPECT_EQ(war().standingPathBreaks().size(), standing) << "an opening not shown keeps its road closed";
  // An unrelated row serves just to cause another change while rows 1 and 2 still have newOpen 1.
  // The queue must remember them and stay at 2.
  push("warpathbreak", {{3, {{"pathKey", core::Value(5)}, {"newOpen", core::Value(0)}}}});
  EXPECT_EQ(war().pathBreakOpenings().size(), 2u) << "a later change queues them no second time";
  // The view's opening: newOpen 0, pop, the change at once.
  const core::Value front = war()._pathBreakOpeningFront();
  ASSERT_TRUE(front.isHost());
  // The key is read before the pop, while the entry is still at the front of the queue.
  const double key = front.asHost().member("pathKey").asNumber();
  // Has to come before the dispatch: the change recomputes the closed roads from the rows, and a
  // row still at newOpen 1 keeps its road closed, as checked above.
  front.asHost().setMember("newOpen", core::Value(0));
  war()._pathBreakOpeningPop();
  app::ViewUtil::DispatchPlayerDataChangeImmediately("warpathbreak");
  EXPECT_EQ(war().pathBreakOpenings().size(), 1u);
  EXPECT_FALSE(war().standingPathBreaks().count(static_cast<std::int64_t>(key))) << "the opened road is open";
}

TEST_F(WarPushesTest, CountryLevelChangesWaitForARootScene) {
  seasonOne();
  auto level = [&](double l) { push("warcountry", {{1, {{"countryId", core::Value(1)}, {"level", core::Value(l)}}}}); };
  // Pushed before the manager exists, so 3 is the starting level and queues nothing. The next two
  // pushes give the pairs 3 to 4 and 4 to 3, so a fall is queued just like a rise.
  level(3);
  (void)war();
  level(4);
  level(3);
  ASSERT_EQ(war().countryUpgradesQueued().size(), 2u);
  EXPECT_EQ(war().countryUpgradesQueued()[0], std::make_pair(3.0, 4.0));
  EXPECT_EQ(war().countryUpgradesQueued()[1], std::make_pair(4.0, 3.0));
  std::vector<std::vector<core::Value>> made;
  testsupport::StandIns more;
  // The factory keeps a copy of the arguments it was called with, so that the levels handed to the
  // view can be checked after the pop.
  more.view(Mgr::kCountryUpgradeView, [&](app::MyApp& app, std::string name, core::Args args) {
    made.emplace_back(args.begin(), args.end());
    return core::Ref<app::ViewBase>(core::make<StubView>(app, std::move(name), args));
  });
  // A pop that cannot show its view returns null and must leave the queue as it was, so that the
  // pair can still be shown later.
  EXPECT_FALSE(war().PopWarCountryUpgrade()) << "no root scene on the running scene";
  EXPECT_EQ(war().countryUpgradesQueued().size(), 2u);
  onScene("city.uicity");
  const core::Ref<core::HostObject> shown = war().PopWarCountryUpgrade();
  EXPECT_TRUE(shown);
  ASSERT_EQ(made.size(), 1u);
  // Arguments 1 and 2 are the old and the new level of the front pair. The first change is shown
  // first, and 4 to 3 stays queued.
  EXPECT_EQ(made[0][1], core::Value(3));
  EXPECT_EQ(made[0][2], core::Value(4));
  EXPECT_EQ(war().countryUpgradesQueued().size(), 1u);
  // A player change forgets the queue and records the level afresh.
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  EXPECT_TRUE(war().countryUpgradesQueued().empty());
  // The last pushed row holds level 3, and the reset reads it again as the new starting point
  // without queuing a pair.
  EXPECT_EQ(war().lastCountryLevel(), 3);
  // The view keeps the scene it was given, the scene keeps the view.
  if (auto* node = dynamic_cast<engine::Node*>(shown.get())) node->removeFromParent();
}

TEST_F(WarPushesTest, ACountryLevelViewThatCannotOpenKeepsItsPair) {
  seasonOne();
  push("warcountry", {{1, {{"countryId", core::Value(1)}, {"level", core::Value(3)}}}});
  (void)war();
  push("warcountry", {{1, {{"countryId", core::Value(1)}, {"level", core::Value(4)}}}});
  // A root scene is present here, so the failing pop is due to the view that cannot be made and
  // not to a missing scene.
  onScene("worldmap.mapscene");
  EXPECT_FALSE(war().PopWarCountryUpgrade()) << "the view is not in this build";
  EXPECT_EQ(war().countryUpgradesQueued().size(), 1u);
}

TEST_F(WarPushesTest, RoadblockAttacksAreReportedOnTheNextFrame) {
  seasonOne();
  push("warpathbreakarmy", {{7, {{"teamId", core::Value(701)}, {"pathKey", core::Value(4519388)}}}});
  (void)war();
  // A deleted row stands for an attack that has ended. Row 7 was there before the manager was
  // created and never came in as a change, so its end is passed over.
  data().DeletePlayerData("warpathbreakarmy", 7);
  frame();
  EXPECT_TRUE(toasts.shown.empty()) << "a row from before the first change is not reported";
  push("warpathbreakarmy", {{8, {{"teamId", core::Value(701)}, {"pathKey", core::Value(4519388)}}},
                            {9, {{"teamId", core::Value(702)}, {"pathKey", core::Value(4519388)}}}});
  // Row 9 stays in place, so one report is due. Its own deletion later gives the second report
  // under a different roadblock state.
  data().DeletePlayerData("warpathbreakarmy", 8);
  EXPECT_TRUE(toasts.shown.empty()) << "not in the change itself";
  frame();
  ASSERT_EQ(toasts.shown.size(), 1u);
  const std::string name = app::textField(war().GetWarPathBreakTmpl(4519388), "name");
  EXPECT_EQ(toasts.shown[0], std::make_pair("攻击" + name + "失败", true)) << "no roadblock row: the attack failed";
  // The result is read from the roadblock's row, so the row with newOpen 0 is pushed before the
  // attack ends. The same march then counts as a success.
  push("warpathbreak", {{1, {{"pathKey", core::Value(4519388)}, {"newOpen", core::Value(0)}}}});
  data().DeletePlayerData("warpathbreakarmy", 9);
  frame();
  ASSERT_EQ(toasts.shown.size(), 2u);
  EXPECT_EQ(toasts.shown[1], std::make_pair("攻击" + name + "成功", true));
}

TEST_F(WarPushesTest, AMissedBattleIsOfferedOnceTheTeamIsFreeUntilMoved) {
  seasonOne();
  player(20, 0);
  push("team", {{701, {{"status", core::Value(5)}}}, {702, {{"status", core::Value(0)}}}});
  (void)war();
  serverPush(native::MSG_TAG::War_NoticeToPlayer_CityInBattle, {core::Value(701), core::Value(1102)});
  // A change to another team makes the manager look at its missed battles again. Team 701 still
  // has status 5, so nothing may be offered yet.
  push("team", {{702, {{"status", core::Value(0)}}}});
  EXPECT_TRUE(alerts.shown.empty()) << "the dead team is busy";
  push("team", {{701, {{"status", core::Value(0)}}}});
  ASSERT_EQ(alerts.shown.size(), 1u) << "offered once revived";
  EXPECT_EQ(alerts.shown[0].text, "您的部队所在城市东关正在发生战斗，是否及时加入城战，协助防守？");
  EXPECT_EQ(alerts.shown[0].tag, Mgr::kCityInBattleTag);
  EXPECT_FALSE(alerts.shown[0].cancel) << "no cancel action";
  // Another team of another city: the open dialog is refilled.
  serverPush(native::MSG_TAG::War_NoticeToPlayer_CityInBattle, {core::Value(702), core::Value(101)});
  // Team 702 was free before its notice came, and this repeated push gives the manager a change to
  // act on. The refilled text names city 101 before 1102 although the notice for 1102 came first,
  // so the cities do not follow the order of arrival.
  push("team", {{702, {{"status", core::Value(0)}}}});
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "您的部队所在城市青龙城，东关正在发生战斗，是否及时加入城战，协助防守？");
  // In a field battle: busy until it ends.
  const core::Value list(core::Table::list({core::Value(702)}));
  app::NotifyDispatch::DispatchNotification(core::Value(app::NOTIFY_TAG::COMBAT_REAL_START), core::Args(&list, 1));
  // With the recorder emptied, the next offer appears as a new entry. It names one city, because
  // 702 is in combat and left out while 701 is still free.
  alerts.shown.clear();
  push("team", {{701, {{"status", core::Value(0)}}}});
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "您的部队所在城市东关正在发生战斗，是否及时加入城战，协助防守？");
  // The end of the combat is itself a reason to ask again, so no record has to change for 702 to
  // be offered once more.
  app::NotifyDispatch::DispatchNotification(core::Value(app::NOTIFY_TAG::COMBAT_END), core::Args(&list, 1));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].text.find("青龙城"), std::string::npos) << "asked again when the battle ends";
  // Confirming sends both, city by city, and forgets them at once.
  wire.trace.clear();
  alerts.shown[0].ok();
  // After the first two values comes the number of teams, 2, and then a pair of team and city for
  // each: 702 with 101, and 701 with 1102.
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_MoveIn_NoticeCityInBattle),
            std::vector<std::string>{"416[501,1,2,702,101,701,1102]"});
  // The list is empty but still exists, unlike after a player reset, where missedBattles() gives
  // nothing to look into.
  EXPECT_TRUE(war().missedBattles()->empty());
  alerts.shown.clear();
  push("team", {{701, {{"status", core::Value(0)}}}});
  EXPECT_TRUE(alerts.shown.empty()) << "sent teams are not asked again";
}

TEST_F(WarPushesTest, RaidingAndDefendingTeamsAreBusy) {
  seasonOne();
  player(20, 0);
  push("team", {{701, {{"status", core::Value(3)}}}, {702, {{"status", core::Value(3)}}}});
  push("dsArmy", {{31, {}}, {32, {}}});
  // Teams are tied to raids and to the castle's defence through their army: 701 belongs to army
  // 31, which raids, and 702 to army 32, which defends.
  push("dsArmyteam", {{1, {{"armyId", core::Value(31)}, {"teamId", core::Value(701)}}},
                      {2, {{"armyId", core::Value(32)}, {"teamId", core::Value(702)}}}});
  push("raidarmy",
       {{41,
         {{"raidPlayerId", core::Value(kPlayer)}, {"raidPlayerType", core::Value(0)}, {"dsArmyId", core::Value(31)}}}});
  push("raid", {{kPlayer, {{"defenceArmyId", core::Value(32)}}}});
  (void)war();
  serverPush(native::MSG_TAG::War_NoticeToPlayer_CityInBattle, {core::Value(701), core::Value(1102)});
  serverPush(native::MSG_TAG::War_NoticeToPlayer_CityInBattle, {core::Value(702), core::Value(1102)});
  push("team", {{701, {{"status", core::Value(3)}}}});
  EXPECT_TRUE(alerts.shown.empty()) << "one raids, one defends the castle";
  // The change to the raid row alone must bring the offer. Team 702 still has status 3, so that
  // status does not hold it back; the link through defenceArmyId did.
  push("raid", {{kPlayer, {{"defenceArmyId", core::Value(0)}}}});
  ASSERT_EQ(alerts.shown.size(), 1u) << "the defender is free once it no longer defends";
  wire.trace.clear();
  alerts.shown[0].ok();
  // One team is sent, 702 to city 1102. Team 701 is left out, as its raid is still on record.
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_MoveIn_NoticeCityInBattle),
            std::vector<std::string>{"416[501,1,1,702,1102]"});
}

TEST_F(WarPushesTest, PlayerResetClearsAndKeepsTheListedFields) {
  seasonOne();
  player(20, 0);
  push("warcountry", {{1, {{"countryId", core::Value(1)}, {"level", core::Value(3)}}}});
  (void)war();
  army({kNoon + 60, 101});
  push("warcountry", {{1, {{"countryId", core::Value(1)}, {"level", core::Value(4)}}}});
  serverPush(native::MSG_TAG::War_NoticeToPlayer_CityInBattle, {core::Value(701), core::Value(1102)});
  serverPush(native::MSG_TAG::War_SeeScreen, {core::Value(2), core::Value(9)});
  const core::Value list(core::Table::list({core::Value(703)}));
  app::NotifyDispatch::DispatchNotification(core::Value(app::NOTIFY_TAG::COMBAT_REAL_START), core::Args(&list, 1));
  push("dsplayerinfo",
       {{kPlayer,
         {{"infoPlayerId", core::Value(kPlayer)}, {"countryId", core::Value(1)}, {"underAttack", core::Value(4)}}}});
  army({0, 1102});  // arrived: the prompt shows
  ASSERT_TRUE(war().battleConfirmShown());
  // The new march changes the army again without answering the prompt, so both the open prompt and
  // the army state are there when the reset comes.
  army({kNoon + 120, 101});  // and marches on
  bool dropped = false;
  war().SetBattleTeamDropCallBack([&](double, const std::vector<Mgr::Drop>&, double) { dropped = true; });
  ASSERT_FALSE(war().armyStates().empty());
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  // From here to the missed battles the reset must clear what belongs to the old player, while the
  // last country level is taken again from the row, giving 4.
  EXPECT_TRUE(war().armyStates().empty());
  EXPECT_TRUE(war().countryUpgradesQueued().empty());
  EXPECT_EQ(war().lastCountryLevel(), 4);
  EXPECT_FALSE(war().missedBattles());
  // From here on come the values that must still hold after the reset: the attack count, the
  // screen change ids, the teams in combat, the open prompt, the watch for missed battles and the
  // drop callback.
  EXPECT_EQ(war().underAttackCount(), 4);
  EXPECT_EQ(war().GetBattleScreenChangeId(2), 9);
  EXPECT_TRUE(war().teamInCombat(703));
  EXPECT_TRUE(war().battleConfirmShown());
  EXPECT_TRUE(war().watchingMissedBattles());
  serverPush(native::MSG_TAG::War_BattleTeamDrop, {core::Value(1), core::Value(0), core::Value(0)});
  EXPECT_TRUE(dropped);
}

TEST_F(WarPushesTest, GateBattlePushes) {
  seasonOne();
  (void)war();
  // With no callback set, the push has to be dropped quietly. This call would show a crash on an
  // unset function.
  serverPush(native::MSG_TAG::War_BattleTeamDrop, {core::Value(1), core::Value(0), core::Value(0)});  // no callback
  serverPush(native::MSG_TAG::War_SeeScreen, {core::Value(3), core::Value(17)});
  // A second message for the same first field replaces the earlier value, so 18 is kept and not
  // 17. A key that was never sent gives an empty result.
  serverPush(native::MSG_TAG::War_SeeScreen, {core::Value(3), core::Value(18)});
  EXPECT_EQ(war().GetBattleScreenChangeId(3), 18);
  EXPECT_FALSE(war().GetBattleScreenChangeId(4));
  war().ClearBattleScreenChangeId();
  EXPECT_FALSE(war().GetBattleScreenChangeId(3));
  struct Got {
    double team = 0, keepWin = 0;
    std::vector<Mgr::Drop> drops;
  } got;
  war().SetBattleTeamDropCallBack([&](double team, const std::vector<Mgr::Drop>& drops, double keepWin) {
    // Filled by position, so the order of the members in Got must stay team, keepWin, drops.
    got = {team, keepWin, drops};
  });
  // The fields are the team, keepWin and the number of drops, followed by type, param and amount
  // for each drop. Here 44, 1 and 2 are followed by (1, 3, 50) and (4, 701, 2), so the second drop
  // has type 4 and amount 2.
  serverPush(native::MSG_TAG::War_BattleTeamDrop,
             {core::Value(44), core::Value(1), core::Value(2), core::Value(1), core::Value(3), core::Value(50),
              core::Value(4), core::Value(701), core::Value(2)});
  EXPECT_EQ(got.team, 44);
  EXPECT_EQ(got.keepWin, 1);
  ASSERT_EQ(got.drops.size(), 2u);
  EXPECT_EQ(got.drops[0].param, 3);
  EXPECT_EQ(got.drops[1].type, 4);
  EXPECT_EQ(got.drops[1].amount, 2);
}

}  // namespace
}  // namespace campaignmaptest
