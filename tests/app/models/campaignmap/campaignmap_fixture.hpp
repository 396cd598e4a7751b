#pragma once
// The war-map model tests' app: the player-data, city, combat-control,
// war tutorial and war-map managers over the shipped tables (the sample
// season map 1 of tools/artgen/warmap_sample.py), the wire and the server
// clock. Files a test writes go into a fresh folder searched before the
// source tree, so a test may replace a shipped file or add a map. Each test
// starts with empty picture caches.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/assets/placeholder.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/clock.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace campaignmaptest {

// 2026-03-10 12:00:00 UTC.
inline constexpr std::int64_t kNoon = 1773144000;
inline constexpr double kPlayer = 501;

using Fields = std::map<std::string, core::Value>;

class CampaignMapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    wire.trace.clear();
    dir_ = testsupport::tempDir();
    if (withArt())
      engine::FileUtils::instance().setSearchPaths({dir_, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    else
      engine::FileUtils::instance().setSearchPaths({dir_, GAME_SOURCE_DIR});
    // The asset caches outlive a test: a picture that an earlier test
    // without the art could only make a placeholder of would stand in for
    // the shipped one here.
    engine::assets::SpriteFrameCache::instance().removeAll();
    engine::assets::TextureCache::instance().removeAll();
    engine::skeleton::SkeletonDataCache::instance().removeAll();
    engine::assets::resetPlaceholderWarnings();
    engine::setDeviceClock([this] { return now; });
    wire.serverClockAt(kNoon);
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyModels();
    city::registerCityModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    standIns_.service<app::Toasts>(toasts);
    registerMore(standIns_);
    app_ = app::MyApp::create();
    data().m_nPlayerID = core::Value(kPlayer);
    testsupport::clearLog();
  }
  void TearDown() override {
    engine::Director::instance().reset();
    app_ = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    engine::setDeviceClock(nullptr);
    testsupport::resetAppSingletons();
  }
  virtual void registerMore(testsupport::StandIns&) {}
  // True: the game's art is searched too, as the client searches.
  virtual bool withArt() const { return false; }

  // A file under the test's folder ("config/war/map7.json").
  void file(const std::string& name, const std::string& text) {
    const std::filesystem::path p = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    engine::FileUtils::instance().purgeCachedEntries();
  }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  campaignmap::CampaignMapMgr& war() { return *app_->manager<campaignmap::CampaignMapMgr>(); }
  guide::GuideWarMgr& tutorial() { return *app_->manager<guide::GuideWarMgr>(); }

  // Records of one tag pushed by the server: id -> fields by name (others
  // 0 or "").
  void push(const std::string& tag, const std::vector<std::pair<double, Fields>>& rows) {
    testsupport::syncRecords(data(), tag, rows);
  }
  // Delivers the change notices queued so far.
  void frame() { engine::Director::instance().step(0.016f); }

  // The player (warGuide 3: no tutorial) in country 1, season 1 of map 1.
  void seasonOne(double warGuide = 3, double country = 1) {
    push("player", {{kPlayer, {{"playerId", core::Value(kPlayer)}, {"warGuide", core::Value(warGuide)}}}});
    push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", core::Value(kPlayer)}, {"countryId", core::Value(country)}}}});
    push("wartime", {{1, {{"warTmplId", core::Value(1)}, {"startTime", core::Value(kNoon - 3600)}}}});
  }
  // One "warcity" row per city: its country, and the attacking countries' bits.
  void cities(const std::vector<std::tuple<double, double, double>>& rows) {
    std::vector<std::pair<double, Fields>> out;
    for (const auto& [id, country, attack] : rows)
      out.push_back(
          {id,
           {{"cityId", core::Value(id)}, {"countryId", core::Value(country)}, {"attackCountry", core::Value(attack)}}});
    push("warcity", out);
  }

  bool errorsContain(const std::string& text) {
    bool found = false;
    for (const std::string& e : testsupport::takeErrors()) found = found || e.find(text) != std::string::npos;
    return found;
  }
  bool infoContains(const std::string& text) {
    for (const std::string& l : testsupport::infoLines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  std::int64_t now = kNoon;
  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  core::Ref<app::MyApp> app_;

 private:
  std::string dir_;
  testsupport::StandIns standIns_;
};

}  // namespace campaignmaptest
