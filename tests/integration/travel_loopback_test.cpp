// Travel on the world map against the local server on "worldmap.json":
// activating the transfer point 1060001 opens the transfer list by itself;
// the map-1 portal's jump (through its question) moves the party on the
// same map without a scene change; a jump to map 2's point asks for the
// world map anew; a refused jump puts the party back where the record
// holds it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "app/views/worldmap/scene/playernode.hpp"
#include "app/views/worldmap/travel/registration.hpp"
#include "app/views/worldmap/travel/travelhints.hpp"
#include "app/views/worldmap/travel/uitransfer.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"
#include "tests/support/worldmap_stand_ins.hpp"

namespace {

namespace tag = native::MSG_TAG;
using worldmap::UITransfer;

class TravelLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    worldmap::registerWorldMapModels();
    worldmap::registerWorldMapTravelViews();
    worldmap::registerMapScene();
    worldmap::registerBuildingTitle();
    worldmap::registerHeroNode();
    app::registerUIEmptyView();
    testsupport::GuideStandIn::reset();
    standIns.service<app::Toasts>(toasts).service<app::Alerts>(alerts).service<app::Tutorial>(
        testsupport::GuideStandIn::instance());
  }
  // Map 2 drawn as map 1 is, so that a jump there can enter the world map.
  std::vector<std::string> searchPaths() const override { return {dir_, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  void SetUp() override {
    dir_ = testsupport::tempDir();
    const std::filesystem::path to = std::filesystem::path(dir_) / "worldmap/tiledmap";
    std::filesystem::create_directories(to);
    const std::filesystem::path from = std::filesystem::path(GAME_SOURCE_DIR) / "res/worldmap/tiledmap";
    std::filesystem::copy_file(from / "1.json", to / "2.json");
    std::filesystem::copy_file(from / "1.tmx", to / "2.tmx");
    ScreenLoopback::SetUp();
  }
  bool onDesignScreen() const override { return true; }
  bool holdsDeviceClock() const override { return true; }
  void dropViews() override {
    app::SecondaryView::CloseAll();
    app::HintBase::CloseHint();
    hint_ = nullptr;
    if (map_) map_->removeFromParent();
    map_ = nullptr;
  }
  void TearDown() override {
    ScreenLoopback::TearDown();
    testsupport::GuideStandIn::reset();
  }
  void start(localserver::LocalServer& server) {
    ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("mapOpen") != nullptr; }));
    app::services().sceneViews = nullptr;
    app::installBaseServices();
    auto v = app_->createView(worldmap::MapScene::kViewName);
    map_ = core::Ref<worldmap::MapScene>(dynamic_cast<worldmap::MapScene*>(v.get()));
    scene_->addChild(v);
    frames(30);
    // The scene's own request ends its wait (and the touch lock) first.
    ASSERT_TRUE(replied(tag::Map_InCity));
    frames(5);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  worldmap::GroundLayer* ground() { return map_->m_groundLayer(); }
  app::HintBase& hint(const char* view, double id) {
    const core::Value a[] = {core::Value(id), core::Value(core::Ref<engine::Node>(ground())), core::Value()};
    hint_ = app_->createView(view, core::Args(a, 3));
    auto& h = dynamic_cast<app::HintBase&>(*hint_);
    h.ShowHint({568, 320}, app::HintBase::RIGHT);
    frames(20);
    // Touches stay locked while the map's entry zoom runs.
    EXPECT_TRUE(loopback::pumpUntil([this] {
      frames(1);
      return engine::Director::instance().eventDispatcher().isEnabled();
    }));
    return h;
  }
  void press(app::HintBase& h, const char* button) {
    engine::Node* b = app::ViewUtil::BoundNode(h, button);
    ASSERT_NE(b, nullptr) << button;
    testsupport::tapMiddle(*b);
  }
  template <class T>
  T* shown() {
    for (const auto& c : scene_->getChildren())
      if (auto* v = dynamic_cast<T*>(c.get()); v && !app::SecondaryView::isClosing(v)) return v;
    return nullptr;
  }
  worldmap::PlayerNode::Point party() { return ground()->sprPlayer()->position(); }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  core::Ref<worldmap::MapScene> map_;
  core::Ref<app::ViewBase> hint_;
  std::string dir_;
};

TEST_F(TravelLoopback, ActivationOpensTheListAndJumpsMoveTheParty) {
  localserver::LocalServer server(loopback::scenarioOptions("worldmap.json"));
  start(server);
  ASSERT_NE(ground(), nullptr);
  ASSERT_NE(ground()->sprPlayer(), nullptr);

  app::HintBase& h = hint(worldmap::HintTransfer::kViewName, 1060001);
  press(h, "btnActive");
  ASSERT_TRUE(replied(tag::Building_Occupy));
  frames(20);
  UITransfer* list = shown<UITransfer>();
  ASSERT_NE(list, nullptr) << "the list opened by itself";
  EXPECT_TRUE(list->justActivated());
  ASSERT_EQ(list->cells().size(), 2u) << "map 1's point and undiscovered map 2";
  EXPECT_FALSE(list->cells()[1].isFind);
  EXPECT_EQ(toasts.shown.front().first, "已成功激活该传送阵");
  app::SecondaryView::CloseAll();
  frames(20);

  // The map-1 portal asks first (the outpost's region is unexplored); going on jumps on map 1.
  app::HintBase& portal = hint(worldmap::HintPortal::kViewName, 1040000);
  press(portal, "btnTransfer");
  ASSERT_EQ(alerts.shown.size(), 1u);
  alerts.shown[0].press(true);
  ASSERT_TRUE(replied(tag::Building_Transfer));
  frames(5);
  EXPECT_EQ(party().x, 3000);
  EXPECT_EQ(party().y, 1200);
  EXPECT_EQ(engine::Director::instance().getRunningScene(), scene_.get()) << "no scene change on the same map";
  EXPECT_EQ(map_->getParent(), scene_.get());
  ASSERT_TRUE(map_->m_curViewPort());
  EXPECT_NEAR(map_->m_curViewPort()->x, 3000, 600) << "the camera went along";

  // A refused jump puts the party back where the record holds it.
  server.setVar("transferError", std::string("无法传送"));
  ground()->sprPlayer()->SetNodePosition({2000, 900});
  app::HintBase& again = hint(worldmap::HintPortal::kViewName, 1040000);
  press(again, "btnTransfer");
  ASSERT_EQ(alerts.shown.size(), 2u);
  alerts.shown[1].press(true);
  ASSERT_TRUE(replied(tag::Building_Transfer));
  frames(5);
  EXPECT_EQ(party().x, 3000);
  server.setVar("transferError", std::string(""));

  // Map 2's point taken, a jump there asks for the world map anew.
  const core::Value other(2060001);
  app::MessageDelegate::SendSimpleWaitingMsg(tag::Building_Occupy, core::Args(&other, 1), true, core::Value());
  ASSERT_TRUE(replied(tag::Building_Occupy));
  app::HintBase& held = hint(worldmap::HintTransfer::kViewName, 1060001);
  press(held, "btnTransfer");
  frames(20);
  list = shown<UITransfer>();
  ASSERT_NE(list, nullptr);
  list->Tap(2);
  ASSERT_TRUE(replied(tag::Building_Transfer));
  frames(5);
  // The world map entered anew: a new map scene runs.
  engine::Node* running = engine::Director::instance().getRunningScene();
  ASSERT_NE(running, nullptr);
  bool anew = false;
  for (const auto& c : running->getChildren()) {
    auto* m = dynamic_cast<worldmap::MapScene*>(c.get());
    anew = anew || (m && m != map_.get());
  }
  if (auto* m = dynamic_cast<worldmap::MapScene*>(running)) anew = anew || m != map_.get();
  EXPECT_TRUE(anew);
  EXPECT_EQ(requests(server, "Building_Transfer"),
            (std::vector<std::string>{"Building_Transfer(1040000)", "Building_Transfer(1040000)",
                                      "Building_Transfer(2060001)"}));
}

}  // namespace
