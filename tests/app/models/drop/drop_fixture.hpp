#pragma once
// The drop tests' app: the item fixture's files and app, with the drop
// manager, the real currency manager and stand-ins for the hero and soldier
// managers, each doing its line of the neighbour's contract.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/models/currency/currencymanager.hpp"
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

class DropFixture : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    native::NetWork::instance().reset();
    ItemFixture::SetUp();
    // Managers are made on first request, so the catalog may still grow.
    standIns_.manager<HeroStandIn>(DropManager::kHeroKey)
        .manager<SoldierStandIn>(DropManager::kSoldierKey);
    currency::registerCurrencyManager();
    HeroStandIn::names = {{101, "亚瑟"}};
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
