#pragma once
// The base of the tests that run real models against the local server on
// the loopback interface: a fresh app over the game's files, the client's
// network reset with the server clock installed, the test's modules and
// stand-ins registered before the app is made, and a login at kNow.
//
//   class CityLoopback : public loopback::ModelLoopback {
//    protected:
//     void registerModules(testsupport::StandIns& standIns) override {
//       testsupport::registerEconomyModels();
//       city::registerCityModels();
//       standIns.service<app::Toasts>(toasts);
//     }
//     testsupport::RecordingToasts toasts;
//   };
//   TEST_F(CityLoopback, ...) {
//     localserver::LocalServer server(loopback::scenarioOptions());
//     ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("player") != nullptr; }));

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace loopback {

class ModelLoopback : public ::testing::Test {
 protected:
  // Models, views and stand-ins, registered before the app is made (the
  // singletons are fresh and the network reset by then).
  virtual void registerModules(testsupport::StandIns& standIns) = 0;
  // Where files are read from: the game's own.
  virtual std::vector<std::string> searchPaths() const { return {GAME_SOURCE_DIR}; }
  // True: the director's frame is the design screen, 1136x640.
  virtual bool onDesignScreen() const { return false; }
  // True: the device's clock stands at kNow too and moves only with
  // advance(), for screens that count down.
  virtual bool holdsDeviceClock() const { return false; }

  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths(searchPaths());
    if (onDesignScreen()) engine::Director::instance().setFrameSize(engine::Director::kDesignSize);
    if (holdsDeviceClock()) {
      device_ = kNow;
      engine::setDeviceClock([this] { return device_; });
    }
    resetClientNetwork();
    registerModules(standIns_);
    app_ = app::MyApp::create();
    native::NetWork::instance().RegService(native::MSG_TAG::MsgTpSessionConnect,
                                           [this](const core::Ref<native::QelNetMsg>&) { connected_ = true; });
  }
  void TearDown() override {
    releaseClientNetwork();
    app_ = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    if (holdsDeviceClock()) engine::setDeviceClock(nullptr);
    testsupport::resetAppSingletons();
  }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }

  // The player-data manager made, then connected and logged in with the
  // server's clock at `at`; pumps until arrived() holds. What must hear the
  // login's pushes is made before.
  template <class F>
  bool logIn(localserver::LocalServer& server, F arrived, std::int64_t at = kNow) {
    data();
    return loopback::logIn(server, at, connected_, arrived);
  }
  // The server's clock, and the device's when held, moved on together.
  void advance(localserver::LocalServer& server, std::int64_t seconds) {
    device_ += seconds;
    server.advanceClock(seconds);
  }
  // Connected without a login; true once the session is up.
  bool connect(localserver::LocalServer& server) {
    native::NetWork::instance().Connect("127.0.0.1", server.port());
    return pumpUntil([&] { return connected_; });
  }

  core::Ref<app::MyApp> app_;
  bool connected_ = false;

 private:
  std::int64_t device_ = 0;
  testsupport::StandIns standIns_;
};

}  // namespace loopback
