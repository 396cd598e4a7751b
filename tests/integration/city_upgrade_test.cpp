// A building upgrade played against the local server: a tap on the tavern
// glides to it and opens its upgrade window; Upgrade sends the start with
// the next level, the server pushes the running step before its reply, the
// window closes and the building shows its next image with a count-down;
// with 299 s left its bubble finishes the step for free, the server raises
// the level and the city toasts it, a picture saved at each stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/registration.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/city/registration.hpp"
#include "app/views/city/uicity.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
using native::NetWork;

class CityUpgradeRoad : public loopback::ModelLoopback {
 protected:
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  bool holdsDeviceClock() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    city::registerCityViews();
    standIns.service<app::Toasts>(toasts);
  }
  void SetUp() override {
    ModelLoopback::SetUp();
    app::installBaseServices();
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  void TearDown() override {
    engine::Director::instance().eventDispatcher().setEnabled(true);
    root_->removeAllChildren();
    root_ = nullptr;
    ModelLoopback::TearDown();
  }

  double field(double id, const char* name) {
    auto r = data().GetPlayerData("homebuilding", id);
    return r ? r->member(name).numberOr(-1) : -1;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      NetWork::instance().poll();
      engine::Director::instance().step(1.0f / 30);
    }
  }
  city::UIHallBuilding* window() {
    for (const auto& c : root_->getChildren())
      if (auto* w = dynamic_cast<city::UIHallBuilding*>(c.get()); w && !w->closing()) return w;
    return nullptr;
  }
  static bool received(localserver::LocalServer& server, const std::string& line) {
    const auto log = server.requestLog();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  static void tapAt(engine::Node& n) {
    const engine::Rect b = n.getCascadeBoundingBox();
    engine::Director::instance().eventDispatcher().tap({b.minX() + b.size.width / 2, b.minY() + b.size.height / 2});
  }
  // The city drawn, saved as name.
  void picture(engine::render::testing::PictureScreen& made, const char* name) {
    if (!made.context) return;
    EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, name), *root_)) << name;
  }

  testsupport::RecordingToasts toasts;
  core::Ref<engine::Node> root_;
};

TEST_F(CityUpgradeRoad, TapUpgradeCountDownFreeFinishAndToast) {
  auto made = engine::render::testing::makePictureScreen();
  localserver::LocalServer server(loopback::scenarioOptions());
  data();
  app_->manager<city::CityMgr>();
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("player") && data().GetPlayerDataOne("calcore"); }));
  advance(server, 600);  // the castle's step ends: one build queue free
  ASSERT_TRUE(pumpUntil([&] { return field(101, "level") == 4; }));
  toasts.shown.clear();

  auto scene = app_->createView(city::CityScene::kViewName);
  root_->addChild(scene);
  auto* city = dynamic_cast<city::CityScene*>(scene.get());
  ASSERT_TRUE(loopback::waitUntil([&] { return received(server, "Map_InCity(1)"); }));
  frames(30);
  city::UICityMainBuilding* tavern = city->buildingView(102);
  ASSERT_NE(tavern, nullptr);
  EXPECT_EQ(tavern->level(), 2);
  EXPECT_EQ(tavern->imageName(), "b102_2");

  const engine::Rect area = tavern->tapArea();
  engine::Director::instance().eventDispatcher().tap(
      {area.minX() + area.size.width / 2, area.minY() + area.size.height / 2});
  for (int i = 0; i < 300 && !window(); ++i) frames(1);
  city::UIHallBuilding* w = window();
  ASSERT_NE(w, nullptr) << "the glide ends in the upgrade window";
  EXPECT_EQ(w->state(), city::UIHallBuilding::State::Ready);
  EXPECT_FALSE(w->shortfall().has_value());
  frames(20);
  picture(made, "cityup_window.png");

  engine::Node* upgrade = app::ViewUtil::BoundNode(*w, "btUpgrade");
  ASSERT_NE(upgrade, nullptr);
  tapAt(*upgrade);
  ASSERT_TRUE(pumpUntil([&] { return field(102, "upgradeTime") > 0; }));
  EXPECT_TRUE(received(server, "Home_BuildingUpgrade(102, 0, 3)"));
  ASSERT_TRUE(pumpUntil([&] { return !app::MessageDelegate::isWaiting(native::MSG_TAG::Home_BuildingUpgrade); }));
  frames(30);
  EXPECT_EQ(window(), nullptr) << "the window closed on the empty error text";
  EXPECT_EQ(field(102, "upgradeTime"), loopback::kNow + 600 + 600);
  EXPECT_EQ(tavern->imageName(), "b102_3") << "the next level's image while it rises";
  EXPECT_TRUE(tavern->countdownShown());
  picture(made, "cityup_counting.png");

  advance(server, 301);  // 299 s left
  // The client's clock follows on its next time sync.
  const double due = field(102, "upgradeTime") - 299;
  // The sync reply may take a while on a loaded machine: wait for it, not
  // for a number of frames.
  ASSERT_TRUE(pumpUntil([&] {
    frames(1);
    return app::serverTime() >= due;
  }));
  frames(40);
  EXPECT_EQ(tavern->collectStyle(), city::CollectStyle::Style_UpgradeFree);
  tavern->collectClickFunc();
  ASSERT_TRUE(pumpUntil([&] { return field(102, "level") == 3; }));
  EXPECT_TRUE(received(server, "Home_BuildingUpgrade(102, 1, 3)"));
  ASSERT_TRUE(pumpUntil([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown.back().first, "建造完成：酒馆Lv.3");
  frames(30);
  EXPECT_FALSE(tavern->countdownShown());
  EXPECT_EQ(tavern->imageName(), "b102_3");
  picture(made, "cityup_done.png");

  // The hall list over the same city: every card made over a few frames.
  ASSERT_TRUE(app::sceneViews().open("city.uihall"));
  frames(60);
  picture(made, "cityup_hall.png");

  // The queue panel: the magic tower busy in slot 2, slot 1 free.
  app::SecondaryView::CloseAll();
  frames(30);
  const core::Value tab(1);
  ASSERT_TRUE(app::sceneViews().open("city.uicitycdgroup", core::Args(&tab, 1)));
  frames(30);
  picture(made, "cityup_queues.png");
}

}  // namespace
