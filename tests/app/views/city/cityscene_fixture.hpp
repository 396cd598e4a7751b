#pragma once
// The city scene over a few buildings: the city fixture's app with a schema
// holding the records the scene and its nodes read, the city views
// registered, and a running scene the city is added to.

#include <string>

#include "app/views/city/citycamera.hpp"
#include "app/views/city/uicity.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "tests/app/models/city/city_fixture.hpp"
#include "tests/support/settle_loads.hpp"

namespace citytest {

inline constexpr const char* kSceneSchema = R"({
  "player": {"fields": [
    {"name": "playerId", "type": "number"}, {"name": "worker", "type": "number"},
    {"name": "trainer", "type": "number"}, {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"},
    {"name": "wood", "type": "number"}, {"name": "level", "type": "number"}]},
  "homebuilding": {"fields": [
    {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
    {"name": "upgradeTime", "type": "number"}, {"name": "refreshTime", "type": "number"},
    {"name": "posId", "type": "number"}, {"name": "upgradeCsKey", "type": "string"}]},
  "map": {"fields": [{"name": "mapId", "type": "number"}, {"name": "inCity", "type": "number"}]},
  "dsplayerinfo": {"fields": [{"name": "infoPlayerId", "type": "number"}, {"name": "countryId", "type": "number"}]},
  "calcore": {"fields": [{"name": "type", "type": "number"}, {"name": "amount", "type": "number"}]},
  "respoint": {"fields": [{"name": "buildId", "type": "number"}, {"name": "yield", "type": "number"},
                          {"name": "freshTime", "type": "number"}]},
  "trainsoldier": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                              {"name": "amount", "type": "number"}, {"name": "endTime", "type": "number"}]},
  "countryBuildingHelp": {"fields": [{"name": "helpPlayerId", "type": "number"},
                                     {"name": "helpBuilding", "type": "number"}]},
  "raid": {"fields": [{"name": "wallProtectTime", "type": "number"}]},
  "building": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "status", "type": "number"}]}
})";

// A castle in the middle, a house it shows from level 2, the storage, a
// gold mine and a tower in the bottom-left corner.
inline constexpr const char* kSceneBuildings = R"({
  [101] = {id = 101, tmplId = 101, name = "城堡", func = 1, type = 0, pos = {x = 1170, y = 900},
           optoffset = {x = 0, y = 40, top = 120, bottom = -20}, icon = {"b101_1", "b101_2"},
           upgrade = {[1] = {buildTime = 240}, [2] = {buildTime = 540}}},
  [102] = {id = 102, tmplId = 102, name = "酒馆", func = 2, type = 0, pos = {x = 900, y = 900},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b102_1"},
           upgrade = {[0] = {buildTime = 60, condition = {show = {build = 101, level = 2}}}}},
  [108] = {id = 108, tmplId = 108, name = "仓库", func = 8, type = 1, pos = {x = 1400, y = 800},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b108_1"}, upgrade = {[1] = {buildTime = 60}}},
  [125] = {id = 125, tmplId = 125, name = "箭塔", func = 25, type = 0, pos = {x = 40, y = 40},
           optoffset = {x = 0, y = 0, top = 80, bottom = 0}, icon = {"b125_1"}, upgrade = {[1] = {buildTime = 60}}},
  [119] = {id = 119, tmplId = 119, name = "大使馆", func = 19, type = 0, pos = {x = 1000, y = 1200},
           optoffset = {x = 0, y = 0, top = 100, bottom = 0}, icon = {"b119_1"}, upgrade = {[1] = {buildTime = 60}}},
  [201] = {id = 201, tmplId = 2001, name = "金矿", func = 0, type = 3, param = 2, pos = {x = 1300, y = 700},
           optoffset = {x = 0, y = 0, top = 90, bottom = 0}, icon = {"b2001_1"}, upgrade = {[0] = {buildTime = 60}}}
})";

class CitySceneFixture : public CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    // The real sheets, so that no test leaves placeholder frames cached.
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, std::string(GAME_SOURCE_DIR) + "/res"});
    data().setDataStruct(native::playerdata::parseSchema(kSceneSchema, "city scene schema"));
    data().resetData();
    files({{city::CityMgr::kBuildingFile, kSceneBuildings},
           {"config/home/storage", "{{coin = 1000, wood = 1000}}"},
           {"config/home/embassy", "{{help = 5}}"},
           {"config/home/ore", "{[2001] = {{buildTime = 60}}}"}});
    city::registerCityScene();
    city::registerCityMainBuilding();
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
    clockAt(economytest::kNoon);
    balances(0, 0, 0);
    testsupport::clearLog();
  }
  void TearDown() override {
    engine::Director::instance().eventDispatcher().setEnabled(true);
    if (city_) city_->removeFromParent();
    city_ = nullptr;
    root_ = nullptr;
    // No load of this test may land in the next one (whose search folders
    // are not set up yet).
    testsupport::settleLoads();
    engine::Director::instance().step(0);
    CityFixture::TearDown();
  }
  // The player's balances and lord level.
  void balances(double gold, double coin, double wood, double level = 1) {
    sync("player", {{501,
                     {core::Value(501), core::Value(2), core::Value(1), core::Value(gold), core::Value(coin),
                      core::Value(wood), core::Value(level)}}});
  }
  // A "homebuilding" record whose dataId is the building id.
  void record(double id, double level, double upgradeTime = 0, double refreshTime = 0, const char* csKey = "") {
    sync("homebuilding", {{id,
                           {core::Value(id), core::Value(level), core::Value(upgradeTime), core::Value(refreshTime),
                            core::Value(0), core::Value(csKey)}}});
  }
  city::CityScene& open() {
    auto v = app_->createView(city::CityScene::kViewName);
    city_ = core::Ref<city::CityScene>(dynamic_cast<city::CityScene*>(v.get()));
    root_->addChild(v);
    return *city_;
  }
  // Loads asked for land in the next frame, whatever the workers' pace.
  void frames(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) {
      testsupport::settleLoads();
      engine::Director::instance().step(dt);
    }
  }
  // Until the running glide has ended (at most 10 s).
  void glideOut() {
    for (int i = 0; i < 600 && city_->isGliding(); ++i) frames(1);
  }
  bool touchesOn() { return engine::Director::instance().eventDispatcher().isEnabled(); }
  engine::Size screen() { return engine::Director::instance().getVisibleSize(); }

  core::Ref<engine::Node> root_;
  core::Ref<city::CityScene> city_;
};

}  // namespace citytest
