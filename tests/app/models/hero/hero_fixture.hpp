#pragma once
// The hero tests' app: the player-data manager over the shipped record
// schema, the hero and skill models over table files given as texts (a
// file not given is missing; skill templates are read afresh at every ask,
// so a test may change them), the city, item and cost models with the
// queries the hero model makes faked on their own types (the city's levels
// and rows, equipment templates, the cost test over a table of holdings), a
// stand-in for the tutorial's unlock test, and recording toasts and scene
// views. The server clock is fixed by the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/academytables.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace herotest {

using core::Value;
using hero::numberOf;
using Fields = std::vector<std::pair<std::string, Value>>;

inline Value record(const Fields& fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return Value(t);
}

// A list of equipment attributes {type, param, value}.
inline Value attrs(std::initializer_list<std::tuple<double, double, double>> entries) {
  auto t = core::Table::make();
  for (const auto& [type, param, value] : entries)
    t->push(record({{"type", Value(type)}, {"param", Value(param)}, {"value", Value(value)}}));
  return Value(t);
}

// The one-line growth tables that every test starts from: quality 3 with
// positions at stars 0, 2 and 4, star rows 0 to 2 (talentGrow 1000, 1200,
// 1500), experience for levels 1 to 3, and skill rows 0 to 2.
inline std::map<std::string, std::string> baseFiles() {
  return {
      {"config/hero/skillposopen",
       "{{quality = 3, pos = 1, star = 0}, {quality = 3, pos = 2, star = 2}, {quality = 3, pos = 3, star = 4}}"},
      {"config/hero/herostarupgrade",
       "{{quality = 3, star = 0, talentGrow = 1000, amount = 4, costValue = 1},"
       " {quality = 3, star = 1, talentGrow = 1200, amount = 6, costValue = 3, attack = 7},"
       " {quality = 3, star = 2, talentGrow = 1500, amount = 0, costValue = 5}}"},
      {"config/heroexp/exp", "{[3] = {100, 200, 300}}"},
      {"config/hero/skillupgrade",
       "{{quality = 2, level = 0, costtype1 = 1, costparam1 = 2, costvalue1 = 100, book = 1, heroLv = 1},"
       " {quality = 2, level = 1, costtype1 = 1, costparam1 = 2, costvalue1 = 201, book = 2, heroLv = 10},"
       " {quality = 2, level = 2, costtype1 = 1, costparam1 = 2, costvalue1 = 300, book = 2, heroLv = 20}}"},
      {"config/hero/exskillupgrade", "{{quality = 2, level = 1, cost = {{type = 1, param = 6, value = 50}}}}"},
      {"config/hero/heroaddexp", "{{itemid = 2103, addexp = 5000}, {itemid = 2101, addexp = 200}}"},
  };
}

// What the faked neighbours answer, set by the test.
struct Neighbours {
  double soldierKinds = 3, skillCap = 5, drillLevel = 3;
  Fields headquarter;
  std::map<double, Value> equipTmpls, exAttrTmpls, suitTmpls;
  std::map<std::pair<double, double>, double> held;
  std::vector<std::tuple<double, double, double, bool>> costChecks;

  static Value lookup(const std::map<double, Value>& m, double id) {
    auto it = m.find(id);
    return it == m.end() ? Value() : it->second;
  }
};

// The city: the drill ground (building 107, function 7) at drillLevel, the
// soldier-kind limit, the skill cap and the headquarter row.
class CityStandIn final : public city::CityMgr {
 public:
  CityStandIn(app::MyApp& app, std::string key, Neighbours& n) : CityMgr(app, std::move(key)), n_(n) {}
  void init() override {}  // no building table to watch
  using CityMgr::GetBuildingTmplOne;
  Value GetBuildingTmplOne(std::string_view field, double value) override {
    if (field != "func" || value != hero::HeroManager::kBuildingFuncTeam) return {};
    return herotest::record({{"id", Value(107)}, {"func", Value(7)}});
  }
  int GetBuildingLevel(double id) override { return id == 107 ? core::wholeOr(n_.drillLevel, 0) : 0; }
  Value GetHeadQuarterAttrs(std::optional<int>) override { return herotest::record(n_.headquarter); }
  double GetTeamSoldierTmplLimit(std::optional<int>) override { return n_.soldierKinds; }
  double GetSkillLevelLimit(std::optional<int>) override { return n_.skillCap; }

 private:
  Neighbours& n_;
};

// Equipment, extra-attribute and suit templates from the test's tables.
class ItemStandIn final : public item::ItemManager {
 public:
  ItemStandIn(app::MyApp& app, std::string key, Neighbours& n)
      : ItemManager(app, std::move(key), {sourceFile, {}}), n_(n) {}
  static std::optional<std::string> sourceFile(std::string_view name) {
    if (name == item::ItemManager::kSourceFile) return std::string("{{id = 1}}");
    return std::nullopt;
  }
  Value GetEquipTemplate(double id) override { return Neighbours::lookup(n_.equipTmpls, id); }
  Value GetEquipSympTemplate(double id) override { return Neighbours::lookup(n_.suitTmpls, id); }
  Value GetEquipExAttrTemplate(double id) override { return Neighbours::lookup(n_.exAttrTmpls, id); }

 private:
  Neighbours& n_;
};

// The cost test over the holdings, each ask kept.
class CostStandIn final : public cost::CostMgr {
 public:
  CostStandIn(app::MyApp& app, std::string key, Neighbours& n) : CostMgr(app, std::move(key)), n_(n) {}
  std::pair<bool, double> CheckCost(int type, double param, double value, bool hint) override {
    n_.costChecks.emplace_back(type, param, value, hint);
    auto it = n_.held.find({type, param});
    const double have = it == n_.held.end() ? 0 : it->second;
    return {value <= have, have};
  }

 private:
  Neighbours& n_;
};

class HeroFixture : public ::testing::Test, protected Neighbours {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    app::setServerTimeSource([this] { return now; });
    files = baseFiles();
    playerdata::registerPlayerDataMgr();
    standIns_.service<app::Tutorial>(tutorial_);
    standIns_.manager(city::CityMgr::kKey, [this](app::MyApp& a, const std::string& key) {
      return core::Ref<app::ManagerBase>(new CityStandIn(a, key, *this));
    });
    standIns_.manager(item::ItemManager::kKey, [this](app::MyApp& a, const std::string& key) {
      return core::Ref<app::ManagerBase>(new ItemStandIn(a, key, *this));
    });
    standIns_.manager(cost::CostMgr::kKey, [this](app::MyApp& a, const std::string& key) {
      return core::Ref<app::ManagerBase>(new CostStandIn(a, key, *this));
    });
    standIns_.manager(skill::SkillManager::kKey, [this](app::MyApp& a, const std::string& key) {
      // The academy tables are of no concern here: empty.
      app::FileReader read = [this](std::string_view name) -> std::optional<std::string> {
        if (name == skill::kHeroToSkillExpFile || name == skill::kHeroToSkillResearchFile) return std::string("{}");
        return skillFiles ? skillFiles(name) : reader()(name);
      };
      return core::Ref<app::ManagerBase>(new skill::SkillManager(a, key, {read, true}));
    });
    standIns_.manager(hero::HeroManager::kKey, [this](app::MyApp& a, const std::string& key) {
      hero::HeroManager::Options o;
      o.reader = reader();
      o.editor = editor;
      o.heroSaleSkill = heroSaleSkill;
      return core::Ref<app::ManagerBase>(new hero::HeroManager(a, key, std::move(o)));
    });
    registerMore();
    standIns_.service<app::Toasts>(toasts).service<app::SceneViews>(views);
    scriptNeighbours();
    app_ = app::MyApp::create();
    data().setDataStruct(native::playerdata::parseSchema(shippedSchema(), "structs.json"));
    data().resetData();
    testsupport::clearLog();
  }
  void TearDown() override {
    testsupport::dropApp(app_);
    app::setServerTimeSource({});
  }
  virtual void registerMore() {}

  // The files given, each read counted; hidden names read as missing.
  app::FileReader reader(std::string hidden = "") {
    return [this, hidden](std::string_view name) -> std::optional<std::string> {
      ++reads[std::string(name)];
      auto it = files.find(std::string(name));
      if (it == files.end() || name == hidden) return std::nullopt;
      return it->second;
    };
  }

  static std::string shippedSchema() {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/config/datastruct/structs.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The tutorial opens hero training when trainingOpen says so.
  void scriptNeighbours() {
    tutorial_.openWhen = [this](double func) { return func == hero::HeroManager::kFuncHeroTrain && trainingOpen; };
  }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  hero::HeroManager& heroes() { return *app_->manager<hero::HeroManager>(); }

  // One record of tag: the named fields, every other field 0 (or "").
  void put(const std::string& tag, double id, const Fields& fields) { putAll(tag, {{id, fields}}); }
  void putAll(const std::string& tag, const std::vector<std::pair<double, Fields>>& records) {
    send({table(tag, records)});
  }
  // Several tables in one change, as one server push.
  void send(std::vector<native::playerdata::SyncTable> tables) {
    data().OnSyncData(*native::playerdata::encodeSyncData(tables, {}));
  }
  native::playerdata::SyncTable table(const std::string& tag, const std::vector<std::pair<double, Fields>>& records) {
    const auto& st = *data().m_tDataStruct.at(tag);
    std::vector<native::playerdata::SyncRow> rows;
    for (const auto& [id, fields] : records) {
      native::playerdata::SyncRow row{id, {}};
      for (const auto& f : st.fields) {
        Value v = f.type == native::playerdata::FieldType::String ? Value("") : Value(0);
        for (const auto& [k, given] : fields)
          if (k == f.name) v = given;
        row.values.push_back(v);
      }
      rows.push_back(std::move(row));
    }
    return {tag, static_cast<double>(st.structtag), std::move(rows), {}};
  }
  void hero(double id, double tmplId, double star, double level, double isNew = 0) {
    put("hero", id, {{"tmplId", Value(tmplId)}, {"star", Value(star)}, {"level", Value(level)}, {"new", Value(isNew)}});
  }
  Value heroRecord(double id) { return Value(data().GetPlayerData("hero", id)); }
  // A hero template file.
  void heroTmpl(double id, const std::string& body) {
    files["config/heros/" + std::to_string(static_cast<long long>(id))] =
        "{tmplid = " + std::to_string(static_cast<long long>(id)) + ", " + body + "}";
  }
  // A skill template file: its id and the fields given as text, with the
  // range and usage every skill a battle uses has unless given.
  void skill(double id, const std::string& body) {
    const std::string n = core::formatNumber(id);
    std::string use;
    if (body.find("range") == std::string::npos) use += ", range = 1";
    if (body.find("usage") == std::string::npos) use += ", usage = {type = 1, params = {}}";
    files["config/skills/" + n] = "{id = " + n + ", " + body + use + "}";
  }
  // A skill template of type 3 whose param gives bonus at every level.
  void attrSkill(double id, const Fields& bonus) {
    std::string fields;
    for (const auto& [k, v] : bonus)
      fields += (fields.empty() ? "" : ", ") + k + " = " + core::formatNumber(v.numberOr(0));
    skill(id, "type = 3, param = function(level) return {" + fields + "} end");
  }
  // The skill template files read, by name.
  std::vector<std::string> skillFilesRead() const {
    std::vector<std::string> out;
    for (const auto& [name, n] : reads)
      if (name.rfind("config/skills/", 0) == 0) out.push_back(name);
    return out;
  }

  std::map<std::string, std::string> files;
  // Where the skill model reads its templates, when not from files; set
  // before the skill model is first asked.
  app::FileReader skillFiles;
  std::map<std::string, int> reads;
  bool editor = false;
  double heroSaleSkill = 500;
  double now = 1773144000;  // 2026-03-10 12:00:00 UTC
  bool trainingOpen = true;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<app::MyApp> app_;
  testsupport::TutorialStandIn tutorial_;
  testsupport::StandIns standIns_;
};

}  // namespace herotest
