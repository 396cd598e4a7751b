#pragma once
// The item tests' files and app. Game names "config/..." read from
// tests/fixtures/item/ first and the source tree second (so the shipped
// item-source table is the one tested), texts set by a test lie over both,
// and every read is counted by name. ItemFixture adds an app with the item
// manager over those files, the player-data manager on the shipped record
// schema, the real skill manager on the game's files with a skill 900 of its
// own, and stand-ins for the tutorial engine and the quest manager, each
// doing its one line of the neighbour's contract.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/scripthosts.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace itemtest {

inline std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class FixtureFiles {
 public:
  void set(const std::string& name, std::optional<std::string> text) { overrides_[name] = std::move(text); }
  int reads(const std::string& name) const {
    auto it = reads_.find(name);
    return it == reads_.end() ? 0 : it->second;
  }
  int totalReads() const {
    int n = 0;
    for (const auto& entry : reads_) n += entry.second;
    return n;
  }
  void clearReads() { reads_.clear(); }
  app::FileReader reader() {
    return [this](std::string_view name) -> std::optional<std::string> {
      const std::string n(name);
      ++reads_[n];
      if (auto it = overrides_.find(n); it != overrides_.end()) return it->second;
      if (auto text = readFile(GAME_FIXTURES_DIR "/item/" + n)) return text;
      return readFile(GAME_SOURCE_DIR "/" + n);
    };
  }

 private:
  std::map<std::string, std::optional<std::string>> overrides_;
  std::map<std::string, int> reads_;
};

// IsFuncOpen: true for the ids in open.
using GuideMgrStandIn = testsupport::FuncOpenGuideStandIn;

// Scene entries recorded by name and as "name(arg, ...)"; nothing is
// entered. The real quest manager runs the sources' go-to lists into it.
class SceneLines final : public app::SceneEntry {
 public:
  core::Value enterScene(std::string_view name, core::Args args) override {
    entered.emplace_back(name);
    std::string line = std::string(name) + "(";
    for (std::size_t k = 0; k < args.size(); ++k) line += (k ? ", " : "") + core::toDisplayText(args[k]);
    lines.push_back(line + ")");
    return {};
  }
  std::vector<std::string> entered;
  std::vector<std::string> lines;
};

class ItemFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    app::registerScriptHosts();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    app::Localization::LoadLanguageText(*readFile(GAME_SOURCE_DIR "/config/language/zh_cn.json"), "zh_cn.json");
    GuideMgrStandIn::open = {};
    task::registerTaskMgr();
    playerdata::registerPlayerDataMgr();
    // The real skill manager on the game's files, with skill 900 of its own
    // (its reads are not the item files' counted ones).
    standIns_.manager(skill::SkillManager::kKey, [](app::MyApp& a, const std::string& key) {
      skill::SkillManager::Options o;
      o.reader = [](std::string_view name) -> std::optional<std::string> {
        if (name == "config/skills/900")
          return R"({id = 900, type = 1, quality = 1, name = "圣光", desc = "治疗${lv*10}点，魔力${magicNum}"})";
        return app::gameFileReader()(name);
      };
      return core::Ref<app::ManagerBase>(new skill::SkillManager(a, key, std::move(o)));
    });
    standIns_.manager(item::ItemManager::kKey, [this](app::MyApp& a, const std::string& key) {
      item::ItemManager::Options o{files.reader(), [](double level) { return level * 100; }};
      return core::Ref<app::ManagerBase>(new item::ItemManager(a, key, std::move(o)));
    });
    standIns_.service<app::Tutorial>(GuideMgrStandIn::instance())
        .manager<testsupport::FuncOpenGuideByKey>("guide.guidemgr")
        .service<app::Toasts>(toasts)
        .service<app::SceneEntry>(scenes);
    app_ = app::MyApp::create();
    data().setDataStruct(
        native::playerdata::parseSchema(*readFile(GAME_SOURCE_DIR "/config/datastruct/structs.json"), "structs.json"));
    data().resetData();
    testsupport::clearLog();
  }
  void TearDown() override { testsupport::dropApp(app_); }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  item::ItemManager& mgr() { return *app_->manager<item::ItemManager>(); }

  void sync(const std::string& tag, std::vector<native::playerdata::SyncRow> rows) {
    testsupport::syncRows(data(), tag, std::move(rows));
  }

  FixtureFiles files;
  testsupport::RecordingToasts toasts;
  SceneLines scenes;
  core::Ref<app::MyApp> app_;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace itemtest
