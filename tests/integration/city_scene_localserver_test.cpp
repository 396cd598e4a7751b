// The city scene against the local server: entering tells the server the
// player is in the city, and a mine's collect bubble gathers its
// production, the push arriving before the reply's gains.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/actpoint/registration.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/city/registration.hpp"
#include "app/views/city/uicity.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
using native::NetWork;

constexpr std::int64_t kNow = 1773144000;

// Fixture for one login against a local server in the same process. SetUp clears the shared
// singletons, registers the models and views, and creates the app. The test then logs in through
// logIn, which waits on connected_ and on the first records. TearDown undoes this in roughly the
// reverse order, because the network, the director and the message delegate outlive each test.
class CitySceneLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, std::string(GAME_SOURCE_DIR) + "/res"});
    NetWork::instance().reset();
    app::MessageDelegate::resetAll();
    app::SyncTimer::resetState();
    app::SyncTimer::Install();
    app::SyncTimer::Init();
    app::MessageDelegate::AddDefaultHandler();
    // Managers and views are looked up by key later, through getManagerAs and createView, so they
    // are registered before the app is created.
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyModels();
    cost::registerCostModels();
    actpoint::registerActPointModels();
    city::registerCityModels();
    city::registerCityViews();
    standIns_.service<app::Toasts>(toasts).service<app::SceneViews>(views);
    app_ = app::MyApp::create();
    // The handler captures this while the network is a singleton that outlives the fixture, hence
    // the reset in TearDown.
    NetWork::instance().RegService(native::MSG_TAG::MsgTpSessionConnect,
                                   [this](const core::Ref<native::QelNetMsg>&) { connected_ = true; });
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  void TearDown() override {
    // The director is shared by the whole process, so a dispatcher left disabled would swallow the
    // touches of later tests.
    engine::Director::instance().eventDispatcher().setEnabled(true);
    root_ = nullptr;
    NetWork::instance().reset();
    app::MessageDelegate::resetAll();
    app::SyncTimer::resetState();
    app_ = nullptr;
    // A plain global, cleared once app_ has let go of its reference so that it cannot be read as a
    // live app.
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    testsupport::resetAppSingletons();
  }
  playerdata::PlayerDataMgr& data() {
    return *app_->getManagerAs<playerdata::PlayerDataMgr>(playerdata::PlayerDataMgr::kKey);
  }
  bool logIn(localserver::LocalServer& server) {
    // The result is dropped on purpose: the call gets the player data manager before the login
    // begins to bring records.
    data();
    return loopback::logIn(server, kNow, connected_,
                           [&] { return data().GetPlayerDataOne("player") && data().GetPlayerDataOne("calcore"); });
  }
  bool received(localserver::LocalServer& server, const std::string& line) {
    const auto log = server.requestLog();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  double coin() {
    return app_->getManagerAs<currency::CurrencyManager>(currency::CurrencyManager::kKey)->GetCurrency(2);
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> root_;

 private:
  // Declared after the recorders it is given, so it is destroyed before them.
  testsupport::StandIns standIns_;
  bool connected_ = false;
};

TEST_F(CitySceneLoopback, EnteringTellsTheServerAndAMineCollects) {
  localserver::LocalServer server(loopback::scenarioOptions());
  ASSERT_TRUE(logIn(server));
  auto bar = app_->createView(city::UICityMainUiCurrency::kViewName);
  auto scene = app_->createView(city::CityScene::kViewName);
  root_->addChild(scene);
  auto* city = dynamic_cast<city::CityScene*>(scene.get());
  // The log is the server's own, so this proves the request arrived; the next wait proves that its
  // answer reached the client's records.
  ASSERT_TRUE(loopback::waitUntil([&] { return received(server, "Map_InCity(1)"); }));
  // A missing record or field counts as not there yet, so the wait goes on.
  ASSERT_TRUE(pumpUntil([&] {
    auto m = data().GetPlayerDataOne("map");
    return m && m->member("inCity").numberOr(0) == 1;
  }));

  auto* workshop = city->buildingView(201);
  ASSERT_NE(workshop, nullptr);
  EXPECT_EQ(workshop->collectStyle(), city::CollectStyle::Style_CollectCurrency);
  // Read before the click, so the 120 is measured against whatever the login gave.
  const double before = coin();
  workshop->collectClickFunc();
  ASSERT_TRUE(pumpUntil([&] { return coin() == before + 120; }));
  // The coins may already have risen through the push, so the reply is awaited separately before
  // the gains are looked at.
  ASSERT_TRUE(pumpUntil([&] { return !app::MessageDelegate::isWaiting(native::MSG_TAG::Home_CollectAll); }));
  (void)testsupport::takeErrors();  // no reward popup in this build
  auto* shown = dynamic_cast<city::UICityMainUiCurrency*>(bar.get());
  EXPECT_FALSE(shown->display().slot(2)->lock.has_value()) << "no popup opened: the coin figure is free";
  // Called by hand so that the bubble is worked out again from the emptied store.
  workshop->onUpdate();
  EXPECT_EQ(workshop->collectStyle(), city::CollectStyle::Style_None) << "the push emptied the store first";
}

}  // namespace
