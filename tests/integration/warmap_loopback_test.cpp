// The war-map models against localserver's "warmap.json": the season map
// is loaded once the season record arrives and a route is found over the
// server's cities; the war entry is answered; and in the tutorial variant
// (warGuide 0, an earlier season) the tutorial ends at once, telling the
// server once. A team that missed its city's battle is sent in; a city's
// battle is entered after its subscription, and left with the scene once
// the battle is over.

#include <gtest/gtest.h>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/guide/registration.hpp"
#include "core/callable.hpp"
#include "engine/director.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace {

// The war map's models over the economy, as the client registers them.
void registerWarModels() {
  testsupport::registerEconomyModels();
  city::registerCityModels();
  guide::registerGuideModels();
  campaignmap::registerCampaignMapModels();
}

class WarMapLoopback : public loopback::ModelLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    registerWarModels();
    standIns.service<app::Toasts>(toasts).service<app::Alerts>(alerts);
  }
  campaignmap::CampaignMapMgr& war() { return *app_->manager<campaignmap::CampaignMapMgr>(); }
  int received(localserver::LocalServer& server, int type) {
    int n = 0;
    for (const auto& m : server.received()) n += m->type() == type;
    return n;
  }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
};

TEST_F(WarMapLoopback, TheSeasonMapLoadsAfterLoginAndARouteIsFound) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
  ASSERT_EQ(war().loadedMapId(), 1);
  EXPECT_FALSE(app_->manager<guide::GuideWarMgr>()->isGuide);
  war()._updatePathBreak();
  EXPECT_EQ(war().GetMovePath(101, 1103, 1).route, (campaignmap::CampaignMapMgr::Route{1102, 1103}));
  EXPECT_EQ(war().GetMovePath(101, 1500, 1).route, (campaignmap::CampaignMapMgr::Route{1104, 1500}));
  std::string reply = "none";
  const core::Value fields[] = {core::Value(-1), core::Value(-1), core::Value(-1), core::Value(-1)};
  app::MessageDelegate::SendSimpleWaitingMsg(
      native::MSG_TAG::War_Enter, core::Args(fields, 4), true, core::Value(core::function([&](core::Args a) {
        reply = dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost()).ReadString();
      })));
  ASSERT_TRUE(loopback::pumpUntil([&] { return reply != "none"; }));
  EXPECT_EQ(reply, "");
}

TEST_F(WarMapLoopback, TheTutorialVariantEndsItOnce) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  server.setVar("tutorial", 1);
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("wartime") != nullptr; }));
  guide::GuideWarMgr& tutorial = *app_->manager<guide::GuideWarMgr>();
  EXPECT_FALSE(tutorial.isGuide);
  tutorial.enterGuideWar();
  ASSERT_TRUE(
      loopback::pumpUntil([&] { return !app::MessageDelegate::isWaiting(native::MSG_TAG::War_Guide_OverWarGuide); }));
  ASSERT_TRUE(loopback::pumpUntil([&] { return received(server, native::MSG_TAG::War_Guide_OverWarGuide) == 1; }));
  EXPECT_TRUE(toasts.shown.empty());
  bool one = false;
  for (const std::string& r : server.requestLog()) one = one || r == "War_Guide_OverWarGuide(1)";
  EXPECT_TRUE(one);
}

TEST_F(WarMapLoopback, ATeamThatMissedItsCitysBattleIsSentIn) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
  data().m_nPlayerID = core::Value(10001);  // as the login manager sets it
  (void)war();
  auto notice = loopback::message(native::MSG_TAG::War_NoticeToPlayer_CityInBattle);
  notice->WriteNumber(701);
  notice->WriteNumber(101);
  server.push(*notice);
  ASSERT_TRUE(loopback::pumpUntil([&] { return war().missedBattles().has_value(); }));
  // The end of a field battle asks again; team 701 is free.
  const core::Value none(core::Table::list({}));
  app::NotifyDispatch::DispatchNotification(core::Value(app::NOTIFY_TAG::COMBAT_END), core::Args(&none, 1));
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "您的部队所在城市青龙城正在发生战斗，是否及时加入城战，协助防守？");
  alerts.shown[0].ok();
  ASSERT_TRUE(loopback::pumpUntil(
      [&] { return !app::MessageDelegate::isWaiting(native::MSG_TAG::War_MoveIn_NoticeCityInBattle); }));
  EXPECT_EQ(loopback::requests(server, "War_MoveIn_NoticeCityInBattle"),
            std::vector<std::string>{"War_MoveIn_NoticeCityInBattle(10001, 1, 1, 701, 101)"});
  EXPECT_TRUE(war().missedBattles()->empty());
}

// The inner battle scene as a stand-in that holds the city's subscription
// while it lives, as the battle scenes do.
struct BattleSceneStandIn final : app::ViewBase {
  static inline int made = 0;
  BattleSceneStandIn(app::MyApp& app, std::string name, core::Args a) : ViewBase(app, std::move(name), a) {
    ++made;
    const double city = core::arg(a, 0).numberOr(0);
    auto war = app.manager<campaignmap::CampaignMapMgr>();
    war->WatchCityBattle(city, true);
    addHandler(engine::Node::Event::Cleanup, [war, city] { war->WatchCityBattle(city, false); });
  }
};

class WarBattleLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    registerWarModels();
    BattleSceneStandIn::made = 0;
    standIns.service<app::Toasts>(toasts).view<BattleSceneStandIn>("war.warbattle.uiwarbattle");
  }
  void SetUp() override {
    loopback::ScreenLoopback::SetUp();
    app::SceneStack::install();
    // The running scene stands for the home city, the root.
    app::SceneStack::setRootScene("city.uicity");
  }
  campaignmap::CampaignMapMgr& war() { return *app_->manager<campaignmap::CampaignMapMgr>(); }
  testsupport::RecordingToasts toasts;
};

TEST_F(WarBattleLoopback, ACitysBattleIsEnteredAfterItsSubscriptionAndLeftWithItsScene) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
  data().m_nPlayerID = core::Value(10001);  // as the login manager sets it
  war().EnterCityBattle(1102);
  EXPECT_EQ(BattleSceneStandIn::made, 0) << "no scene before the reply";
  ASSERT_TRUE(replied(native::MSG_TAG::War_CityBattleEnter));
  EXPECT_EQ(BattleSceneStandIn::made, 1) << "the pushed battle record picks the inner battle";
  EXPECT_EQ(war().watchedBattleCity(), 1102);
  EXPECT_EQ(war().watchBattleHolds(), 1) << "only the scene's hold is left";
  EXPECT_TRUE(requests(server, "War_CityBattleLeave").empty());
  // The battle over, the own city has nothing to show: above the root, back to it.
  data().DeletePlayerData("warcitybattle", 1102);
  war().EnterCityBattle(1102);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(app::SceneStack::upScene().empty());
  ASSERT_TRUE(replied(native::MSG_TAG::War_CityBattleLeave));
  EXPECT_EQ(requests(server, "War_CityBattleEnter"), std::vector<std::string>{"War_CityBattleEnter(1102)"});
  EXPECT_EQ(requests(server, "War_CityBattleLeave").size(), 1u);
  EXPECT_FALSE(war().watchedBattleCity());
}

}  // namespace
