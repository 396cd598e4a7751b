#pragma once
// The economy tests' app: the player-data manager over a small schema (the
// "player" record with the thirteen balances, "actPoint" pools and "item"
// stacks), the currency manager, recording toasts, alerts and scene views,
// on a device clock fixed at kNoon (the server clock before its first
// sync). A fixture that needs more managers registers them in
// registerMore(), before the app is made.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"
#include "engine/clock.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"

namespace economytest {

inline constexpr const char* kEconomySchema = R"({
  "player": {"fields": [
    {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"}, {"name": "wood", "type": "number"},
    {"name": "stone", "type": "number"}, {"name": "iron", "type": "number"}, {"name": "crystal", "type": "number"},
    {"name": "skillExp", "type": "number"}, {"name": "actionpt", "type": "number"}, {"name": "token", "type": "number"},
    {"name": "soldierium", "type": "number"}, {"name": "honor", "type": "number"},
    {"name": "achieve", "type": "number"}, {"name": "silver", "type": "number"}]},
  "actPoint": {"fields": [{"name": "currencyType", "type": "number"}, {"name": "buyAmt", "type": "number"},
                          {"name": "freshTime", "type": "number"}]},
  "item": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "stack", "type": "number"}]}
})";

// 2026-03-10 12:00:00 UTC.
inline constexpr std::int64_t kNoon = 1773144000;

class EconomyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    engine::setDeviceClock([] { return kNoon; });
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyManager();
    registerMore();
    standIns_.service<app::Toasts>(toasts).service<app::Alerts>(alerts).service<app::SceneViews>(views);
    app_ = app::MyApp::create();
    data().setDataStruct(native::playerdata::parseSchema(kEconomySchema, "economy schema"));
    data().resetData();
    testsupport::clearLog();
  }
  void TearDown() override {
    app_ = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    engine::setDeviceClock(nullptr);
    testsupport::resetAppSingletons();
  }
  virtual void registerMore() {}

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  currency::CurrencyManager& currencies() { return *app_->manager<currency::CurrencyManager>(); }

  // Rows of one tag, values in the schema's field order.
  void sync(const std::string& tag, std::vector<native::playerdata::SyncRow> rows) {
    const auto& st = *data().m_tDataStruct.at(tag);
    native::playerdata::SyncTable t{tag, static_cast<double>(st.structtag), std::move(rows), {}};
    data().OnSyncData(*native::playerdata::encodeSyncData({t}, {}));
  }
  // The "player" record holding one balance (the others 0).
  void balance(int code, double value) {
    std::vector<core::Value> values(13, core::Value(0));
    values[static_cast<std::size_t>(code - 1)] = core::Value(value);
    sync("player", {{1, std::move(values)}});
  }
  // The pool record of a currency.
  void pool(int code, double buyAmt, double freshTime) {
    sync("actPoint", {{static_cast<double>(code), {core::Value(code), core::Value(buyAmt), core::Value(freshTime)}}});
  }
  void stack(double tmplId, double amount) { sync("item", {{tmplId, {core::Value(tmplId), core::Value(amount)}}}); }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
  core::Ref<app::MyApp> app_;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace economytest
