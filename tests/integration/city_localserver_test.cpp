// The city against the local server. The model: the login pushes the
// sample "homebuilding" rows (ahead of "player") without a toast, the
// hall's running step ends on the server clock and its push raises the hall
// from 3 to 4 with one toast, and the same rows pushed again show nothing.
// The scene: entering tells the server the player is in the city, and a
// mine's collect bubble gathers its production, the push arriving before
// the reply's gains.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/city/registration.hpp"
#include "app/views/city/uicity.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using city::CityMgr;
using loopback::pumpUntil;

// Drives the city first as a bare model and then as a scene, both fed by rows the local server
// pushes. The base fixture reads the hall, row 101, straight from the player data to know when a
// push has landed, and then asks CityMgr and the recorded toasts what the model made of it. The
// scene fixture adds the views and a running scene on top. Server time is moved by hand, so a
// building step ends without a real wait, and CityMgr has to exist before the login for its first
// levels to count as the baseline.
class CityLoopback : public loopback::ModelLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    standIns.service<app::Toasts>(toasts);
  }

  CityMgr& city() { return *app_->manager<CityMgr>(); }
  // Gives -1 while the row is missing or the field is no number, so a wait such as level == 3 just
  // stays false until the data is in.
  double hallField(const char* name) {
    auto r = data().GetPlayerData("homebuilding", 101);
    return r ? r->member(name).numberOr(-1) : -1;
  }

  // Hides the base's two-argument logIn, hence the qualified call. Both conditions are needed: the
  // hall's row arrives before the player's, so the hall alone would end the wait too early.
  bool logIn(localserver::LocalServer& server) {
    return ModelLoopback::logIn(server, [&] { return data().GetPlayerDataOne("player") && hallField("level") == 3; });
  }

  // The hall's record as the server would push it.
  core::Ref<native::QelNetMsg> hallPush(double level, double refreshTime) {
    const auto& st = *data().m_tDataStruct.at("homebuilding");
    // The values stand in the table's column order and are not matched by name: the second is read
    // back as level, the fourth as refreshTime. A change to the homebuilding columns has to be
    // followed here.
    native::playerdata::SyncTable t{"homebuilding",
                                    static_cast<double>(st.structtag),
                                    {{101,
                                      {core::Value(101), core::Value(level), core::Value(0), core::Value(refreshTime),
                                       core::Value(0), core::Value("")}}},
                                    {}};
    return native::playerdata::encodeSyncData({t}, {});
  }

  testsupport::RecordingToasts toasts;
};

TEST_F(CityLoopback, AFinishedHallToastsOnce) {
  localserver::LocalServer server(loopback::scenarioOptions());
  city();  // made at start-up, before any data
  ASSERT_TRUE(logIn(server));
  EXPECT_TRUE(toasts.shown.empty()) << "the login's levels are the baseline";
  EXPECT_EQ(city().GetBuildingLevel(101), 3);
  EXPECT_EQ(city().GetWorkingAmount(), 2) << "the hall and the magic tower are rising";
  EXPECT_EQ(city().GetBuildingLevel(108), 1) << "the storage is open by default";
  EXPECT_EQ(city().GetBuildingLevel(202), 0) << "a site not built yet";

  server.advanceClock(600);  // the hall's step ends on the server
  // The wait is on the raw row; the toast count right after it relies on the model having handled
  // the same push by then.
  ASSERT_TRUE(pumpUntil([&] { return hallField("level") == 4; }));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "建造完成：城堡Lv.4");
  EXPECT_TRUE(toasts.shown[0].second);
  // Two were rising and the hall is done, so 2 - 1 leaves the magic tower, whose step outlasts the
  // 600 added to the clock.
  EXPECT_EQ(city().GetWorkingAmount(), 1);

  // The level stays 4, so it cannot show that the push has arrived. The 77 is a marker in another
  // field for the wait below; without it the toast count could be checked too early.
  server.push(*hallPush(4, 77));
  ASSERT_TRUE(pumpUntil([&] { return hallField("refreshTime") == 77; }));
  EXPECT_EQ(toasts.shown.size(), 1u) << "the same level again";
}

class CitySceneLoopback : public CityLoopback {
 protected:
  // The second path is joined to "/res" as adjacent literals, so GAME_SOURCE_DIR must be a string
  // literal.
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  void registerModules(testsupport::StandIns& standIns) override {
    CityLoopback::registerModules(standIns);
    city::registerCityViews();
  }
  void SetUp() override {
    CityLoopback::SetUp();
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  // The director outlives the test, so its event dispatcher is switched on again for whatever runs
  // next. The views leave the scene before the base fixture is torn down.
  void TearDown() override {
    engine::Director::instance().eventDispatcher().setEnabled(true);
    root_->removeAllChildren();
    root_ = nullptr;
    CityLoopback::TearDown();
  }
  // Waits for calcore in place of the hall's level, so that the scene is built with that table
  // already filled.
  bool logInWithStores(localserver::LocalServer& server) {
    return ModelLoopback::logIn(
        server, [&] { return data().GetPlayerDataOne("player") && data().GetPlayerDataOne("calcore"); });
  }
  // Matches a whole log line, arguments included. The log is held in a local so that both
  // iterators come from the same sequence.
  static bool received(localserver::LocalServer& server, const std::string& line) {
    const auto log = server.requestLog();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  double coin() { return app_->manager<currency::CurrencyManager>()->GetCurrency(2); }

  core::Ref<engine::Node> root_;
};

TEST_F(CitySceneLoopback, EnteringTellsTheServerAndAMineCollects) {
  localserver::LocalServer server(loopback::scenarioOptions());
  ASSERT_TRUE(logInWithStores(server));
  // The currency bar is created but not added to the scene; the test only reads its display state
  // at the end.
  auto bar = app_->createView(city::UICityMainUiCurrency::kViewName);
  auto scene = app_->createView(city::CityScene::kViewName);
  root_->addChild(scene);
  auto* cityScene = dynamic_cast<city::CityScene*>(scene.get());
  ASSERT_TRUE(loopback::waitUntil([&] { return received(server, "Map_InCity(1)"); }));

  auto* mine = cityScene->buildingView(201);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->collectStyle(), city::CollectStyle::Style_CollectCurrency);
  // Taken before the click, since the gain is checked as a difference of 120 and not as a fixed
  // total.
  const double before = coin();
  mine->collectClickFunc();
  ASSERT_TRUE(pumpUntil([&] { return coin() == before + 120; }));
  // The coins have already risen with the push, so a second wait is needed for the reply; the
  // bar's lock is checked only after that.
  ASSERT_TRUE(pumpUntil([&] { return !app::MessageDelegate::isWaiting(native::MSG_TAG::Home_CollectAll); }));
  (void)testsupport::takeErrors();  // no reward popup in this build
  auto* shown = dynamic_cast<city::UICityMainUiCurrency*>(bar.get());
  EXPECT_FALSE(shown->display().slot(2)->lock.has_value()) << "no popup opened: the coin figure is free";
  // Called directly so that the mine works out its style again from the emptied store, without
  // relying on a frame having run.
  mine->onUpdate();
  EXPECT_EQ(mine->collectStyle(), city::CollectStyle::Style_None) << "the push emptied the store first";
}

}  // namespace
