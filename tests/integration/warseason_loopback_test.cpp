// The season gates and the season window against the local server: a
// player without a country chooses one through the war gate and sees the
// new season's notice; a waiting player's popup polls the waiting count;
// the season targets ask for the devote ranking once per 300 s; the task,
// treasure and limited-hero pages take, open, wish and rank.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/views/activity/uiactivityorange.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/liveness/registration.hpp"
#include "app/views/liveness/uiactivityorange.hpp"
#include "app/views/tavern/uitavernrarehero.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/season/registration.hpp"
#include "app/views/war/season/uiseason.hpp"
#include "app/views/war/season/uiseasondailyrank.hpp"
#include "app/views/war/season/uiseasontarget.hpp"
#include "app/views/war/season/uiseasontask.hpp"
#include "app/views/war/season/uiwartreasure.hpp"
#include "app/views/war/uiwarseasonnotice.hpp"
#include "app/views/war/uiwarselectcountry.hpp"
#include "app/views/worldmap/ui/wargate.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/integration/war_screens.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using app::nodebits::bound;
using loopback::pumpUntil;
namespace tag = native::MSG_TAG;

// The id goes into m_nPlayerID at login and comes back as text in the expected requests, such as
// War_SelectCountry(10001, 2) and War_WarTreasure_Refresh(10001). A change here has to be made in
// those strings too.
constexpr double kPlayer = 10001;

// Each test starts its own server, sets the scenario's variables and then calls loggedIn, so the
// login is already answered with them. The gates and windows get scene_ as their parent, and
// popups are looked up among its children. Time-limited behaviour is driven by wait, not by real
// seconds passing.
class WarSeasonLoopback : public loopback::ScreenLoopback {
 protected:
  bool holdsDeviceClock() const override { return true; }
  // The open list is static and would carry over from an earlier test, so it is assigned anew
  // here. The recording toasts let a test read the text a refused request puts on screen.
  void registerModules(testsupport::StandIns& standIns) override {
    loopback::registerWarScreens();
    testsupport::FuncOpenGuideStandIn::open = {2};
    standIns.service<app::Tutorial>(testsupport::FuncOpenGuideStandIn::instance()).service<app::Toasts>(toasts);
  }
  void dropViews() override { app::SecondaryView::CloseAll(); }
  // Three steps in order: the login lasts until the dsplayerinfo record is there, the player id is
  // set, and the clock is synchronised. It returns void because gtest's ASSERT macros leave the
  // enclosing function with a plain return.
  void loggedIn(localserver::LocalServer& server) {
    ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("dsplayerinfo") != nullptr; }));
    data().m_nPlayerID = core::Value(kPlayer);
    app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
    // Polls and time limits are measured in the tests, so no view is built until the server's base
    // time has arrived.
    ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));
  }
  // Looks at the direct children of the scene and returns the first of type T, or null. A view
  // nested deeper is not found.
  template <class T>
  T* onScene() const {
    for (const auto& child : scene_->getChildren())
      if (auto* v = dynamic_cast<T*>(child.get())) return v;
    return nullptr;
  }
  // Draws a frame on every round, since a popup may need one to appear, and searches again. The
  // result of pumpUntil is dropped: when the time runs out the pointer is still null, which is why
  // callers assert on it.
  template <class T>
  T* await() {
    T* found = nullptr;
    pumpUntil([&] {
      frame();
      found = onScene<T>();
      return found != nullptr;
    });
    return found;
  }
  // Frames of half a second with the clocks moved on, the network pumped.
  void wait(localserver::LocalServer& server, int halves) {
    for (int i = 0; i < halves; ++i) {
      // Two steps of half a second make one second, so the server's clock moves on at every odd i.
      // With 11 halves that is i = 1, 3, 5, 7, 9: five seconds on the server against 5.5 s of
      // engine steps. With 720 halves both move 360 s.
      if (i % 2) advance(server, 1);
      // A late clock sync would slow the client's clock under load.
      EXPECT_TRUE(loopback::settle(server));
      engine::Director::instance().step(0.5f);
    }
  }

  testsupport::RecordingToasts toasts;
};

// No startCountry is set here, so the gate finds a player without a country and opens the choice.
// The tap on btSelect leads to the season notice, and closing that brings control back to the
// gate, which then runs the callback.
TEST_F(WarSeasonLoopback, AChoiceThroughTheGateEndsInTheNewSeasonNotice) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("warseason/scenario.json"));
  loggedIn(server);
  // Counts how often the gate lets the player through. It must stay a counter, as the check for
  // exactly 1 would also catch a second call.
  int entered = 0;
  worldmap::wargate::CheckHaveCountry(
      *app_, [&] { ++entered; }, scene_.get());
  auto* choice = await<war::UIWarSelectCountry>();
  ASSERT_TRUE(choice);
  ASSERT_TRUE(replied(tag::War_SelectCountryInfo));
  EXPECT_EQ(choice->chosen(), 2) << "the least chosen country";
  testsupport::tapMiddle(*bound(*choice, "btSelect"));
  auto* notice = await<war::UIWarNextSeason>();
  ASSERT_TRUE(notice);
  EXPECT_EQ(requests(server, "War_SelectCountry"), std::vector<std::string>{"War_SelectCountry(10001, 2)"});
  EXPECT_EQ(choice->closeCalls(), 1) << "the push and the reply close it once";
  testsupport::tapMiddle(*bound(*notice, "btClose"));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return entered == 1;
  })) << "the gate runs again and lets through";
  EXPECT_EQ(app::numberField(data().GetPlayerDataOne("dsplayerinfo"), "countryId"), 2);
}

// The first request has to come from building the popup, because no time is moved on before its
// reply is awaited. The second has to come from the timer.
TEST_F(WarSeasonLoopback, TheWaitPollsAtOnceAndEveryFiveSeconds) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("warseason/scenario.json"));
  server.setVar("startWarCount", 1);
  server.setVar("warWait", 0);
  loggedIn(server);
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene_)), core::Value()};
  core::Ref<app::ViewBase> view = app_->createView(war::UIWarWaitSeason::kViewName, core::Args(args, 2));
  auto* popup = dynamic_cast<war::UIWarWaitSeason*>(view.get());
  ASSERT_TRUE(popup);
  ASSERT_TRUE(replied(tag::War_WaitPlayerAmount));
  EXPECT_TRUE(popup->allocating());
  EXPECT_EQ(popup->activeCount(), 12);
  EXPECT_EQ(requests(server, "War_WaitPlayerAmount").size(), 1u);
  // 5.5 s of steps lie past the first interval of five seconds and well short of the second at
  // ten, so exactly one more poll is expected.
  wait(server, 11);
  EXPECT_TRUE(pumpUntil([&] { return requests(server, "War_WaitPlayerAmount").size() == 2; })) << "again past 5 s";
}

// Covers both sides of the 300 s limit with the same trigger, a change notice for warjoiner, so
// that elapsed time is the only difference between the refresh that stays silent and the one that
// asks again.
TEST_F(WarSeasonLoopback, TheTotalRankingIsAskedOncePer300Seconds) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("warseason/scenario.json"));
  server.setVar("startCountry", 2);
  server.setVar("startWarCount", 1);
  loggedIn(server);
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene_))};
  // With the scene as sole argument and no tab number, the window opens on the targets page.
  core::Ref<app::ViewBase> view = app_->createView(warseason::UISeason::kViewName, core::Args(args, 1));
  auto* window = dynamic_cast<warseason::UISeason*>(view.get());
  ASSERT_TRUE(window);
  auto* page = dynamic_cast<warseason::UISeasonTarget*>(window->tabView());
  ASSERT_TRUE(page);
  ASSERT_TRUE(replied(tag::War_ReqTotalDevoteRank));
  ASSERT_TRUE(page->devote());
  EXPECT_EQ(page->devote()->rows.size(), 4u) << "three ranked, then the own row";
  // Announces a change without altering any record. The page refreshes, but its ranking is still
  // fresh, so the count of requests has to stay at 1.
  app::ViewUtil::DispatchPlayerDataChange("warjoiner");
  frame();
  EXPECT_EQ(requests(server, "War_ReqTotalDevoteRank").size(), 1u) << "within 300 s";
  // 720 halves are 360 s, a clear margin over the 300 s limit.
  wait(server, 720);
  app::ViewUtil::DispatchPlayerDataChange("warjoiner");
  EXPECT_TRUE(pumpUntil([&] {
    frame();
    return requests(server, "War_ReqTotalDevoteRank").size() == 2;
  })) << "after 300 s";
  // The second answer is awaited before the tab changes, so that no total ranking is still on its
  // way when the daily one is asked for.
  ASSERT_TRUE(replied(tag::War_ReqTotalDevoteRank));

  window->selectTab(4);
  auto* daily = dynamic_cast<warseason::UISeasonDailyRank*>(window->tabView());
  ASSERT_TRUE(daily);
  ASSERT_TRUE(replied(tag::War_ReqDevoteRank));
  frame();
  ASSERT_TRUE(daily->ranking());
  EXPECT_EQ(daily->ranking()->rows.size(), 3u);
  EXPECT_EQ(daily->ranking()->rows[0].heroes.size(), 1u);
}

}  // namespace

namespace {

// Uses the warseason.json scenario rather than the fixture one of the other tests here, and sends
// the requests directly without building a view. It checks the server's script: both requests get
// their reply, and the country records come to three rows.
TEST_F(WarSeasonLoopback, TheWarMapScenarioAnswersTheSeasonRequests) {
  localserver::LocalServer server(loopback::scenarioOptions("warseason.json"));
  loggedIn(server);
  app::MessageDelegate::SendSimpleWaitingMsg(tag::War_ReqTotalDevoteRank, {}, true);
  ASSERT_TRUE(replied(tag::War_ReqTotalDevoteRank));
  app::MessageDelegate::SendSimpleWaitingMsg(tag::War_SelectCountryInfo, {}, true);
  ASSERT_TRUE(replied(tag::War_SelectCountryInfo));
  EXPECT_EQ(data().GetPlayerDataAll("camCountryInfo")->size(), 3u);
}

}  // namespace

// The season window's task, treasure and limited-hero pages against the
// local server: a task taken and re-sorted by the pushed record, boxes
// opened with the popup after the reply, a wish and a refresh, the
// limited-hero ranking on entering and the leave on switching tabs.

namespace {

// Adds the views the task, treasure and limited-hero pages need, and a recorder for the popups
// they open, so tests can check a popup by name and count.
class SeasonPagesLoopback : public WarSeasonLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    WarSeasonLoopback::registerModules(standIns);
    liveness::registerLivenessViews();
    activity::registerActivityOrangeCells();
    tavern::registerUITavernRareHero();
    standIns.service<app::SceneViews>(views);
  }
  // Opens the season window directly on the given tab and draws one frame. The local reference
  // ends with this function, so the returned window relies on its parent scene to keep it alive.
  warseason::UISeason& window(double tab) {
    const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene_)), core::Value(tab)};
    core::Ref<app::ViewBase> view = app_->createView(warseason::UISeason::kViewName, core::Args(args, 2));
    frame();
    return *dynamic_cast<warseason::UISeason*>(view.get());
  }
  // The template ids in the order the page lists its tasks, so that sorting can be compared as a
  // plain list.
  static std::vector<double> order(const warseason::UISeasonTask& p) {
    std::vector<double> out;
    for (const auto& t : p.tasks()) out.push_back(app::numberField(t.tmpl, "id"));
    return out;
  }
  // Counts over the whole test, not since the last call, and waits for an exact match: a popup
  // opened once too often makes it fail as well.
  bool opened(const std::string& name, std::size_t count) {
    return pumpUntil([&] {
      frame();
      std::size_t n = 0;
      for (const auto& o : views.opened) n += o.name == name;
      return n == count;
    });
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  testsupport::RecordingSceneViews views;
};

TEST_F(SeasonPagesLoopback, ATakenTaskIsPushedBackAndSortsLast) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("warseason/scenario.json"));
  server.setVar("startCountry", 1);
  server.setVar("startWarCount", 1);
  loggedIn(server);
  warseason::UISeason& w = window(2);
  auto* page = dynamic_cast<warseason::UISeasonTask*>(w.tabView());
  ASSERT_TRUE(page);
  EXPECT_EQ(order(*page), (std::vector<double>{2, 1, 3})) << "the takeable task first";
  EXPECT_TRUE(warseason::UISeasonTask::IsHaveDot());
  // The argument is a position in the sorted list, not a task id. Position 0 of {2, 1, 3} is task
  // 2, hence War_WarTaskTakeReward(2) in the log.
  page->take(0);
  ASSERT_TRUE(replied(tag::War_WarTaskTakeReward));
  EXPECT_EQ(requests(server, "War_WarTaskTakeReward"), std::vector<std::string>{"War_WarTaskTakeReward(2)"});
  ASSERT_TRUE(opened("bag.uibagget", 1));
  // The new order comes from the pushed record and not from the reply, so it needs a wait of its
  // own. Task 2 moves behind the others and {2, 1, 3} becomes {1, 3, 2}.
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return order(*page) == std::vector<double>{1, 3, 2};
  })) << "the pushed record moves it last";
  EXPECT_FALSE(warseason::UISeasonTask::IsHaveDot());
}

// The small box is tried twice, first refused and then granted, to show that the popup depends on
// the reply. The treasure house is then built on its own for the refresh and the wish.
TEST_F(SeasonPagesLoopback, BoxesOpenAfterTheReplyAndTheWishAndRefreshReachTheServer) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("warseason/scenario.json"));
  server.setVar("startCountry", 1);
  server.setVar("startWarCount", 1);
  loggedIn(server);
  EXPECT_TRUE(warseason::UIWarTreasure::IsHaveDot());
  warseason::UISeason& w = window(6);
  auto* page = dynamic_cast<warseason::UIWarTreasure*>(w.tabView());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->position(), 3);
  // Set after the login, as it concerns just the next opening. The server returns this text as the
  // refusal, and the same text must turn up in the last toast.
  server.setVar("boxError", "宝箱已被领取");
  page->takeSmall();
  ASSERT_TRUE(replied(tag::War_WarTreasure_GetTreasure));
  EXPECT_TRUE(views.opened.empty()) << "a refused opening opens nothing";
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "宝箱已被领取");
  server.setVar("boxError", "");
  page->takeSmall();
  ASSERT_TRUE(replied(tag::War_WarTreasure_GetTreasure));
  ASSERT_TRUE(opened("activity.uiactivityget", 1));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return app::numberField(data().GetPlayerDataOne("wartreasure"), "smallIsGet") == 1;
  }));
  EXPECT_FALSE(warseason::UIWarTreasure::IsHaveDot());

  const core::Value parent{core::Ref<core::HostObject>(scene_)};
  core::Ref<app::ViewBase> v = app_->createView(warseason::UIWarTreasureHouse::kViewName, core::Args(&parent, 1));
  auto* house = dynamic_cast<warseason::UIWarTreasureHouse*>(v.get());
  ASSERT_TRUE(house);
  // The refresh has to be finished before the pool is tapped, so the test waits until the first
  // Treasure row carries the new drop value.
  house->refresh();
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return app::numberField(data().GetPlayerData("Treasure", 1), "dropValue") == 1100;
  })) << "the refreshed pool is pushed";
  EXPECT_EQ(requests(server, "War_WarTreasure_Refresh"), std::vector<std::string>{"War_WarTreasure_Refresh(10001)"});
  // Tapped out of order on purpose: 5, 1, 3, 2 must go out sorted as 1, 2, 3, 5, behind a leading
  // 4 that matches the number of entries tapped.
  for (int i : {5, 1, 3, 2}) house->tapPool(i);
  house->wish();
  ASSERT_TRUE(replied(tag::War_WarTreasure_Wish));
  EXPECT_EQ(requests(server, "War_WarTreasure_Wish"), std::vector<std::string>{"War_WarTreasure_Wish(4, 1, 2, 3, 5)"});
  EXPECT_TRUE(pumpUntil([&] {
    frame();
    return app::numberField(data().GetPlayerDataOne("wartreasure"), "hasWish") == 1;
  }));
}

// The page tells the server when it is entered and when it is left. Its ranking list, red dot and
// open page are static, so they can be asked for without a window, and the open page has to be
// cleared on leaving.
TEST_F(SeasonPagesLoopback, TheRankingFollowsTheEnterAndSwitchingTabsLeaves) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("warseason/scenario.json"));
  server.setVar("startCountry", 1);
  server.setVar("startWarCount", 1);
  loggedIn(server);
  EXPECT_TRUE(liveness::UIActivityOrange::isShowing());
  EXPECT_TRUE(liveness::UIActivityOrange::IsHaveDot()) << "25 of 20 for the first hero";
  warseason::UISeason& w = window(8);
  auto* page = dynamic_cast<liveness::UIActivityOrange*>(w.tabView());
  ASSERT_TRUE(page);
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return liveness::UIActivityOrange::rankDataList().size() == 2;
  }));
  EXPECT_EQ(SeasonPagesLoopback::text(bound(*page, "lbRank")), "2");
  EXPECT_EQ(SeasonPagesLoopback::text(bound(*page, "lbScore")), "250");
  // After the claim the pushed bitreward reads 1, and with that reward taken the dot has to go
  // out.
  page->claim(1);
  ASSERT_TRUE(replied(tag::War_WarActivity_GetHeroReward));
  EXPECT_TRUE(pumpUntil([&] {
    frame();
    return app::numberField(data().GetPlayerDataOne("limitedplayer"), "bitreward") == 1;
  }));
  EXPECT_FALSE(liveness::UIActivityOrange::IsHaveDot());
  w.selectTab(2);
  // Compares the whole list of requests, so a repeated enter or leave fails too: 1 was sent on
  // entering the tab and 0 on switching away.
  EXPECT_TRUE(pumpUntil([&] {
    frame();
    return requests(server, "War_WarActivity_LimitHeroReq") ==
           std::vector<std::string>{"War_WarActivity_LimitHeroReq(1)", "War_WarActivity_LimitHeroReq(0)"};
  }));
  EXPECT_FALSE(liveness::UIActivityOrange::openPage());
}

TEST_F(SeasonPagesLoopback, PicturesOfTabsTwoSixAndEight) {
  // The picture screen comes first, so that a machine without a GL context skips the test before
  // any server or login is started.
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  localserver::LocalServer server(loopback::fixtureScenarioOptions("warseason/scenario.json"));
  server.setVar("startCountry", 1);
  server.setVar("startWarCount", 1);
  loggedIn(server);
  warseason::UISeason& w = window(2);
  // Twenty frames give the page time to finish building and laying itself out before the picture
  // is taken.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "season_tab2.png"), w));
  w.selectTab(6);
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "season_tab6.png"), w));
  w.selectTab(8);
  // The ranking arrives by network after the tab opens. Without this wait the picture could be
  // taken with its rows still missing.
  pumpUntil([&] {
    frame();
    return liveness::UIActivityOrange::rankDataList().size() == 2;
  });
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "season_tab8.png"), w));
}

}  // namespace
