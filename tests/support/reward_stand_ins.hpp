#pragma once
// Stand-ins for the neighbours that reward effects reach by key or view
// name, each doing exactly its service line and nothing more:
//   - CurrencyStandIn ("currency.currencymanager"): CURRENCY_NAME,
//     GetCurrencyQuality, GetCurrency (from `amounts`);
//   - ItemStandIn ("item.itemmanager"): GetItemTemplate, GetEquipTemplate
//     (from `items` and `equips`);
//   - DropStandIn ("drop.dropmanager"): GetDropName;
//   - HudStandIn: a HUD view that records the calls it is offered
//     (LockCurrency, AddCurrency, UnlockCurrency, LockActionPoint, ...)
//     as "LockCurrency(2, AnimationUtil, 3)" in hudCalls(), and answers
//     GetResDestPos and the other target queries from `targets`.
// Header-only.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/viewbase.hpp"

namespace testsupport {

inline std::string describeCall(std::string_view name, core::Args args) {
  std::string s(name);
  s += "(";
  for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + core::toDisplayText(args[i]);
  return s + ")";
}

struct RewardWorld {
  std::map<int, double> amounts;                // currency type -> player's amount
  std::map<double, core::Value> items, equips;  // template id -> template
  std::vector<std::string> hudCalls;
  static RewardWorld& get() {
    static RewardWorld w;
    return w;
  }
  void clear() { *this = RewardWorld(); }
};

class CurrencyStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "CurrencyStandIn"; }
  core::Value member(std::string_view name) override {
    if (name != "CURRENCY_NAME") return ManagerBase::member(name);
    auto t = core::Table::make();
    const char* names[] = {"gold",     "coin",  "wood",       "stone", "iron",    "crystal", "skillExp",
                           "actionpt", "token", "soldierium", "honor", "achieve", "silver"};
    for (int i = 0; i < 13; ++i) t->set(core::Value(i + 1.0), core::Value(names[i]));
    return core::Value(t);
  }
  core::Value call(std::string_view method, core::Args args) override {
    const int type = static_cast<int>(core::arg(args, 0).numberOr(0));
    if (method == "GetCurrencyQuality") {
      static const std::map<int, int> q{{1, 5}, {2, 1}, {3, 1},  {4, 1},  {5, 1},  {6, 3}, {7, 3},
                                        {8, 3}, {9, 3}, {10, 5}, {11, 2}, {12, 4}, {13, 1}};
      auto it = q.find(type);
      return it == q.end() ? 0.0 : static_cast<double>(it->second);
    }
    if (method == "GetCurrency") {
      auto& a = RewardWorld::get().amounts;
      auto it = a.find(type);
      return it == a.end() ? core::Value() : core::Value(it->second);
    }
    return ManagerBase::call(method, args);
  }
};

class ItemStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "ItemStandIn"; }
  core::Value call(std::string_view method, core::Args args) override {
    auto& w = RewardWorld::get();
    const double id = core::arg(args, 0).numberOr(0);
    auto find = [&](const std::map<double, core::Value>& m) {
      auto it = m.find(id);
      return it == m.end() ? core::Value() : it->second;
    };
    if (method == "GetItemTemplate") return find(w.items);
    if (method == "GetEquipTemplate") return find(w.equips);
    return ManagerBase::call(method, args);
  }
};

class DropStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "DropStandIn"; }
  // Currencies and items by their names; other types "掉落类型" + type.
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "GetDropName") return ManagerBase::call(method, args);
    const core::Value& drop = core::arg(args, 0);
    const double type = drop.isTable() ? drop.asTable().get("type").numberOr(0) : 0;
    const double param = drop.isTable() ? drop.asTable().get("param").numberOr(0) : 0;
    if (type == 4) {
      auto it = RewardWorld::get().items.find(param);
      if (it != RewardWorld::get().items.end()) return it->second.asTable().get("name");
    }
    return core::Value("掉落类型" + core::formatNumber(type));
  }
};

// A HUD view offering the operations in `offered`; targets answer the
// position queries ({x, y} or nothing).
class HudStandIn : public app::ViewBase {
 public:
  HudStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "HudStandIn"; }

  std::set<std::string, std::less<>> offered;
  std::map<std::string, core::Value, std::less<>> targets;  // query -> answer
  core::Ref<engine::Node> actBar;                           // loadingBarActPt

  core::Value member(std::string_view name) override {
    if (name == "loadingBarActPt") return actBar ? core::Value(actBar) : core::Value();
    if (offered.count(name)) {
      std::string n(name);
      return core::Value(core::function([this, n](core::Args a) { return call(n, a); }));
    }
    return ViewBase::member(name);
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "init") return {};  // the persistent HUD's re-initialisation
    if (!offered.count(method)) return ViewBase::call(method, args);
    auto it = targets.find(method);
    if (it != targets.end()) return it->second;
    RewardWorld::get().hudCalls.push_back(describeCall(method, args));
    return {};
  }
};

}  // namespace testsupport
