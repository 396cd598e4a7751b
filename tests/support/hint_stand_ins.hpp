#pragma once
// The neighbours of the tooltips over HintWorld: the item, hero and
// soldier models with the queries the tooltips make faked on their own
// types, the real city model over files made from the world (hintCity),
// and a stand-in:
//   - TaskStandIn ("task.taskmgr"): DoTaskTmplGoTo, recorded.
// Header-only.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/support/roster_tables.hpp"

namespace testsupport {

struct HintWorld {
  std::map<double, core::Value> items, sources, heroes, soldiers;   // templates by id
  std::map<double, double> levelMaxExp;                             // level -> needed (any quality)
  std::map<double, double> talentLv;                                // star -> talent level
  std::map<double, core::Value> attrs;                              // soldier id -> attributes
  std::map<double, std::vector<std::pair<double, double>>> active;  // soldier id -> (skId, skLv)
  std::vector<std::string> activeAsked;                             // "id,star,skip"
  std::map<double, core::Value> buildings;                          // city building templates by id
  std::map<double, core::Value> storage, ore, vault;                // by level / ore id / level
  double vaultLevel = 1;
  double churchLv = 0xffff;
  std::vector<core::Value> gotos;
  static HintWorld& get() {
    static HintWorld w;
    return w;
  }
  void clear() { *this = HintWorld(); }
};

inline core::Value lookup(const std::map<double, core::Value>& m, const core::Value& id) {
  auto it = m.find(id.numberOr(-1e300));
  return it == m.end() ? core::Value() : it->second;
}

class HintItemStandIn final : public item::ItemManager {
 public:
  HintItemStandIn(app::MyApp& app, std::string key) : ItemManager(app, std::move(key), {sourceFile, {}}) {}
  static std::optional<std::string> sourceFile(std::string_view name) {
    if (name == item::ItemManager::kSourceFile) return std::string("{{id = 1}}");
    return std::nullopt;
  }
  core::Value GetItemTemplate(double id) override { return lookup(HintWorld::get().items, core::Value(id)); }
  core::Value GetSourceGotoTemplate(double id) const override {
    return lookup(HintWorld::get().sources, core::Value(id));
  }
};

// Templates from HintWorld; its talent levels (by star) and experience
// (by level) stand in the growth tables for every quality.
class HeroStandIn final : public hero::HeroManager {
 public:
  HeroStandIn(app::MyApp& app, std::string key) : HeroManager(app, std::move(key), {heroGrowthStart, false}) {}
  void init() override {
    HeroManager::init();
    auto& w = HintWorld::get();
    auto exp = core::Table::make();
    for (int quality = 0; quality <= 8; ++quality) {
      auto byLevel = core::Table::make();
      for (const auto& [level, needed] : w.levelMaxExp) byLevel->set(core::Value(level), core::Value(needed));
      exp->set(core::Value(quality), core::Value(byLevel));
      auto& stars = growth.talentLv[quality];
      stars.clear();
      for (const auto& [star, level] : w.talentLv) stars[static_cast<int>(star)] = static_cast<int>(level);
    }
    growth.levelTmpls = core::Value(exp);
  }
  core::Value GetHeroTemplate(double id) override { return lookup(HintWorld::get().heroes, core::Value(id)); }
};

// Templates, attributes and active skills from HintWorld (each ask of the
// active skills recorded); the level label shows the level itself.
class SoldierStandIn final : public soldier::SoldierManager {
 public:
  SoldierStandIn(app::MyApp& app, std::string key) : SoldierManager(app, std::move(key), {soldierStartTables, false}) {}
  core::Value GetSoldierTemplate(double tmplId) override {
    return lookup(HintWorld::get().soldiers, core::Value(tmplId));
  }
  void SetSoldierLevelTag(double, double level, engine::Node* levelLabel, engine::Node*, engine::Node*) override {
    core::Value lv(level);
    if (levelLabel) app::ViewUtil::SetLocalString(levelLabel, core::Args(&lv, 1));
  }
  core::Ref<core::Table> GetSoldierAttrs(double tmplId, double, double, bool) override {
    const core::Value row = lookup(HintWorld::get().attrs, core::Value(tmplId));
    return row.isTable() ? core::Ref<core::Table>(&row.asTable()) : nullptr;
  }
  std::vector<core::Ref<core::Table>> GetSoldierActiveSkills(double tmplId, double star, bool skip) override {
    auto& w = HintWorld::get();
    w.activeAsked.push_back(core::formatNumber(tmplId) + "," + core::formatNumber(star) + "," +
                            (skip ? "skip" : "check"));
    std::vector<core::Ref<core::Table>> out;
    for (const auto& [sk, lv] : w.active[tmplId]) {
      auto e = core::Table::map({{"skId", core::Value(sk)}});
      if (lv > 0) e->set("skLv", core::Value(lv));
      out.push_back(e);
    }
    return out;
  }
};

// A level table from HintWorld in the table-file language; one the world
// leaves empty still reads, with no row a test asks for.
inline std::string cityTable(const std::map<double, core::Value>& rows) {
  if (rows.empty()) return "{[-1] = {}}";
  auto t = core::Table::make();
  for (const auto& [key, row] : rows) t->set(core::Value(key), row);
  return core::toDisplayText(app::Serialize::serialize(core::Value(t)));
}

// The city model's files from HintWorld, read when the model first needs
// them: its buildings (and a vault, 99, at level 1), storage, ore and vault
// rows. Levels are the player's "homebuilding" records.
inline std::optional<std::string> hintCityFile(std::string_view name) {
  auto& w = HintWorld::get();
  if (name == city::CityMgr::kBuildingFile) {
    std::map<double, core::Value> buildings = w.buildings;
    buildings[99] = core::Value(core::Table::map({{"id", core::Value(99)}, {"func", core::Value(20)}}));
    return cityTable(buildings);
  }
  if (name == "config/home/storage") return cityTable(w.storage);
  if (name == "config/home/ore") return cityTable(w.ore);
  if (name == "config/home/vault") return cityTable(w.vault);
  return std::nullopt;
}

inline core::Ref<app::ManagerBase> hintCity(app::MyApp& app, const std::string& key) {
  return core::Ref<app::ManagerBase>(new city::CityMgr(app, key, {hintCityFile}));
}

class TaskStandIn final : public task::TaskMgr {
 public:
  TaskStandIn(app::MyApp& app, std::string key) : TaskMgr(app, std::move(key)) {}
  void DoTaskTmplGoTo(const core::Value& list) override { HintWorld::get().gotos.push_back(list); }
};

}  // namespace testsupport
