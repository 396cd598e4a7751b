#pragma once
// The drop tests' app: the item fixture's files and app, with the drop
// manager and the real currency, hero and soldier managers, the last two
// with a hero and a soldier of their own.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/app/models/item/item_fixture.hpp"

namespace droptest {

using core::Value;
using drop::DropManager;

// The game's files, with hero 101 ("亚瑟", quality 4, head "h101") and
// soldier 3001 ("步兵") of their own; no other hero or soldier.
inline app::FileReader neighbourFiles() {
  return [](std::string_view name) -> std::optional<std::string> {
    if (name == "config/heros/101") return R"({tmplid = 101, name = "亚瑟", quality = 4, icon = "h101"})";
    if (name == "config/soldiers/3001")
      return R"({tmplid = 3001, name = "步兵", quality = 4, skills = {[-1] = {skId = 1}}})";
    if (name.starts_with("config/heros/") || name.starts_with("config/soldiers/")) return std::nullopt;
    return app::gameFileReader()(name);
  };
}

class DropFixture : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    native::NetWork::instance().reset();
    ItemFixture::SetUp();
    // Managers are made on first request, so the catalog may still grow.
    standIns_
        .manager(hero::HeroManager::kKey,
                 [](app::MyApp& a, const std::string& key) {
                   hero::HeroManager::Options o;
                   o.reader = neighbourFiles();
                   return core::Ref<app::ManagerBase>(new hero::HeroManager(a, key, std::move(o)));
                 })
        .manager(soldier::SoldierManager::kKey, [](app::MyApp& a, const std::string& key) {
          soldier::SoldierManager::Options o;
          o.reader = neighbourFiles();
          return core::Ref<app::ManagerBase>(new soldier::SoldierManager(a, key, std::move(o)));
        });
    currency::registerCurrencyManager();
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
