#pragma once
// The skill tests' files and app: the fixtures under tests/fixtures stand
// for "config/" (skills, projectiles, academy), texts set by a test lie over
// them, and every read is counted by name. SkillAcademyFixture adds an app
// with the skill manager over those files, the player-data manager with the
// academy's two record tags, and a hero manager stand-in.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace skilltest {

class FixtureFiles {
 public:
  // Lays text over the fixture file of that game name; nothing hides it.
  void set(const std::string& name, std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    overrides_[name] = std::move(text);
  }
  int reads(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = reads_.find(name);
    return it == reads_.end() ? 0 : it->second;
  }
  app::FileReader reader() {
    return [this](std::string_view name) -> std::optional<std::string> {
      {
        std::lock_guard lock(mutex_);
        ++reads_[std::string(name)];
        if (auto it = overrides_.find(std::string(name)); it != overrides_.end()) return it->second;
      }
      return fixtures_(name);
    };
  }

 private:
  app::FileReader fixtures_ = app::configFolderReader(GAME_FIXTURES_DIR);
  mutable std::mutex mutex_;
  std::map<std::string, std::optional<std::string>> overrides_;
  std::map<std::string, int> reads_;
};

// Hero templates by id, each {quality = q}.
class HeroManagerStandIn final : public app::HeroTemplates {
 public:
  static inline std::map<double, double> qualities;
  core::Value heroTemplate(double id) override {
    auto it = qualities.find(id);
    if (it == qualities.end()) return {};
    return core::Value(core::Table::map({{core::Value("quality"), core::Value(it->second)}}));
  }
};

inline constexpr const char* kAcademySchema = R"({
  "skill": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "exp", "type": "number"}]},
  "heroskill": {"fields": [{"name": "heroId", "type": "number"}, {"name": "tmplId", "type": "number"},
                           {"name": "level", "type": "number"}, {"name": "pos", "type": "number"}]}
})";

class SkillAcademyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    HeroManagerStandIn::qualities = {{101, 4}, {102, 2}, {103, 3}};
    playerdata::registerPlayerDataMgr();
    standIns_.manager("skill.skillmanager", [this](app::MyApp& a, const std::string& key) {
      return core::Ref<app::ManagerBase>(new skill::SkillManager(a, key, {files.reader(), false}));
    });
    if (withHeroes) standIns_.service<app::HeroTemplates>(heroes_);
    app_ = app::MyApp::create();
    data().setDataStruct(native::playerdata::parseSchema(kAcademySchema, "academy schema"));
    data().resetData();
    testsupport::clearLog();
  }
  void TearDown() override { testsupport::dropApp(app_); }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  skill::SkillManager& mgr() { return *app_->manager<skill::SkillManager>(); }

  void sync(const std::string& tag, std::vector<native::playerdata::SyncRow> rows) {
    testsupport::syncRows(data(), tag, std::move(rows));
  }
  // "skill" records: {record id, tmplId, exp}.
  void academy(std::vector<std::tuple<double, double, double>> records) {
    std::vector<native::playerdata::SyncRow> rows;
    for (auto [id, tmplId, exp] : records) rows.push_back({id, {core::Value(tmplId), core::Value(exp)}});
    sync("skill", std::move(rows));
  }
  // "heroskill" records of one hero: {record id, tmplId}.
  void learnt(double heroId, std::vector<std::pair<double, double>> records) {
    std::vector<native::playerdata::SyncRow> rows;
    for (auto [id, tmplId] : records)
      rows.push_back({id, {core::Value(heroId), core::Value(tmplId), core::Value(1), core::Value(1)}});
    sync("heroskill", std::move(rows));
  }

  bool withHeroes = true;
  FixtureFiles files;
  core::Ref<app::MyApp> app_;

 private:
  HeroManagerStandIn heroes_;
  testsupport::StandIns standIns_;
};

// The template ids of a list of merged academy skills, in list order.
inline std::vector<double> tmplIds(const std::vector<core::Ref<app::MergedRecord>>& list) {
  std::vector<double> out;
  for (const auto& r : list) out.push_back(r->get("tmplId").numberOr(-1));
  return out;
}

}  // namespace skilltest
