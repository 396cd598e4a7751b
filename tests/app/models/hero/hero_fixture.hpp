#pragma once
// The hero tests' app: the player-data manager over the shipped record
// schema, the hero model over table files given as texts (a file not given
// is missing), and stand-ins that answer what the hero model asks of its
// neighbours: skill templates, the city's levels and rows, equipment
// templates, the cost test over a table of holdings, the tutorial's unlock
// test, and recording toasts and scene views. The server clock is fixed by
// the test.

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
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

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

// A manager whose methods are the test's functions, by name.
class ScriptedManager final : public app::ManagerBase {
 public:
  using Method = std::function<Value(core::Args)>;
  using ManagerBase::ManagerBase;
  static inline std::map<std::string, std::map<std::string, Method>> byKey;
  std::string_view typeName() const override { return "ScriptedManager"; }
  Value call(std::string_view method, core::Args args) override {
    auto& methods = byKey[getName()];
    auto it = methods.find(std::string(method));
    if (it == methods.end()) return ManagerBase::call(method, args);
    return it->second(args);
  }
};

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

class HeroFixture : public ::testing::Test {
 protected:
  static constexpr const char* kCity = hero::HeroManager::kCityKey;
  static constexpr const char* kItems = hero::HeroManager::kItemKey;
  static constexpr const char* kSkills = hero::HeroManager::kSkillKey;
  static constexpr const char* kCosts = hero::HeroManager::kCostKey;
  static constexpr const char* kGuide = hero::HeroManager::kGuideKey;

  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    app::setServerTimeSource([this] { return now; });
    ScriptedManager::byKey.clear();
    files = baseFiles();
    playerdata::registerPlayerDataMgr();
    for (const char* key : {kCity, kItems, kSkills, kCosts, kGuide}) standIns_.manager<ScriptedManager>(key);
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

  // The neighbours answer from the fixture's tables.
  void scriptNeighbours() {
    auto& city = ScriptedManager::byKey[kCity];
    city["GetTeamSoldierTmplLimit"] = [this](core::Args) { return Value(soldierKinds); };
    city["GetHeadQuarterAttrs"] = [this](core::Args) { return record(headquarter); };
    city["GetSkillLevelLimit"] = [this](core::Args) { return Value(skillCap); };
    city["GetBuildingTmplOne"] = [](core::Args) { return record({{"id", Value(107)}, {"func", Value(7)}}); };
    city["GetBuildingLevel"] = [this](core::Args) { return Value(drillLevel); };
    auto& items = ScriptedManager::byKey[kItems];
    items["GetEquipTemplate"] = [this](core::Args a) { return lookup(equipTmpls, core::arg(a, 0)); };
    items["GetEquipExAttrTemplate"] = [this](core::Args a) { return lookup(exAttrTmpls, core::arg(a, 0)); };
    items["GetEquipSympTemplate"] = [this](core::Args a) { return lookup(suitTmpls, core::arg(a, 0)); };
    ScriptedManager::byKey[kSkills]["GetSkillTmpl"] = [this](core::Args a) { return lookup(skills, core::arg(a, 0)); };
    ScriptedManager::byKey[kCosts]["CheckCost"] = [this](core::Args a) {
      const double type = core::arg(a, 0).numberOr(0), param = core::arg(a, 1).numberOr(0),
                   value = core::arg(a, 2).numberOr(0);
      costChecks.emplace_back(type, param, value, core::arg(a, 3).truthy());
      auto it = held.find({type, param});
      const double have = it == held.end() ? 0 : it->second;
      return Value(core::Table::list({Value(value <= have), Value(have)}));
    };
    ScriptedManager::byKey[kGuide]["IsFuncOpen"] = [this](core::Args a) {
      return Value(core::arg(a, 0).numberOr(0) == hero::HeroManager::kFuncHeroTrain && trainingOpen);
    };
  }
  static Value lookup(const std::map<double, Value>& m, const Value& id) {
    auto it = m.find(id.numberOr(-1));
    return it == m.end() ? Value() : it->second;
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
  // A skill template of type 3 whose param gives bonus at every level, or
  // of type 2 giving levels to a school.
  void attrSkill(double id, Fields bonus) {
    const Value b = record(bonus);
    skills[id] = record({{"type", Value(3)}, {"param", Value(core::function([b](core::Args) { return b; }))}});
  }

  std::map<std::string, std::string> files;
  std::map<std::string, int> reads;
  bool editor = false;
  double heroSaleSkill = 500;
  double now = 1773144000;  // 2026-03-10 12:00:00 UTC
  double soldierKinds = 3, skillCap = 5, drillLevel = 3;
  bool trainingOpen = true;
  Fields headquarter;
  std::map<double, Value> skills, equipTmpls, exAttrTmpls, suitTmpls;
  std::map<std::pair<double, double>, double> held;
  std::vector<std::tuple<double, double, double, bool>> costChecks;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<app::MyApp> app_;
  testsupport::StandIns standIns_;
};

}  // namespace herotest
