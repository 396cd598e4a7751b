#pragma once
// The drop tests' app: the item fixture's files and app, with the drop
// manager and stand-ins for the currency, hero and soldier managers, each
// doing its line of the neighbour's contract.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/models/drop/dropmanager.hpp"
#include "app/models/drop/registration.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/app/models/item/item_fixture.hpp"

namespace droptest {

using core::Value;
using drop::DropManager;

// A neighbour whose one method gives a template {name = ...} by id.
template <const char* kType, const char* kMethod>
class TemplateStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::map<double, std::string> names;
  std::string_view typeName() const override { return kType; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != kMethod) return ManagerBase::call(method, args);
    auto it = names.find(core::arg(args, 0).numberOr(-1));
    if (it == names.end()) return {};
    return Value(core::Table::map({{Value("name"), Value(it->second)},
                                   {Value("quality"), Value(4)},
                                   {Value("icon"), Value("h" + core::formatNumber(core::arg(args, 0).numberOr(0)))}}));
  }
};
constexpr char kHero[] = "HeroManager", kHeroMethod[] = "GetHeroTemplate";
constexpr char kSoldier[] = "SoldierManager", kSoldierMethod[] = "GetSoldierTemplate";
using HeroStandIn = TemplateStandIn<kHero, kHeroMethod>;
using SoldierStandIn = TemplateStandIn<kSoldier, kSoldierMethod>;

// Currencies 1 and 2: names, field names, qualities, the short form up to
// thousands, and SetSpeCurrency recorded as "type value".
class CurrencyStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::vector<std::string> speCalls;
  std::string_view typeName() const override { return "CurrencyManager"; }
  core::Value member(std::string_view name) override {
    if (name != "CURRENCY_NAME") return ManagerBase::member(name);
    return Value(core::Table::map({{Value(1), Value("gold")}, {Value(2), Value("coin")}}));
  }
  core::Value call(std::string_view method, core::Args args) override {
    const double v = core::arg(args, 0).numberOr(-1);
    if (method == "GetCurrencyName") return v == 1 ? Value("钻石") : v == 2 ? Value("金币") : Value();
    if (method == "GetCurrencyQuality") return Value(v == 1 ? 5 : v == 2 ? 3 : 0);
    if (method == "GetCurrencyString")
      return Value(v < 1000 ? core::formatNumber(v) : core::strprintf("%.1fK", std::floor(v / 100) / 10));
    if (method == "SetSpeCurrency") {
      speCalls.push_back(core::formatNumber(v) + " " + core::formatNumber(core::arg(args, 1).numberOr(-1)));
      return {};
    }
    return ManagerBase::call(method, args);
  }
};

class DropFixture : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    native::NetWork::instance().reset();
    ItemFixture::SetUp();
    // Managers are made on first request, so the catalog may still grow.
    standIns_.manager<HeroStandIn>(DropManager::kHeroKey)
        .manager<SoldierStandIn>(DropManager::kSoldierKey)
        .manager<CurrencyStandIn>(DropManager::kCurrencyKey);
    HeroStandIn::names = {{101, "亚瑟"}};
    CurrencyStandIn::speCalls.clear();
    SoldierStandIn::names = {{3001, "步兵"}};
    drop::registerDropModels();
  }
  void TearDown() override {
    ItemFixture::TearDown();
    native::NetWork::instance().reset();
  }
  DropManager& drops() { return *app_->manager<DropManager>(); }

  static void deliver(std::vector<double> fields) {
    auto msg = native::QelNetMsg::create();
    msg->WriteType(native::MSG_TAG::Remote_DropInfo);
    for (double f : fields) msg->WriteNumber(f);
    native::NetWork::instance().injectReceived(msg);
    native::NetWork::instance().poll();
  }

 private:
  testsupport::StandIns standIns_;
};

}  // namespace droptest
