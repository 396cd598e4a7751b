#pragma once
// The world-map model tests' app: the shipped record schema, the city model
// over the shipped home tables (the hall is building 101), the world-map
// managers, recording toasts and scene views, the neighbours' stand-ins,
// and the wire. Table files and map files are written per test into a
// fresh folder searched before the source tree.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/models/city/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/worldmap_stand_ins.hpp"

namespace worldmaptest {

// 2026-03-10 12:00:00 UTC.
inline constexpr std::int64_t kNoon = 1773144000;

using Fields = std::map<std::string, core::Value>;

class WorldMapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    wire.trace.clear();  // the reset's own end of a wait, before the test
    dir_ = testsupport::tempDir();
    // Only what the test writes, beside the record schema, the language file and the city's building table.
    for (const char* shipped :
         {"config/datastruct/structs.json", "config/home/building", "config/language/zh_cn.json"}) {
      std::filesystem::create_directories((std::filesystem::path(dir_) / shipped).parent_path());
      std::filesystem::copy_file(std::filesystem::path(GAME_SOURCE_DIR) / shipped,
                                 std::filesystem::path(dir_) / shipped);
    }
    engine::FileUtils::instance().setSearchPaths({dir_});
    now = kNoon;
    engine::setDeviceClock([this] { return now; });
    testsupport::CombatStandIn::reset();
    testsupport::GuideStandIn::reset();
    testsupport::TaskStandIn::fires.clear();
    testsupport::TaskStandIn::tried.clear();
    testsupport::OccupyViewStandIn::reset();
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyModels();
    city::registerCityModels();
    worldmap::registerWorldMapModels();
    standIns_.service<app::Toasts>(toasts)
        .service<app::SceneViews>(views)
        .service<app::Battles>(battles)
        .service<app::QuestResume>(questResume_)
        .service<app::Tutorial>(testsupport::GuideStandIn::instance())
        .manager<testsupport::TaskStandIn>("task.taskmgr")
        .view<testsupport::OccupyViewStandIn>(worldmap::MapManager::kOccupyView);
    app_ = app::MyApp::create();
    data();
    push("player", {{501, {{"playerId", core::Value(501)}}}});
    file("config/worldmap/occupyresnum", "{3, 4, 5}");
    testsupport::clearLog();
  }
  void TearDown() override {
    testsupport::GuideStandIn::reset();
    engine::Director::instance().reset();
    app_ = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    engine::setDeviceClock(nullptr);
    testsupport::resetAppSingletons();
  }

  // A file under the test's folder ("config/worldmap/building/1051001").
  void file(const std::string& name, const std::string& text) {
    const std::filesystem::path p = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    engine::FileUtils::instance().purgeCachedEntries();
  }
  void removeFile(const std::string& name) {
    std::filesystem::remove(std::filesystem::path(dir_) / name);
    engine::FileUtils::instance().purgeCachedEntries();
  }
  // A building template file.
  void building(double id, const std::string& type, const std::string& more = "") {
    file("config/worldmap/building/" + core::formatNumber(id), "{id = " + core::formatNumber(id) +
                                                                   ", buildingtype = \"" + type + "\", name = \"b\"" +
                                                                   (more.empty() ? "" : ", " + more) + "}");
  }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  worldmap::MapManager& maps() { return *app_->manager<worldmap::MapManager>(); }
  worldmap::BuildingManager& buildings() { return *app_->manager<worldmap::BuildingManager>(); }
  worldmap::ResPoint& respoints() { return *app_->manager<worldmap::ResPoint>(); }
  worldmap::BootCampManager& camps() { return *app_->manager<worldmap::BootCampManager>(); }
  worldmap::BrushMgr& brushes() { return *app_->manager<worldmap::BrushMgr>(); }

  // Records of one tag pushed by the server: id -> fields by name (others
  // 0 or "").
  void push(const std::string& tag, const std::vector<std::pair<double, Fields>>& rows) {
    testsupport::syncRecords(data(), tag, rows);
  }
  void occupation(double recordId, double tmplId, double status) {
    push("building", {{recordId, {{"tmplId", core::Value(tmplId)}, {"status", core::Value(status)}}}});
  }
  void mapRecord(double mapId, double x, double y) {
    push("map", {{1, {{"mapId", core::Value(mapId)}, {"posX", core::Value(x)}, {"posY", core::Value(y)}}}});
  }
  // The world-map scene as the running scene's child, its hint opener
  // handed to the map manager as the scene does when made.
  testsupport::MapSceneStandIn& runMapScene() {
    auto scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    auto map = core::make<testsupport::MapSceneStandIn>();
    scene->addChild(map);
    maps().setHintOpener(testsupport::MapSceneStandIn::opener());
    return *map;
  }
  bool errorsContain(const std::string& text) {
    for (const std::string& e : testsupport::takeErrors())
      if (e.find(text) != std::string::npos) return true;
    return false;
  }

  std::int64_t now = kNoon;
  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  testsupport::CombatStandIn battles;
  testsupport::RecordingSceneViews views;
  core::Ref<app::MyApp> app_;

 private:
  std::string dir_;
  testsupport::QuestResumeStandIn questResume_;
  testsupport::StandIns standIns_;
};

}  // namespace worldmaptest
