#pragma once
// The smithy model's tests: the economy fixture's app over a schema with
// the smithy's records, the cost and item managers on the shipped
// templates, the forge manager over the shipped tables with files added or
// replaced as texts, the city over the shipped buildings with its smithy's
// record at smithLevel() (1 unless a test sets it),
// and a server clock the test sets (UTC zone).

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/models/item/registration.hpp"
#include "core/table.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace forgetest {

inline constexpr const char* kForgeSchema = R"({
  "player": {"fields": [{"name": "forgepos", "type": "number"}, {"name": "gold", "type": "number"},
                        {"name": "coin", "type": "number"}]},
  "equip": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "heroId", "type": "number"},
                       {"name": "forgeEndtime", "type": "number"}, {"name": "forgePos", "type": "number"},
                       {"name": "new", "type": "number"}]},
  "equipExAttr": {"fields": [{"name": "equipId", "type": "number"}, {"name": "tmplId", "type": "number"},
                             {"name": "value", "type": "number"}, {"name": "randTmplId", "type": "number"},
                             {"name": "randValue", "type": "number"}, {"name": "lock", "type": "number"}]},
  "heroequip": {"fields": [{"name": "heroId", "type": "number"}, {"name": "equipId", "type": "number"}]},
  "item": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "stack", "type": "number"}]},
  "homebuilding": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"}]}
})";

// The shipped city's smithy (func 24).
inline constexpr double kSmithy = 124;

// 2026-03-10, a Tuesday (weekday 3), 00:00:00 UTC.
inline constexpr double kTuesday = 1773100800;
inline double at(double day, int h, int m = 0, int s = 0) { return kTuesday + day * 86400 + h * 3600 + m * 60 + s; }

class ForgeFixture : public economytest::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    data().setDataStruct(native::playerdata::parseSchema(kForgeSchema, "forge schema"));
    data().resetData();
    app::setServerTimeSource([this] { return now_; });
    smithLevel(1);
  }
  void TearDown() override {
    app::setServerTimeSource({});
    app::SyncTimer::resetState();
    EconomyFixture::TearDown();
  }
  void registerMore() override {
    app::SyncTimer::resetState();
    cost::registerCostModels();
    item::registerItemModels();
    city::registerCityMgr();
    standIns_.manager(forge::ForgeManager::kKey, [this](app::MyApp& app, const std::string& key) {
      forge::ForgeManager::Options o;
      o.tunables = tunables_;
      o.reader = [this](std::string_view name) -> std::optional<std::string> {
        if (auto it = files_.find(std::string(name)); it != files_.end()) return it->second;
        return app::gameFileReader()(name);
      };
      return core::Ref<app::ManagerBase>(new forge::ForgeManager(app, key, std::move(o)));
    });
  }

  forge::ForgeManager& forgeMgr() { return *app_->manager<forge::ForgeManager>(); }
  // The smithy's record on the shipped city: its level as the server sends it.
  void smithLevel(double level) {
    testsupport::syncRecord(data(), "homebuilding", kSmithy,
                            {{"tmplId", core::Value(kSmithy)}, {"level", core::Value(level)}});
  }
  // Files the forge manager reads in place of the shipped ones; before its first use.
  void file(const std::string& name, std::string text) { files_[name] = std::move(text); }
  forge::Tunables& tunables() { return tunables_; }
  void clock(double t) { now_ = t; }

  void player(double forgepos, double gold = 0, double coin = 0) {
    sync("player", {{1, {core::Value(forgepos), core::Value(gold), core::Value(coin)}}});
  }
  void piece(double id, double tmpl, double hero = 0, double forgeEnd = 0, double forgePos = 0) {
    sync("equip",
         {{id, {core::Value(tmpl), core::Value(hero), core::Value(forgeEnd), core::Value(forgePos), core::Value(0)}}});
  }
  void worn(double id, double hero, double equipId) {
    sync("heroequip", {{id, {core::Value(hero), core::Value(equipId)}}});
  }
  void item(double id, double tmpl, double stackSize) {
    sync("item", {{id, {core::Value(tmpl), core::Value(stackSize)}}});
  }

  double now_ = kTuesday;

 private:
  forge::Tunables tunables_;
  std::map<std::string, std::string> files_;
  testsupport::StandIns standIns_;
};

}  // namespace forgetest
