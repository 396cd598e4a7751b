#pragma once
// Stand-ins for the neighbours that reward effects reach by service, key or
// view name, each doing exactly its service line and nothing more:
//   - CurrencyLooksFake (app::CurrencyLooks): the thirteen currencies'
//     field names and qualities;
//   - ItemTemplatesFake (app::ItemTemplates): templates from `items`, else
//     `equips`;
//   - DropStandIn ("drop.dropmanager"): GetDropName;
//   - HudStandIn: a HUD view that records the calls it is offered
//     (LockCurrency, AddCurrency, UnlockCurrency, LockActionPoint, ...)
//     as "LockCurrency(2, AnimationUtil, 3)" in hudCalls(), and answers
//     GetResDestPos and the other target queries from `targets`.
// Header-only.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/services/currencylooks.hpp"
#include "app/controls/common/services/itemtemplates.hpp"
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
  std::map<double, core::Value> items, equips;  // template id -> template
  std::vector<std::string> hudCalls;
  static RewardWorld& get() {
    static RewardWorld w;
    return w;
  }
  void clear() { *this = RewardWorld(); }
};

// The currency field names and qualities, by code from 1.
inline const std::vector<std::pair<const char*, int>>& standInCurrencies() {
  static const std::vector<std::pair<const char*, int>> table{
      {"gold", 5},     {"coin", 1},  {"wood", 1},       {"stone", 1}, {"iron", 1},    {"crystal", 3}, {"skillExp", 3},
      {"actionpt", 3}, {"token", 3}, {"soldierium", 5}, {"honor", 2}, {"achieve", 4}, {"silver", 1}};
  return table;
}

class CurrencyLooksFake final : public app::CurrencyLooks {
 public:
  std::optional<std::string> currencyName(int code) override {
    const auto& t = standInCurrencies();
    if (code < 1 || code > static_cast<int>(t.size())) return std::nullopt;
    return t[static_cast<std::size_t>(code - 1)].first;
  }
  int currencyQuality(int code) override {
    const auto& t = standInCurrencies();
    return code < 1 || code > static_cast<int>(t.size()) ? 0 : t[static_cast<std::size_t>(code - 1)].second;
  }
};

class ItemTemplatesFake final : public app::ItemTemplates {
 public:
  core::Value itemOrEquipTemplate(double id) override {
    auto& w = RewardWorld::get();
    if (auto it = w.items.find(id); it != w.items.end()) return it->second;
    auto it = w.equips.find(id);
    return it == w.equips.end() ? core::Value() : it->second;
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
