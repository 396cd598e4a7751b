// The war-map models against localserver's "warmap.json": the season map
// is loaded once the season record arrives and a route is found over the
// server's cities; the war entry is answered; and in the tutorial variant
// (warGuide 0, an earlier season) the tutorial ends at once, telling the
// server once.

#include <gtest/gtest.h>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/guide/registration.hpp"
#include "core/callable.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace {

class WarMapLoopback : public loopback::ModelLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    standIns.service<app::Toasts>(toasts);
  }
  campaignmap::CampaignMapMgr& war() { return *app_->manager<campaignmap::CampaignMapMgr>(); }
  int received(localserver::LocalServer& server, int type) {
    int n = 0;
    for (const auto& m : server.received()) n += m->type() == type;
    return n;
  }
  testsupport::RecordingToasts toasts;
};

TEST_F(WarMapLoopback, TheSeasonMapLoadsAfterLoginAndARouteIsFound) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
  ASSERT_EQ(war().currentMapId, 1);
  EXPECT_FALSE(app_->manager<guide::GuideWarMgr>()->isGuide);
  war()._updatePathBreak();
  EXPECT_EQ(war().GetMovePath(101, 103, 1).route, (campaignmap::CampaignMapMgr::Route{102, 103}));
  EXPECT_EQ(war().GetMovePath(101, 500, 1).route, (campaignmap::CampaignMapMgr::Route{104, 500}));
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

}  // namespace
