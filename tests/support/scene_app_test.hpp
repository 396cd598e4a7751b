#pragma once
// A test over a fresh app on the game's record schema with a plain running
// scene: the fixture registers its modules between freshStart() and
// makeApp(); TearDown takes the app down again.

#include <gtest/gtest.h>

#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace testsupport {

class SceneAppTest : public ::testing::Test {
 protected:
  // Fresh singletons and network, the source tree on the search path, the
  // player-data manager registered.
  void freshStart() {
    resetAppSingletons();
    native::NetWork::instance().reset();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
  }
  // The app after the fixture's registrations, its records on the shipped
  // schema, and a running scene.
  void makeApp() {
    app_ = app::MyApp::create();
    data().setDataStruct(native::playerdata::parseSchema(shippedSchema(), "schema"));
    data().resetData();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    engine::Director::instance().reset();
    native::NetWork::instance().reset();
    dropApp(app_);
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }

  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;
};

}  // namespace testsupport
