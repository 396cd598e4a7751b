// The war tutorial's battle on a stepped director, a fixed server clock
// moved by the test and a stepped local clock: the step clock as the scene
// runs it (pending, the start through the listener, a late entry, the
// dispatch list once, the end and the result once, no usable team, the
// defend button after the start, no defender left) and the dispatch's
// completion.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/war/guidebattle.hpp"
#include "app/views/war/guideviews.hpp"
#include "app/views/war/uiwardispatcharmy.hpp"
#include "tests/app/views/war/armies_fixture.hpp"
#include "tests/app/views/war/field_clock_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using namespace wartest;
using Scene = war::UIWarBattleGuide;
using Sprite = war::UIWarBattleTeamGuide;
using citybattle::Side;

// A `warguide` row drives the battle: time 0 leaves it pending, and a server time starts it. The
// computer's teams and the task lists come from a config text, the player's teams from pushed
// rows. `seconds` moves the local clock with every frame and the server clock once in 60, and the
// scene's steps follow. The two recording managers replace the task and guide managers and keep
// what the scene asks of them, while messages to the server are counted in the wire trace.
class RecordingTasks final : public task::TaskMgr {
 public:
  using TaskMgr::TaskMgr;
  // Static so that tests can read it without the manager's instance; `SetUp` clears it, as it
  // outlives a single test.
  static inline std::vector<std::string> runs;
  void init() override {}
  // Reduces a task list to the first parameter of its first entry, with indexes counted from 1:
  // `{{param = {"enter"}, type = 4}}` is kept as "enter". An entry without a parameter table is
  // kept as "?", so a run is never lost from the count.
  void DoTaskTmplGoTo(const core::Value& list) override {
    const core::Value first = list.isTable() ? list.asTable().get(core::Value(1)) : core::Value();
    const core::Value param = first.isTable() ? first.asTable().get("param") : core::Value();
    runs.push_back(param.isTable() ? core::toDisplayText(param.asTable().get(core::Value(1))) : "?");
  }
};

class RecordingGuides final : public guide::GuideMgr {
 public:
  using GuideMgr::GuideMgr;
  static inline std::vector<std::string> pauses;
  void init() override {}
  // A pause is kept as "+" and a release as "-" before the tag, so one list shows both the pairing
  // and the order.
  void PauseTrigger(bool isPause, const std::string& tag, engine::Node*) override {
    pauses.push_back((isPause ? "+" : "-") + tag);
  }
};

// The amounts add up to three attackers (2 + 1) and one defender. With two usable teams of the
// player the battle has six teams, and the player's are numbered 5 and 6 after the computer's
// four.
constexpr const char* kGuideFile = R"({
  {
    atkArmy = {{teamId = 10, amount = 2}, {teamId = 1, amount = 1}},
    defArmy = {{teamId = 1, amount = 1}},
    enterOpt = {{param = {"enter"}, type = 4}},
    dispatchOpt = {{param = {"dispatch"}, type = 4}},
    leaveOpt = {{param = {"leave"}, type = 4}},
  },
})";

class GuideBattle : public FieldOnClock<ArmyViews, Scene> {
 protected:
  // Its pictures draw the shipped art.
  bool withArt() const override { return true; }
  void registerMore(testsupport::StandIns& s) override {
    ArmyViews::registerMore(s);
    combatteam::registerCombatTeamModels();
    s.manager<RecordingTasks>(task::TaskMgr::kKey);
    s.manager<RecordingGuides>(guide::GuideMgr::kKey);
  }
  void SetUp() override {
    // Set before the base `SetUp`, which installs the clock that reads it.
    clock = 100;
    FieldOnClock::SetUp();
    RecordingTasks::runs.clear();
    RecordingGuides::pauses.clear();
    push("warcountry", {{2, {{"countryId", Value(2)}, {"homeCity", Value(kCity)}}}});
    cities({{kCity, 2, 0}});
    file("config/war/warguide", kGuideFile);
  }
  // Teams 11 and 12 with soldiers, 13 without (usable: the first `usable`).
  void teams(int usable) {
    // The order by pos (12, 11, 13) differs from the order by id, so a test can tell which of the
    // two the scene uses: the battle places 11 before 12, the dispatch strip begins with 12.
    push("team", {{11, {{"pos", Value(2)}, {"heroId", Value(7)}}},
                  {12, {{"pos", Value(1)}, {"heroId", Value(7)}}},
                  {13, {{"pos", Value(3)}, {"heroId", Value(7)}}}});
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    // With `usable` 2 this gives row 300 to team 11 and row 301 to team 12. A later call with a
    // smaller number does not take rows away; they have to be deleted by id.
    for (int i = 0; i < usable; ++i) rows.push_back({300.0 + i, stack(11 + i, 500)});
    push("teamsoldier", rows);
    // One road away from the capital, so the dispatch may choose them.
    for (const double team : {11, 12, 13})
      push("wararmy",
           {{100 + team, {{"teamId", Value(team)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(1202)}}}});
  }
  void record(double time) { push("warguide", {{1, {{"time", Value(time)}}}}); }
  using FieldOnClock::open;
  // Counts the scene's children of type T. The using declaration above keeps the base's `open()`,
  // which this template would otherwise hide.
  template <class T>
  int open() const {
    int found = 0;
    for (const auto& c : scene_->getChildren()) found += dynamic_cast<T*>(c.get()) != nullptr;
    return found;
  }
  int sent(const std::string& what) const {
    return static_cast<int>(std::count(wire.trace.begin(), wire.trace.end(), "sent " + what));
  }
  static std::vector<double> places(const Scene& s, Side side) {
    std::vector<double> out;
    for (const auto& [slot, id] : s.field().views(side)) out.push_back(slot);
    return out;
  }
};

TEST_F(GuideBattle, PendingTheComputerTeamsStandAndDefendOpensTheDialog) {
  teams(2);
  record(0);
  frame();
  Scene& s = open();
  EXPECT_EQ(places(s, Side::Attack), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(places(s, Side::Defence), (std::vector<double>{1}));
  EXPECT_EQ(s.sprites().at(1)->getPosition(), marker(s, Side::Attack, 1)) << "placed, no walk";
  EXPECT_EQ(s.sprites().at(1)->defaultAnima(), "attack") << "the front pair";
  EXPECT_EQ(s.sprites().at(2)->defaultAnima(), "idle");
  EXPECT_FALSE(shown(bound(s, "btClose")));
  EXPECT_FALSE(shown(bound(s, "btAtk")));
  EXPECT_EQ(text(bound(s, "lbCountryNameAtk")), Scene::kDarkName);
  EXPECT_EQ(RecordingGuides::pauses, (std::vector<std::string>{"+warbattleguide", "-warbattleguide"}))
      << "held until the entry list ran";
  EXPECT_EQ(RecordingTasks::runs, (std::vector<std::string>{"enter"}));
  // The clocks run for 5 s and the step counter stays at 0: it is the record's time, not the
  // opening of the scene, that starts the steps.
  seconds(5);
  EXPECT_EQ(s.battle().nextTick(), 0) << "no step while pending";
  s.defend();
  frames(2);
  EXPECT_EQ(open<war::UIWarDispatchTeamGuide>(), 1);
}

TEST_F(GuideBattle, TheStartThroughTheListenerWalksThePlayersTeamsInFromTheEntry) {
  teams(2);
  record(0);
  frame();
  Scene& s = open();
  // The scene is already open, so the start reaches it as a change of the row and the player's
  // teams walk in; the computer's teams were placed at opening.
  record(static_cast<double>(now));
  frame();
  ASSERT_EQ(s.battle().teams().size(), 6u);
  EXPECT_EQ(places(s, Side::Defence), (std::vector<double>{1, 2, 3}));
  Sprite& second = *s.sprites().at(5);
  EXPECT_EQ(app::numberField(second.team(), "showPos"), 2) << "ascending team id: 11 first";
  EXPECT_TRUE(infoContains("battleteam pos 2 new team"));
  // One frame of the walk has already passed, hence the tolerance of 30 around marker 7 and not an
  // exact match.
  EXPECT_NEAR(second.getPosition().x, marker(s, Side::Defence, 7).x, 30) << "from the entry marker";
  seconds(1.6);
  EXPECT_EQ(second.getPosition(), marker(s, Side::Defence, 2));
  EXPECT_EQ(s.sprites().at(6)->getPosition(), marker(s, Side::Defence, 3));
  s.defend();
  frames(2);
  EXPECT_EQ(open<war::UIWarDispatchTeamGuide>(), 0);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, Scene::kBusyText);
  testsupport::clearLog();
}

TEST_F(GuideBattle, AnEntryLongAfterTheStartCatchesUpThenDuelsAtThePace) {
  teams(1);
  // The start lies 101 s back when the scene opens. The steps missed are made up without being
  // played, and the end time is then set 3 s ahead of now, so the first duel is still seen in
  // full.
  record(static_cast<double>(now) - 101);
  frame();
  Scene& s = open();
  EXPECT_EQ(s.battle().nextTick(), 50) << "all due steps but the newest at once";
  EXPECT_EQ(s.battle().battleEndTime(), std::optional<double>(static_cast<double>(now) + 3));
  ASSERT_TRUE(s.sprites().count(5));
  EXPECT_TRUE(s.teamAry().empty()) << "no dispatch from this scene";
  seconds(4.5);
  // One of the three attackers has fallen within the 4.5 s.
  EXPECT_EQ(s.battle().atkAmt(), 2) << "the first duel is decided 3 s after entry";
  EXPECT_EQ(RecordingTasks::runs, (std::vector<std::string>{"enter", "dispatch"}));
  testsupport::clearLog();
}

TEST_F(GuideBattle, TheDispatchListRunsOnceOrNeverWithoutIt) {
  for (const bool listed : {true, false}) {
    // The second round's config has no task lists at all, so the battle must run to its end
    // without a dispatch entry.
    if (!listed)
      file("config/war/warguide", "{{atkArmy = {{teamId = 10, amount = 2}}, defArmy = {{teamId = 1, amount = 1}}}}");
    RecordingTasks::runs.clear();
    teams(2);
    // The server clock has moved on by 30 s in the second round, so this is a new start and not
    // the old one again.
    record(static_cast<double>(now));
    frame();
    Scene& s = open();
    seconds(30);
    EXPECT_EQ(s.battle().atkAmt(), 0) << listed;
    EXPECT_EQ(std::count(RecordingTasks::runs.begin(), RecordingTasks::runs.end(), "dispatch"), listed ? 1 : 0);
    s.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

TEST_F(GuideBattle, TheLastDefeatSendsTheEndAndTheRecordsRemovalOpensTheResultOnce) {
  teams(2);
  record(static_cast<double>(now));
  frame();
  Scene& s = open();
  seconds(40);
  EXPECT_EQ(s.battle().atkAmt(), 0);
  // The battle is decided well before the 40 s are over, so the steps after it must not send the
  // end again. The result waits for the server's side: it opens when the record is removed.
  EXPECT_EQ(sent("427[]"), 1) << "one waiting send";
  EXPECT_EQ(open<war::UIWarResultGuide>(), 0);
  data().DeletePlayerData("warguide", 1);
  frame();
  // Both are called by hand after the removal to give the scene further chances to open a second
  // result.
  s.Tick();
  s.onUpdate();
  seconds(3);
  EXPECT_EQ(open<war::UIWarResultGuide>(), 1) << "once";
  EXPECT_TRUE(s.resultOpened());
  testsupport::clearLog();
}

TEST_F(GuideBattle, NoUsableTeamGreysTheButtonForGoodAndTheStrandedBattleShowsTheWayOut) {
  teams(0);
  record(0);
  frame();
  Scene& s = open();
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(s, "btDef")));
  s.defend();
  frames(2);
  EXPECT_EQ(open<war::UIWarDispatchTeamGuide>(), 0);
  // Two teams become usable while the scene is open, and the button must stay grey all the same.
  teams(2);
  frame();
  s.onUpdate();
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(s, "btDef"))) << "a later redraw does not enable it";
  // Started with no team of the player's: the computer defender wins once,
  // then loses, and no duel can be fought.
  push("teamsoldier", {});
  // These are the rows that `teams(2)` wrote. They go before the start, so that no team of the
  // player joins and the computer's defender stands alone.
  data().DeletePlayerData("teamsoldier", 300);
  data().DeletePlayerData("teamsoldier", 301);
  record(static_cast<double>(now));
  frame();
  EXPECT_EQ(s.battle().defAmt(), 1);
  // The defender falls and attackers remain, so this is not the last defeat that sends the end.
  // The close button has to appear, since it was hidden until now and the battle cannot go on.
  seconds(16);
  EXPECT_EQ(s.battle().defAmt(), 0);
  EXPECT_TRUE(shown(bound(s, "btClose")));
  EXPECT_EQ(sent("427[]"), 0) << "nothing is sent";
  testsupport::clearLog();
}

TEST_F(GuideBattle, TheDispatchCompletionStartsTheBattleAndFillsTheStripInPlaceOrder) {
  teams(2);
  record(0);
  frame();
  Scene& s = open();
  s.defend();
  // Gives the dialog 30 frames to open before it is looked up among the scene's children.
  frames(30);
  war::UIWarDispatchArmy* d = nullptr;
  for (const auto& c : scene_->getChildren())
    if (auto* k = dynamic_cast<war::UIWarDispatchTeamGuide*>(c.get())) d = k;
  ASSERT_NE(d, nullptr);
  d->onDispatch();
  frames(30);
  EXPECT_EQ(sent("426[]"), 1);
  // The strip lists all three teams, including 13, which has no soldiers.
  ASSERT_EQ(s.teamAry().size(), 3u);
  EXPECT_EQ(app::numberField(s.teamAry()[0], "dataId"), 12) << "by pos";
  EXPECT_EQ(text(bound(*bound(s, "team", 1), "lbStatus")), Scene::kFighting);
  EXPECT_FALSE(shown(bound(*bound(s, "team", 1), "lyTime")));
}

}  // namespace

namespace {

TEST_F(GuideBattle, PicturesOfTheJoinedQueuesAndOfADuel) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  teams(2);
  record(static_cast<double>(now));
  frame();
  Scene& s = open();
  // The walk from the entry marker is over by 1.6 s, so both queues stand complete. Five seconds
  // later the picture is of the duel with team 4, the computer's defender at the front.
  seconds(1.7);
  const engine::render::Image joined = testsupport::shootPicture(made, "warguide_joined.png");
  EXPECT_TRUE(testsupport::drawnOver(joined, *s.sprites().at(5))) << "walked in from the entry marker";
  seconds(5);
  const engine::render::Image duel = testsupport::shootPicture(made, "warguide_duel.png");
  EXPECT_TRUE(testsupport::drawnOver(duel, *s.sprites().at(4)));
  testsupport::clearLog();
}

TEST_F(GuideBattle, OfTheStatusMarksOnlyTheOneNumberedByTheCitysStatusShows) {
  teams(2);
  // Time 0 keeps the battle pending, so nothing but the city's status changes between the rounds.
  record(0);
  for (const double status : {1, 2, 3}) {
    push("warcity", {{kCity, {{"cityId", Value(kCity)}, {"countryId", Value(2)}, {"status", Value(status)}}}});
    frame();
    Scene& s = open();
    for (double k = 1; k <= 3; ++k) EXPECT_EQ(shown(bound(s, "ndCityStatus", k)), k == status) << status << ": " << k;
    s.removeFromParent();
    frames(1);
  }
  testsupport::clearLog();
}

}  // namespace
