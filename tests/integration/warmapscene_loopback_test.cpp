// The war-map scene against the local server: on "warmap.json" the scene
// reports its rectangle, shows the marching armies grouped by road, follows
// the timed rule that moves a march on and leaves with War_Leave; on
// "warseason.json" the season button opens the season window, whose fourth
// tab asks for the daily ranking; the war cities' markers and popup on
// "warmap.json".

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "app/views/campaignmap/uiwararmy.hpp"
#include "app/views/campaignmap/uiwarcity.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/season/registration.hpp"
#include "app/views/war/season/uiseason.hpp"
#include "app/views/war/season/uiseasondailyrank.hpp"
#include "app/views/war/uihintcitywar.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/quiet_marker.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/integration/war_screens.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using app::nodebits::bound;
using campaignmap::CampaignMap;
using campaignmap::MapScene;
namespace tag = native::MSG_TAG;

constexpr double kPlayer = 10001;

class WarMapSceneLoopback : public loopback::ScreenLoopback {
 protected:
  bool holdsDeviceClock() const override { return true; }
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    loopback::registerWarScreens();
    campaignmap::registerCampaignMapViews();
    for (const char* kind :
         {CampaignMap::kWarCity, CampaignMap::kRaidNode, CampaignMap::kPathBreak, CampaignMap::kCityFarm})
      if (!realWarCities() || std::string(kind) != CampaignMap::kWarCity) standIns.view<loopback::QuietMarker>(kind);
    testsupport::FuncOpenGuideStandIn::open = {2};
    standIns.service<app::Tutorial>(testsupport::FuncOpenGuideStandIn::instance())
        .service<app::Toasts>(toasts)
        .service<app::SceneEntry>(entry);
  }
  // True: the war cities' own marker, the other kinds quiet.
  virtual bool realWarCities() const { return false; }
  void dropViews() override {
    app::SecondaryView::CloseAll();
    app::HintBase::CloseHint();
    scene = nullptr;
  }
  void loggedIn(localserver::LocalServer& server) {
    data().m_nPlayerID = core::Value(kPlayer);
    (void)app_->manager<campaignmap::CampaignMapMgr>();
    ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
    app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
    ASSERT_TRUE(loopback::pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));
  }
  MapScene& build() {
    core::Ref<app::ViewBase> v = app_->createView(MapScene::kViewName);
    scene = core::Ref<MapScene>(dynamic_cast<MapScene*>(v.get()));
    scene_->addChild(v);
    return *scene;
  }
  void play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      native::NetWork::instance().poll();
      frame();
    }
  }
  // Logged in, the scene built and its entry sent.
  MapScene& entered(localserver::LocalServer& server) {
    loggedIn(server);
    MapScene& s = build();
    EXPECT_TRUE(loopback::pumpUntil([&] {
      frame();
      return requests(server, "War_Enter").size() == 1;
    }));
    return s;
  }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneEntry entry;
  core::Ref<MapScene> scene;
};

TEST_F(WarMapSceneLoopback, TheSceneShowsTheMarchesFollowsTheServerAndLeaves) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  MapScene& s = entered(server);
  ASSERT_EQ(requests(server, "War_Enter").size(), 1u);
  EXPECT_EQ(requests(server, "War_Enter")[0], "War_Enter(0, 200, 1420, 800)");
  // 701 marching out of the capital; the two enemy armies on 1104 to 101 a
  // second apart share one marker.
  ASSERT_EQ(s.mapView->m_warArmy.size(), 2u);
  EXPECT_EQ(s.mapView->m_warArmyMap.size(), 3u);
  EXPECT_EQ(s.mapView->m_warArmyMap.at(801), s.mapView->m_warArmyMap.at(802));
  // The bar: marching, idle, reviving and fatigued teams in the last slots.
  EXPECT_TRUE(s.haveTeamBusy);
  EXPECT_EQ(s.slotTeam(1), std::nullopt);

  // The timed rule moves 701 on to the road 1102 to 1103.
  advance(server, 21);
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return app::numberField(data().GetPlayerData("wararmy", 701), "pathKey") == 1102 * 4096 + 1103;
  }));
  frame();
  auto* marker = dynamic_cast<campaignmap::UIWarArmy*>(s.mapView->m_warArmyMap.at(701).get());
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->armyInfo()->fromCity, 1102);

  testsupport::tapMiddle(*bound(s, "btnEnterCity"));
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return requests(server, "War_Leave").size() == 1;
  }));
  EXPECT_EQ(entry.entered, (std::vector<std::string>{"city.uicity"}));
  EXPECT_EQ(app::numberField(data().GetPlayerDataOne("warplayer"), "watching"), 0);
}

// A tap on the open minimap moves the camera, and 回城 follows before the
// view report of that move is due: the server hears of no view after the
// leave.
TEST_F(WarMapSceneLoopback, LeavingWithTheMinimapOpenReportsNoViewAfterTheLeave) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  MapScene& s = entered(server);
  ASSERT_EQ(requests(server, "War_Enter").size(), 1u);
  testsupport::tapMiddle(*bound(s, "btMinimap"));
  play(0.5);
  ASSERT_TRUE(s.miniMapView);
  engine::Node* field = bound(*s.miniMapView, "lyField");
  ASSERT_TRUE(field);
  const engine::Size size = field->getContentSize();
  engine::Director::instance().eventDispatcher().tap(
      field->convertToWorldSpace({size.width * 0.8f, size.height * 0.8f}));
  play(0.15);
  testsupport::tapMiddle(*bound(s, "btnEnterCity"));
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return requests(server, "War_Leave").size() == 1;
  }));
  // Longer than the report's delay and many of the minimap's camera steps.
  play(2);
  const std::vector<std::string> log = server.requestLog();
  const auto leave = std::find(log.begin(), log.end(), "War_Leave()");
  ASSERT_NE(leave, log.end());
  std::vector<std::string> reported;
  std::copy_if(leave, log.end(), std::back_inserter(reported),
               [](const std::string& line) { return line.starts_with("War_Enter"); });
  EXPECT_EQ(reported, std::vector<std::string>{});
}

TEST_F(WarMapSceneLoopback, TheSeasonButtonOpensTheWindowWhoseFourthTabAsksTheDailyRanking) {
  localserver::LocalServer server(loopback::scenarioOptions("warseason.json"));
  loggedIn(server);
  MapScene& s = build();
  frame();
  testsupport::tapMiddle(*bound(s, "btSeason"));
  warseason::UISeason* window = nullptr;
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    window = dynamic_cast<warseason::UISeason*>(app::ViewUtil::SearchUINode(warseason::UISeason::kViewName));
    return window != nullptr;
  }));
  testsupport::tapMiddle(*bound(*window, "btTab", 4));
  frame();
  auto* daily = dynamic_cast<warseason::UISeasonDailyRank*>(window->tabView());
  ASSERT_TRUE(daily);
  ASSERT_TRUE(replied(tag::War_ReqDevoteRank));
  frame();
  ASSERT_TRUE(daily->ranking());
  EXPECT_EQ(daily->ranking()->rows.size(), 3u);
}

// The war cities shown by their own marker: a big city's popup asks for
// its public buildings, then visits the city, and the server's castellan
// push redraws the popup's castellan block.
class WarCityLoopback : public WarMapSceneLoopback {
 protected:
  bool realWarCities() const override { return true; }
};

TEST_F(WarCityLoopback, ABigCitysPopupAsksForItsBuildingsThenVisitsAndRedrawsOnThePush) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  loggedIn(server);
  build();

  // The capital's marker is the real war-city marker, below its durable.
  CampaignMap& map = *scene->mapView;
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return map.m_tUsedCity.count("campaignmap.uiwarcity_101") > 0;
  }));
  auto* capital = dynamic_cast<campaignmap::UIWarCity*>(map.m_tUsedCity.at("campaignmap.uiwarcity_101").get());
  ASSERT_TRUE(capital);
  EXPECT_TRUE(bound(*capital, "nddur")->isVisible());

  // The camera goes to 201; the player taps its marker once it shows.
  map.MoveCameraToCity(201, false, false);
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return map.m_tUsedCity.count("campaignmap.uiwarcity_201") > 0;
  }));
  frame();
  app::ViewBase& marker = *map.m_tUsedCity.at("campaignmap.uiwarcity_201");
  testsupport::tapMiddle(*bound(marker, "lyIcon"));
  auto* popup = dynamic_cast<war::UIHintCityWar*>(app::ViewUtil::SearchUINode(war::UIHintCityWar::kViewName));
  ASSERT_TRUE(popup);
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return requests(server, "War_VisitCity").size() == 1;
  }));
  EXPECT_EQ(requests(server, "War_ReqPublicBuild"), (std::vector<std::string>{"War_ReqPublicBuild(201)"}));
  EXPECT_EQ(requests(server, "War_VisitCity"), (std::vector<std::string>{"War_VisitCity(201)"}));
  std::vector<std::string> order;
  for (const std::string& line : server.requestLog())
    if (line.rfind("War_ReqPublicBuild", 0) == 0 || line.rfind("War_VisitCity", 0) == 0) order.push_back(line);
  EXPECT_EQ(order, (std::vector<std::string>{"War_ReqPublicBuild(201)", "War_VisitCity(201)"}));
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return popup->powerAmt.has_value();
  }));
  EXPECT_EQ(*popup->powerAmt, 2);
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    auto* name = dynamic_cast<engine::ui::Text*>(bound(*popup, "lbCastellanName"));
    return name && name->getString() == "对手";
  }));
  EXPECT_TRUE(bound(*popup, "lbCastellanTime")->isVisible());
  EXPECT_FALSE(bound(*popup, "lbCastellanTimeEmpty")->isVisible());
}

}  // namespace
