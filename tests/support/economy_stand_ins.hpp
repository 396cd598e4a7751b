#pragma once
// Stand-ins for the economy's managers, reached by key as the UI reaches
// them, for tests of views that draw currencies, rewards and costs:
//   "currency.currencymanager"  CURRENCY_TYPE, CURRENCY_NAME, GetCurrency,
//                               CheckCurrency, SetCurrency,
//                               GetCurrencyString, GetCurrencyName,
//                               GetCurrencyQuality
//   "drop.dropmanager"          DROP_TYPE, SetDrop for currency drops (other
//                               types: "can't show drop type %d")
//   "cost.costmgr"              SetCost for currency costs
// and a cost tooltip view "hint.hintcost" that records what it was made
// with and where it was shown. Each does what the economy promises the UI,
// no more; balances come from the player's "player" record in the
// player-data manager.
//
//   testsupport::EconomyStandIns::install(standIns);

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/stand_ins.hpp"

namespace testsupport {

namespace economy {

inline engine::Node* nodeOf(const core::Value& v) {
  return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
}
inline engine::ui::Text* textOf(const core::Value& v) { return dynamic_cast<engine::ui::Text*>(nodeOf(v)); }

inline const char* const kCurrencyNames[] = {"gold",    "coin",     "wood",     "stone", "iron",
                                             "crystal", "skillExp", "actionpt", "token", "soldierium",
                                             "honor",   "achieve",  "silver"};
inline const char* currencyName(double code) {
  if (code < 1 || code > 13 || code != std::floor(code)) return nullptr;
  return kCurrencyNames[static_cast<int>(code) - 1];
}

inline void setRed(engine::ui::Text& label) {
  engine::ui::Color4B c = label.getTextColor();
  c.r = 0xFF;
  c.g = 0;
  c.b = 0;
  label.setTextColor(c);
}

}  // namespace economy

class CurrencyManagerStandIn final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "currency.currencymanager";
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "CurrencyManager"; }

  static std::string GetCurrencyString(double v) {
    char buf[40];
    if (v >= 1e10)
      std::snprintf(buf, sizeof buf, "%0.1fB", std::floor(v / 1e8) / 10);
    else if (v >= 1e9)
      std::snprintf(buf, sizeof buf, "%0.2fB", std::floor(v / 1e7) / 100);
    else if (v >= 1e7)
      std::snprintf(buf, sizeof buf, "%0.1fM", std::floor(v / 1e5) / 10);
    else if (v >= 1e6)
      std::snprintf(buf, sizeof buf, "%0.2fM", std::floor(v / 1e4) / 100);
    else if (v >= 1e4)
      std::snprintf(buf, sizeof buf, "%0.1fK", std::floor(v / 100) / 10);
    else
      return core::toDisplayText(core::Value(v));
    return buf;
  }
  static double GetCurrencyQuality(double code) {
    static const double q[] = {5, 1, 1, 1, 1, 3, 3, 3, 3, 5, 2, 4, 1};
    return economy::currencyName(code) ? q[static_cast<int>(code) - 1] : 0;
  }

  core::Value GetCurrency(double code) {
    const char* name = economy::currencyName(code);
    const core::Value player =
        getApp().getManager("playerdata.playerdatamgr")->invoke("GetPlayerDataOne", core::Value("player"));
    if (!name || !player.isHost()) return {};
    return player.asHost().member(name);
  }
  bool CheckCurrency(double code, double value) {
    const core::Value have = GetCurrency(code);
    return value == 0 || (have.isNumber() && value <= have.asNumber());
  }
  void SetCurrency(double code, const core::Value& value, const core::Value& icon, const core::Value& amount,
                   const core::Value& nameLabel, bool check) {
    const char* name = economy::currencyName(code);
    if (!name) return;
    if (engine::Node* n = economy::nodeOf(icon)) {
      app::PortraitUtil::IconOptions sync;
      sync.sync = true;
      app::PortraitUtil::SetIcon(n, core::Value(std::string("currency/") + name), sync);
    }
    if (engine::ui::Text* label = economy::textOf(amount)) {
      label->setString(GetCurrencyString(value.numberOr(0)));
      if (check && !CheckCurrency(code, value.numberOr(0))) economy::setRed(*label);
    }
    if (engine::ui::Text* label = economy::textOf(nameLabel))
      label->setString(core::toDisplayText(app::Localization::GetDesc(name)));
  }

  core::Value member(std::string_view n) override {
    if (n == "CURRENCY_NAME") {
      auto t = core::Table::make();
      for (int i = 0; i < 13; ++i) t->set(core::Value(i + 1.0), core::Value(economy::kCurrencyNames[i]));
      return core::Value(t);
    }
    if (n == "CURRENCY_TYPE") {
      static const char* const kinds[] = {"RMB",      "Coin",  "Wood",       "Stone", "Iron",    "Crystal", "SkillExp",
                                          "ActionPt", "Token", "Soldierium", "Honor", "Achieve", "Silver"};
      auto t = core::Table::make();
      for (int i = 0; i < 13; ++i) t->set(kinds[i], core::Value(i + 1.0));
      return core::Value(t);
    }
    return ManagerBase::member(n);
  }
  core::Value call(std::string_view m, core::Args a) override {
    const double code = core::arg(a, 0).numberOr(0);
    if (m == "GetCurrency") return GetCurrency(code);
    if (m == "CheckCurrency") return core::Value(CheckCurrency(code, core::arg(a, 1).numberOr(0)));
    if (m == "GetCurrencyString") return core::Value(GetCurrencyString(code));
    if (m == "GetCurrencyQuality") return core::Value(GetCurrencyQuality(code));
    if (m == "GetCurrencyName") {
      const char* name = economy::currencyName(code);
      return name ? app::Localization::GetDesc(name) : core::Value();
    }
    if (m == "SetCurrency") {
      // (code, value, icon, amount label, name label, big-icon flag, check flag)
      SetCurrency(code, core::arg(a, 1), core::arg(a, 2), core::arg(a, 3), core::arg(a, 4), core::arg(a, 6).truthy());
      return {};
    }
    return ManagerBase::call(m, a);
  }
};

class DropManagerStandIn final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "drop.dropmanager";
  static constexpr double kCurrency = 1;
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "DropManager"; }

  core::Value member(std::string_view n) override {
    if (n == "DROP_TYPE") {
      return core::Value(core::Table::map({{"Currency", 1},
                                           {"Hero", 2},
                                           {"Soldier", 3},
                                           {"Item", 4},
                                           {"HomeSoldier", 5},
                                           {"Plot", 6},
                                           {"TeamSoldier", 11},
                                           {"PlayerXP", 13},
                                           {"TeamHeroXP", 20},
                                           {"TeamHeroEXP", 21},
                                           {"HeroSoul", 23},
                                           {"WarjoinerDevote", 26},
                                           {"WarDevote", 1001},
                                           {"SoldierCost", 1002}}));
    }
    return ManagerBase::member(n);
  }
  // SetDrop (record {type, param, amount}, icon, amount label, name label,
  // quality node, skip-amount flag).
  core::Value call(std::string_view m, core::Args a) override {
    if (m != "SetDrop") return ManagerBase::call(m, a);
    const core::Value& record = core::arg(a, 0);
    const core::Table* r = record.isTable() ? &record.asTable() : nullptr;
    const double type = r ? r->get("type").numberOr(0) : 0;
    if (type != kCurrency) {
      core::printError("can't show drop type %d", static_cast<int>(type));
      return {};
    }
    const double param = r->get("param").numberOr(0);
    const double amount = r->get("amount").numberOr(0);
    auto currency = getApp().getManager(CurrencyManagerStandIn::kKey);
    const core::Value nil;
    currency->invoke("SetCurrency", param, amount, core::arg(a, 1), core::arg(a, 2), core::arg(a, 3), nil, false);
    if (engine::ui::Text* label = economy::textOf(core::arg(a, 2)))
      label->setVisible(amount > 1 || core::arg(a, 5).truthy());
    if (engine::Node* quality = economy::nodeOf(core::arg(a, 4)))
      app::QualityUtil::SetQuality(*quality, CurrencyManagerStandIn::GetCurrencyQuality(param));
    return {};
  }
};

class CostMgrStandIn final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "cost.costmgr";
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "CostMgr"; }

  // SetCost (node, cost {type, param, value}, check flag, ...): currency
  // costs; gives the node and {width, height}.
  core::Value call(std::string_view m, core::Args a) override {
    if (m != "SetCost") return ManagerBase::call(m, a);
    engine::Node* node = economy::nodeOf(core::arg(a, 0));
    const core::Value& cost = core::arg(a, 1);
    const double type = cost.isTable() ? cost.asTable().get("type").numberOr(0) : 0;
    if (!node || type != 1) {
      core::printError("Unknown Cost Type:%d", static_cast<int>(type));
      return {};
    }
    engine::Node* icon = node->getChildByName("costIcon");
    auto* label = dynamic_cast<engine::ui::Text*>(node->getChildByName("costVal"));
    if (!icon) {
      auto made = engine::Node::create();
      made->setName("costIcon");
      made->setPosition(21, 0);
      made->setScale(0.4375f);
      node->addChild(made);
      icon = made.get();
    }
    if (!label) {
      auto made = engine::ui::Text::create("", "", 22);
      made->setName("costVal");
      made->setPosition(42, -4);
      made->setAnchorPoint({0, 0.5f});
      node->addChild(made);
      label = made.get();
    }
    const double param = cost.asTable().get("param").numberOr(0);
    const double value = cost.asTable().get("value").numberOr(0);
    auto currency = getApp().getManager(CurrencyManagerStandIn::kKey);
    label->setTextColor({255, 255, 255, label->getTextColor().a});
    if (core::arg(a, 2).truthy() && !currency->invoke("CheckCurrency", param, value).truthy()) economy::setRed(*label);
    const core::Value nil;
    currency->invoke("SetCurrency", param, value, core::Value(core::Ref<core::HostObject>(icon)),
                     core::Value(core::Ref<core::HostObject>(label)), nil, nil, false);
    return core::Value(core::Table::map({{"width", label->getContentSize().width + 42}, {"height", 42}}));
  }
};

// "hint.hintcost": what each tooltip was made with and where it was shown.
class HintCostStandIn final : public app::ViewBase {
 public:
  struct Shown {
    core::Value entry;
    core::Value point;
    core::Value direction;
  };
  static inline std::vector<Shown> shown;

  HintCostStandIn(app::MyApp& app, std::string name, core::Args args)
      : ViewBase(app, std::move(name), args), entry_(core::arg(args, 0)) {}
  core::Value call(std::string_view m, core::Args a) override {
    if (m != "ShowHint") return ViewBase::call(m, a);
    shown.push_back({entry_, core::arg(a, 0), core::arg(a, 1)});
    return {};
  }

 private:
  core::Value entry_;
};

struct EconomyStandIns {
  static void install(StandIns& standIns) {
    HintCostStandIn::shown.clear();
    standIns.manager<CurrencyManagerStandIn>(CurrencyManagerStandIn::kKey)
        .manager<DropManagerStandIn>(DropManagerStandIn::kKey)
        .manager<CostMgrStandIn>(CostMgrStandIn::kKey)
        .view<HintCostStandIn>("hint.hintcost");
  }
};

}  // namespace testsupport
