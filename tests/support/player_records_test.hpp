#pragma once
// A model test over the game's record schema: a fresh app with the
// player-data manager, records pushed as the server would, the app taken
// down again.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace testsupport {

class PlayerRecordsTest : public ::testing::Test {
 protected:
  using Fields = std::map<std::string, core::Value>;

  void SetUp() override {
    resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    app_ = app::MyApp::create();
  }
  void TearDown() override {
    engine::Director::instance().reset();
    dropApp(app_);
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void push(const std::string& tag, const std::vector<std::pair<double, Fields>>& rows) {
    syncRecords(data(), tag, rows);
  }

  core::Ref<app::MyApp> app_;
};

}  // namespace testsupport
