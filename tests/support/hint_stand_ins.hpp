#pragma once
// Stand-ins for the neighbours the tooltips reach by key, each doing
// exactly its service line and nothing more, answering from HintWorld:
//   - HintItemStandIn ("item.itemmanager"): GetItemTemplate,
//     GetSourceGotoTemplate;
//   - HeroStandIn ("hero.heromanager"): GetHeroTemplate, GetLevelMaxExp,
//     GetTalentLv;
//   - SoldierStandIn ("soldier.soldiermanager"): GetSoldierTemplate,
//     SetSoldierLevelTag, GetSoldierAttrs, GetSoldierActiveSkills;
//   - CityStandIn ("city.citymgr"): Storage, Ore, OreIncrease,
//     BuildingFunc_Soldier, GetBuildingTmplOne, GetBuildingTmpls,
//     GetBuildingLevel, GetStorageTmpl, GetOreTmpl, GetVaultTmpl,
//     GetChurchSoldierLv;
//   - TaskStandIn ("task.taskmgr"): DoTaskTmplGoTo, recorded;
//   - MagicNumberStandIn ("magicnumber"): GetNum, ten times the level.
// Header-only.

#include <map>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"

namespace testsupport {

struct HintWorld {
  std::map<double, core::Value> items, sources, heroes, soldiers;   // templates by id
  std::map<double, double> levelMaxExp;                             // level -> needed (any quality)
  std::map<double, double> talentLv;                                // star -> talent level
  std::map<double, core::Value> attrs;                              // soldier id -> attributes
  std::map<double, std::vector<std::pair<double, double>>> active;  // soldier id -> (skId, skLv)
  std::vector<std::string> activeAsked;                             // "id,star,skip"
  std::map<double, core::Value> buildings;                          // city building templates by id
  std::map<double, double> buildingLevels;                          // template id -> level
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

class HintItemStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "ItemManager"; }
  core::Value call(std::string_view method, core::Args args) override {
    auto& w = HintWorld::get();
    if (method == "GetItemTemplate") return lookup(w.items, core::arg(args, 0));
    if (method == "GetSourceGotoTemplate") return lookup(w.sources, core::arg(args, 0));
    return ManagerBase::call(method, args);
  }
};

class HeroStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "HeroManager"; }
  core::Value call(std::string_view method, core::Args args) override {
    auto& w = HintWorld::get();
    if (method == "GetHeroTemplate") return lookup(w.heroes, core::arg(args, 0));
    if (method == "GetLevelMaxExp") {
      auto it = w.levelMaxExp.find(core::arg(args, 1).numberOr(-1));
      return it == w.levelMaxExp.end() ? core::Value() : core::Value(it->second);
    }
    if (method == "GetTalentLv") {
      auto it = w.talentLv.find(core::arg(args, 1).numberOr(-1));
      return it == w.talentLv.end() ? core::Value(1) : core::Value(it->second);
    }
    return ManagerBase::call(method, args);
  }
};

class SoldierStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "SoldierManager"; }
  core::Value call(std::string_view method, core::Args args) override {
    auto& w = HintWorld::get();
    const core::Value& id = core::arg(args, 0);
    if (method == "GetSoldierTemplate") return lookup(w.soldiers, id);
    if (method == "SetSoldierLevelTag") {
      // No level-up records here: the level itself.
      const core::Value& label = core::arg(args, 2);
      if (label.isHost())
        if (auto* n = dynamic_cast<engine::Node*>(&label.asHost())) {
          core::Value lv = core::arg(args, 1);
          app::ViewUtil::SetLocalString(n, core::Args(&lv, 1));
        }
      return {};
    }
    if (method == "GetSoldierAttrs") return lookup(w.attrs, id);
    if (method == "GetSoldierActiveSkills") {
      w.activeAsked.push_back(core::formatNumber(id.numberOr(0)) + "," +
                              core::formatNumber(core::arg(args, 1).numberOr(0)) + "," +
                              (core::arg(args, 2).truthy() ? "skip" : "check"));
      auto list = core::Table::make();
      double i = 1;
      for (const auto& [sk, lv] : w.active[id.numberOr(0)]) {
        auto e = core::Table::map({{"skId", core::Value(sk)}});
        if (lv > 0) e->set("skLv", core::Value(lv));
        list->set(core::Value(i++), core::Value(e));
      }
      return core::Value(list);
    }
    return ManagerBase::call(method, args);
  }
};

class CityStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "CityMgr"; }
  core::Value member(std::string_view name) override {
    if (name == "Storage") return 1;
    if (name == "Ore") return 2;
    if (name == "OreIncrease") return 3;
    if (name == "BuildingFunc_Soldier") return 6;
    return ManagerBase::member(name);
  }
  core::Value call(std::string_view method, core::Args args) override {
    auto& w = HintWorld::get();
    const core::Value& a = core::arg(args, 0);
    if (method == "GetBuildingTmplOne") {
      for (const auto& entry : w.buildings) {
        const auto& t = entry.second;  // clang 14 does not capture structured bindings
        bool all = true;
        a.asTable().forEach([&](const core::Value& k, const core::Value& v) {
          if (!(t.asTable().get(k) == v)) all = false;
        });
        if (all) return t;
      }
      return {};
    }
    if (method == "GetBuildingTmpls") {
      auto t = core::Table::make();
      for (const auto& [id, b] : w.buildings) t->set(core::Value(id), b);
      return core::Value(t);
    }
    if (method == "GetBuildingLevel") {
      auto it = w.buildingLevels.find(a.numberOr(-1));
      return it == w.buildingLevels.end() ? 0.0 : it->second;
    }
    if (method == "GetStorageTmpl") return lookup(w.storage, a);
    if (method == "GetOreTmpl") return lookup(w.ore, a);
    if (method == "GetVaultTmpl") return lookup(w.vault, a.isNil() ? core::Value(w.vaultLevel) : a);
    if (method == "GetChurchSoldierLv") return w.churchLv;
    return ManagerBase::call(method, args);
  }
};

class TaskStandIn final : public task::TaskMgr {
 public:
  TaskStandIn(app::MyApp& app, std::string key) : TaskMgr(app, std::move(key)) {}
  void DoTaskTmplGoTo(const core::Value& list) override { HintWorld::get().gotos.push_back(list); }
};

class MagicNumberStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "MagicNumber"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "GetNum") return ManagerBase::call(method, args);
    return core::arg(args, 0).numberOr(0) * 10;
  }
};

}  // namespace testsupport
