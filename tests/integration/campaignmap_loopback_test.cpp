// The war-map view against localserver's "warmap.json": the visible
// rectangle goes out while the camera moves and not at rest, the last one
// final; the sample roadblock attack ends by the server's timed rule, its
// success is told, the opening plays and the server hears of it; the
// player's raids out and in are drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "tests/integration/quiet_marker.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"

namespace {

using campaignmap::CampaignMap;

class CampaignMapLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    campaignmap::registerCampaignMapViews();
    for (const char* kind :
         {CampaignMap::kWarCity, CampaignMap::kRaidNode, CampaignMap::kPathBreak, CampaignMap::kCityFarm})
      standIns.view<loopback::QuietMarker>(kind);
    standIns.service<app::Toasts>(toasts).service<app::Alerts>(alerts);
  }
  bool onDesignScreen() const override { return true; }
  void dropViews() override {
    view_ = nullptr;
    host_ = nullptr;
  }
  CampaignMap& open() {
    host_ = engine::Node::create();
    host_->setName(CampaignMap::kSceneName);
    scene_->addChild(host_);
    const core::Value args[] = {core::Value(), core::Value(), core::Value(core::Table::make())};
    core::Ref<app::ViewBase> v = app_->createView(CampaignMap::kViewName, core::Args(args, 3));
    host_->addChild(v);
    view_ = core::Ref<CampaignMap>(dynamic_cast<CampaignMap*>(v.get()));
    return *view_;
  }
  // Frames of the director for that long, the network pumped.
  void play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      native::NetWork::instance().poll();
      frame();
    }
  }
  std::vector<std::string> enters(localserver::LocalServer& server) {
    std::vector<std::string> out;
    for (const std::string& r : requests(server, "War_Enter"))
      if (r != "War_Enter(-1, -1, -1, -1)") out.push_back(r);
    return out;
  }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  core::Ref<engine::Node> host_;
  core::Ref<CampaignMap> view_;
};

TEST_F(CampaignMapLoopback, TheRectangleGoesOutWhileMovingTheOpeningPlaysAndRaidsAreDrawn) {
  localserver::LocalServer server(loopback::scenarioOptions("warmap.json"));
  // As the login manager keeps it from the login reply, and as the main HUD
  // makes the war-map manager before the records arrive.
  data().m_nPlayerID = core::Value(10001);
  (void)app_->manager<campaignmap::CampaignMapMgr>();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataAmount("warcity") == 14; }));
  CampaignMap& v = open();
  EXPECT_EQ(v.m_tLine.size(), 2u) << "a raid out and one in";
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return enters(server).size() == 1;
  }));
  // The capital 101 at (600, 600), at 0.8 and clamped.
  EXPECT_EQ(enters(server)[0], "War_Enter(0, 200, 1420, 800)");
  play(1);
  EXPECT_EQ(enters(server).size(), 1u) << "none at rest";

  v.MoveCamera(3000, 3000, true);
  play(6);
  const CampaignMap::Rect r = v.ViewPortToRect(*v.mapView->m_curViewPort);
  auto n = [](double x) { return core::formatNumber(x); };
  const std::string last = "War_Enter(" + n(r.x) + ", " + n(r.y) + ", " + n(r.width) + ", " + n(r.height) + ")";
  ASSERT_TRUE(loopback::waitUntil([&] { return enters(server).back() == last; })) << enters(server).back();
  const std::size_t sentMoving = enters(server).size();
  EXPECT_GE(sentMoving, 4u) << "about every 0.3 s while it moves";
  play(1);
  EXPECT_EQ(enters(server).size(), sentMoving) << "the last one was final";

  // The roadblock attack ends on the server: a broken roadblock, told as a
  // success, whose opening then plays.
  advance(server, 61);

  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return !toasts.shown.empty();
  }));
  EXPECT_EQ(toasts.shown[0].first, "攻击黑暗要塞成功");
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return !requests(server, "War_PathBreakOpenAnima").empty();
  }));
  EXPECT_EQ(requests(server, "War_PathBreakOpenAnima"), (std::vector<std::string>{"War_PathBreakOpenAnima(81)"}));
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return v._openingPathBreak.isNil() && !app::BaseUtil::isTouchLocked();
  }));
  ASSERT_TRUE(loopback::pumpUntil([&] {
    native::NetWork::instance().poll();
    const auto row = data().GetPlayerData("warpathbreak", 81);
    return row && row->member("newOpen").numberOr(-1) == 0;
  }));
  EXPECT_TRUE(app_->manager<campaignmap::CampaignMapMgr>()->_pathBreakOpeningFront().isNil());
}

}  // namespace
