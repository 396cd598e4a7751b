// The war tutorial state: arming, the entry check and its season rule, the
// start with its city mapping, the two ends, the replaced requests and the
// covered army table, the plot and the pointer on a stepped clock, and the
// war play's confirmation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace campaignmaptest {
namespace {

namespace MSG_TAG = native::MSG_TAG;

// The plot manager: ForceOpenPlot gives a node on the running scene.
class PlotStandIn final : public plot::PlotMgr {
 public:
  using PlotMgr::PlotMgr;
  // Static, so that a test can reach the node and the count without holding the manager itself.
  static inline core::Ref<engine::Node> plot;
  static inline int opened = 0;
  core::Ref<engine::Node> ForceOpenPlot(double) override {
    ++opened;
    plot = engine::Node::create();
    plot->setName("plot.uiplot");
    // Needs a running scene, so tests that open the plot set one up first.
    engine::Director::instance().getRunningScene()->addChild(plot);
    return plot;
  }
};

// The quest manager with its go-to lists counted, not run.
class TaskStandIn final : public task::TaskMgr {
 public:
  TaskStandIn(app::MyApp& app, std::string key) : TaskMgr(app, std::move(key)) {}
  static inline int goTo = 0;
  void DoTaskTmplGoTo(const core::Value& list) override {
    // Counts table arguments alone. A play table that could not be read therefore leaves the count
    // at 0.
    if (list.isTable()) ++goTo;
  }
};

// Counts how often the pointer view is built, which is how the tests see it appear.
class PointerStandIn final : public app::ViewBase {
 public:
  static inline int made = 0;
  PointerStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) { ++made; }
};

class GuideWarTest : public CampaignMapFixture {
 protected:
  // The counters and the plot node are static and outlive a test, so they are cleared here before
  // the next one uses them.
  void registerMore(testsupport::StandIns& s) override {
    PlotStandIn::plot = nullptr;
    PlotStandIn::opened = 0;
    TaskStandIn::goTo = 0;
    PointerStandIn::made = 0;
    s.manager<PlotStandIn>(plot::PlotMgr::kKey)
        .manager<TaskStandIn>("task.taskmgr")
        .view<PointerStandIn>("guide.uiguidetask");
  }
  // Pushes the lord's record. The tutorial arms at stage 0, is over for the client at 1 and takes
  // the watch confirmation at 2.
  void player(double warGuide, double camera = 0) {
    push("player", {{kPlayer,
                     {{"playerId", core::Value(kPlayer)},
                      {"warGuide", core::Value(warGuide)},
                      {"warGuideCamera", core::Value(camera)}}}});
  }
  void info(double country, double warCount = 0) {
    push("dsplayerinfo", {{kPlayer,
                           {{"infoPlayerId", core::Value(kPlayer)},
                            {"countryId", core::Value(country)},
                            {"warCount", core::Value(warCount)}}}});
  }
  // The argument is the absolute start time, not an age. The season is that of campaign 1.
  void season(double started) {
    push("wartime", {{1, {{"warTmplId", core::Value(1)}, {"startTime", core::Value(started)}}}});
  }
  // Advances in frames of 0.01 s instead of one jump, so that short delays pass frame by frame as
  // they would in play.
  void step(float seconds) {
    for (float t = 0; t < seconds; t += 0.01f) engine::Director::instance().step(0.01f);
  }
  std::size_t sent(int number) { return wire.sent(number).size(); }
  void seasonRule(double warCount, std::optional<double> startedAgo, bool ends);
};

// The records go in before the first use of tutorial(), since arming is decided when the manager
// is created and is not made up for later.
TEST_F(GuideWarTest, ArmedWithoutACountry) {
  player(0);
  info(0);
  season(kNoon);
  EXPECT_TRUE(tutorial().isGuide);
  EXPECT_FALSE(tutorial().guideStarted);
  // Armed but not started, there is no mapping yet and both lookups hand back the city they were
  // given.
  EXPECT_EQ(tutorial().getOriginalCity(3003), 3003);
  EXPECT_EQ(tutorial().getGuideCity(1103), 1103);
  // The twins and the cover are on already.
  app::MessageDelegate::SendSimpleMsg(MSG_TAG::War_CityBattleEnter, {});
  // The plain request was sent, and its tutorial twin went out in its place.
  EXPECT_EQ(sent(MSG_TAG::War_Guide_CityBattleEnter), 1u);
  EXPECT_EQ(sent(MSG_TAG::War_CityBattleEnter), 0u);
  push("wararmy",
       {{7, {{"teamId", core::Value(7)}, {"armyPlayerId", core::Value(kPlayer)}, {"cityId", core::Value(1103)}}}});
  // The two tables disagree about team 7: city 1103 in the real one, 3003 in the tutorial's.
  // Reading 3003 under the name "wararmy" shows that the cover is in force.
  push("warguidearmy",
       {{1, {{"teamId", core::Value(7)}, {"armyPlayerId", core::Value(kPlayer)}, {"cityId", core::Value(3003)}}}});
  EXPECT_EQ(data().GetPlayerData("wararmy", 7)->member("cityId"), core::Value(3003));
}

TEST_F(GuideWarTest, LookupsBeforeDuringAndAfter) {
  player(0);
  info(0);
  season(kNoon);
  EXPECT_EQ(tutorial().getOriginalCity(3003), 3003) << "before the start";
  // The start needs a country, which the manager did not have when it was created. Country 1 pairs
  // tutorial city 3003 with real city 1103.
  info(1);
  tutorial().enterGuideWar();
  ASSERT_TRUE(tutorial().guideStarted);
  EXPECT_EQ(tutorial().getOriginalCity(3003), 1103);
  // Once the mapping exists, a city from the wrong side gives nothing. Before the start it came
  // back unchanged.
  EXPECT_FALSE(tutorial().getOriginalCity(1103));
  EXPECT_EQ(tutorial().getGuideCity(1103), 3003);
  EXPECT_FALSE(tutorial().getGuideCity(3003));
  // A copy, so that the comparison is with the mapping as it was before the second entry check.
  const auto mapping = *tutorial().toGuide;
  tutorial().enterGuideWar();
  EXPECT_EQ(*tutorial().toGuide, mapping) << "a second entry check maps nothing again";
  // The server ends it: closed at the next change of "player", nothing sent.
  player(1);
  frame();
  EXPECT_FALSE(tutorial().isGuide);
  EXPECT_EQ(tutorial().getOriginalCity(3003), 1103) << "the mapping is kept";
  EXPECT_EQ(sent(MSG_TAG::War_Guide_OverWarGuide), 0u);
  app::MessageDelegate::SendSimpleMsg(MSG_TAG::War_CityBattleEnter, {});
  EXPECT_EQ(sent(MSG_TAG::War_CityBattleEnter), 1u);
  // With the cover gone, "wararmy" reads its own rows again.
  EXPECT_FALSE(data().dataTagMapping.count("wararmy"));
}

// A country the tutorial tables do not know: no error (which would take the
// session down), the tutorial closed untold, the real cities and requests.
TEST_F(GuideWarTest, AnUnknownCountryLeavesTheTutorialUnavailable) {
  player(0);
  info(0);
  season(kNoon);
  info(42);
  tutorial().enterGuideWar();
  EXPECT_TRUE(
      testsupport::loggedInfo("[guide] no war tutorial cities for country 42: the war tutorial is unavailable"));
  EXPECT_FALSE(tutorial().isGuide);
  EXPECT_FALSE(tutorial().guideStarted);
  // Unlike a tutorial that started and was then closed, this one made no mapping, so cities still
  // pass through unchanged.
  EXPECT_EQ(tutorial().getGuideCity(1103), 1103) << "no mapping: the real city";
  EXPECT_EQ(tutorial().getOriginalCity(3003), 3003);
  EXPECT_EQ(sent(MSG_TAG::War_Guide_OverWarGuide), 0u);
  app::MessageDelegate::SendSimpleMsg(MSG_TAG::War_CityBattleEnter, {});
  EXPECT_EQ(sent(MSG_TAG::War_CityBattleEnter), 1u);
  EXPECT_EQ(sent(MSG_TAG::War_Guide_CityBattleEnter), 0u);
  EXPECT_FALSE(data().dataTagMapping.count("wararmy"));
  // Even a country with tutorial cities does not bring it back.
  info(1);
  tutorial().enterGuideWar();
  EXPECT_FALSE(tutorial().guideStarted) << "closed for the app's life";
}

// The entry check at creation, then once more: the end is told once.
void GuideWarTest::seasonRule(double warCount, std::optional<double> startedAgo, bool ends) {
  player(0);
  info(1, warCount);
  // Without a value no season record exists at all, which is a case of its own and not a season
  // that started at zero.
  if (startedAgo) season(static_cast<double>(kNoon) - *startedAgo);
  // The first use of tutorial() in this test, so the check at creation has already decided by now.
  EXPECT_EQ(tutorial().isGuide, !ends);
  tutorial().enterGuideWar();
  // Compares the whole list: a second message from the repeated check would fail as much as a
  // missing one.
  EXPECT_EQ(wire.sent(MSG_TAG::War_Guide_OverWarGuide),
            ends ? std::vector<std::string>{"412[1]"} : std::vector<std::string>{});
  EXPECT_EQ(tutorial().guideStarted, !ends);
}

TEST_F(GuideWarTest, AnEarlierSeasonEndsIt) { seasonRule(1, std::nullopt, true); }
// Four days are 345600 seconds and the limit is exclusive: 345600 keeps the tutorial, 345601 ends
// it.
TEST_F(GuideWarTest, ExactlyFourDaysDoesNotEndIt) { seasonRule(0, 4 * 24 * 3600.0, false); }
TEST_F(GuideWarTest, ASecondLaterEndsIt) { seasonRule(0, 4 * 24 * 3600.0 + 1, true); }
TEST_F(GuideWarTest, WithoutASeasonOnlyTheCountEnds) { seasonRule(0, std::nullopt, false); }

TEST_F(GuideWarTest, AFinishedTutorialNeverArms) {
  player(3);
  info(1);
  EXPECT_FALSE(tutorial().isGuide);
  tutorial().enterGuideWar();
  EXPECT_FALSE(tutorial().guideStarted);
  EXPECT_EQ(tutorial().getOriginalCity(3003), 3003);
}

TEST_F(GuideWarTest, WithoutTheLordsRecordItNeverArms) {
  info(1);
  EXPECT_FALSE(tutorial().isGuide);
  player(0);
  // The record is there now and would have armed a new manager, but the entry check does not arm
  // one that was created without it.
  tutorial().enterGuideWar();
  EXPECT_FALSE(tutorial().isGuide) << "only creation arms it";
  EXPECT_FALSE(data().dataTagMapping.count("wararmy"));
}

TEST_F(GuideWarTest, ThePointerFollowsThePlotOnASteppedClock) {
  // The button and the plot node are both added to the running scene, so it has to exist first.
  engine::Director::instance().runWithScene(engine::Node::create());
  engine::Director::instance().step(0.01f);
  player(0);
  info(1);
  season(kNoon);
  auto button = engine::Node::create();
  engine::Director::instance().getRunningScene()->addChild(button);
  // Asked for before the plot has run, so the request must wait and not get lost.
  tutorial().openGuide2(button.get());
  step(0.1f);
  EXPECT_EQ(PointerStandIn::made, 0) << "not before the plot";
  tutorial().guidePlot();
  // The second call finds the plot open and must not open another.
  tutorial().guidePlot();
  EXPECT_EQ(PlotStandIn::opened, 1);
  // Taking the node off the scene is what ends the plot, and the pointer's delay runs from there:
  // nothing after 0.02 s, the pointer after 0.05 s in all.
  PlotStandIn::plot->removeFromParent();
  step(0.02f);
  EXPECT_EQ(PointerStandIn::made, 0) << "0.03 s after the plot";
  step(0.03f);
  EXPECT_EQ(PointerStandIn::made, 1);
  EXPECT_EQ(sent(MSG_TAG::War_Guide_OverCameraGuide), 1u);
  // False while the pointer is up. It turns true once finishGuide2 has been called and a few
  // frames have passed.
  EXPECT_FALSE(tutorial().isEnterByGuide());
  tutorial().finishGuide2();
  step(0.04f);
  EXPECT_TRUE(tutorial().isEnterByGuide()) << "the pointer went";
  tutorial().openGuide2(button.get());
  step(0.1f);
  EXPECT_EQ(PointerStandIn::made, 1) << "once per app life";
}

TEST_F(GuideWarTest, ACameraAlreadyRecordedNeverShows) {
  engine::Director::instance().runWithScene(engine::Node::create());
  engine::Director::instance().step(0.01f);
  // The camera mark is the one difference from the record in the test before. The plot opens and
  // goes here too, so the mark alone keeps the pointer away.
  player(0, 1);
  info(1);
  season(kNoon);
  auto button = engine::Node::create();
  engine::Director::instance().getRunningScene()->addChild(button);
  tutorial().guidePlot();
  PlotStandIn::plot->removeFromParent();
  tutorial().openGuide2(button.get());
  step(0.1f);
  EXPECT_EQ(PointerStandIn::made, 0);
  EXPECT_EQ(sent(MSG_TAG::War_Guide_OverCameraGuide), 0u);
}

TEST_F(GuideWarTest, WatchOverOnlyAtTheSecondStage) {
  // The accepted stage comes last, so the silence at 1 and 3 cannot be the effect of an earlier
  // confirmation.
  for (double stage : {1.0, 3.0, 2.0}) {
    player(stage);
    tutorial().watchOver();
  }
  EXPECT_EQ(wire.sent(MSG_TAG::War_Guide_OverWatch), std::vector<std::string>{"414[]"});
  EXPECT_EQ(TaskStandIn::goTo, 1);
}

// A table file that does not read counts as missing; the data kit logs it
// by the file's name and line.
TEST_F(GuideWarTest, ATableFileThatDoesNotReadIsLoggedByName) {
  // Both tables are cut off in the middle, so they exist but do not parse.
  file("config/war/warplay", "{afterPlay = {");
  file("config/war/warguide_army", "{plot = ");
  // Stage 2, because watchOver does nothing at the others and would never reach the play table.
  player(2);
  tutorial().watchOver();
  // The server is told even though the play table is broken; just the go-to is dropped.
  EXPECT_EQ(sent(MSG_TAG::War_Guide_OverWatch), 1u);
  EXPECT_EQ(TaskStandIn::goTo, 0) << "no go-to from a broken play table";
  EXPECT_TRUE(tutorial().getGuideArmyTmpl().isNil());
  const std::vector<std::string> errors = testsupport::takeErrors();
  // One error comes from the play table and two from the army table, where the tutorial adds its
  // own line to that of the data kit. Fatal, as the entries are read by index below.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(errors[0].starts_with("[data] config/war/warplay:1: ")) << errors[0];
  EXPECT_TRUE(errors[1].starts_with("[data] config/war/warguide_army:1: ")) << errors[1];
  EXPECT_EQ(errors[2], "[guide] can't read config/war/warguide_army");
}

}  // namespace
}  // namespace campaignmaptest
