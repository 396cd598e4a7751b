/*
 * Builds an app around a real events manager whose surroundings are all held by the fixture, so a
 * test sets public members and reads the recorders afterwards. SetUp registers a factory for the
 * manager, and the factory runs when acts() is first called; the table texts and pageIndex must be
 * changed before that. Player records go in through sync() as rows matched to the schema by
 * position, and the server's time and zone through clockAt(). The manager's callbacks point back
 * into the fixture, so TearDown lets go of the app while the members still live.
 */
#pragma once
// The events manager over table files given as texts (each test may
// replace any before the manager is first asked for; reads counted by
// file), the player-data mirror over the event records, recording alerts,
// the channel side as recorders, and a server clock set through
// Base_TimeSync with its zone.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/clock.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace activitytest {

// The order of the fields matters as much as their names, because sync() takes bare values. A
// paydailyreward row of {102, kMidnight, 0} means tmplId 102, endTime kMidnight and refreshTime 0.
// Moving a field here silently changes the meaning of such rows in the tests.
inline constexpr const char* kSchema = R"({
  "player": {"fields": [{"name": "name", "type": "string"}, {"name": "level", "type": "number"},
                        {"name": "payment", "type": "number"}, {"name": "gold", "type": "number"}]},
  "payinfo": {"fields": [{"name": "firstPay", "type": "number"}, {"name": "dailyFirstPayTime", "type": "number"}]},
  "paydailyreward": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "endTime", "type": "number"},
                                {"name": "refreshTime", "type": "number"}]},
  "paygrowplan": {"fields": [{"name": "taken", "type": "number"}]},
  "activitydinner": {"fields": [{"name": "getTimes", "type": "number"}, {"name": "times", "type": "number"},
                                {"name": "refreshTime", "type": "number"}]},
  "recharge": {"fields": [{"name": "actId", "type": "number"}, {"name": "gropId", "type": "number"},
                          {"name": "beginTime", "type": "number"}, {"name": "endTime", "type": "number"},
                          {"name": "rechargeParam", "type": "number"}, {"name": "bitGetReward", "type": "number"},
                          {"name": "refreshTime", "type": "number"}]},
  "yuchongzhireward": {"fields": [{"name": "nItemId", "type": "number"}, {"name": "nNewPlayerId", "type": "number"}]}
})";

// 2026-03-10 00:00:00 UTC.
inline constexpr std::int64_t kMidnight = 1773100800;

// A payment.json template: id, kind, CNY price and optional USD price.
inline std::string paymentTmpl(int id, int kind, double cny, std::optional<double> usd = {}, double value = 60) {
  // The USD price is added only when one is given, so a template without it has no such key at
  // all. For example paymentTmpl(1, 3, 600) gives id 1, type 3, the title "pack 1", a CNY value of
  // 600, a currencyValue of 60 and the product id "ios.1".
  std::string cost = R"("CNY": {"symbol": "¥", "value": )" + core::formatNumber(cny) + "}";
  if (usd) cost += R"(, "USD": {"symbol": "$", "value": )" + core::formatNumber(*usd) + "}";
  return R"({"id": )" + std::to_string(id) + R"(, "type": )" + std::to_string(kind) + R"(, "title": "pack )" +
         std::to_string(id) + R"(", "costmoney": {)" + cost + R"(}, "currencyValue": )" + core::formatNumber(value) +
         R"(, "resid": 1, "iosProductId": "ios.)" + std::to_string(id) + R"("})";
}

class ActivityFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    app::SyncTimer::resetState();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    // The device clock stands still at kMidnight, so no result depends on when or how long a test
    // runs.
    engine::setDeviceClock([] { return kMidnight; });
    // The defaults are small but chosen for edge cases: the first aim day lists its quests out of
    // order, and the dinner table has a second row that must be ignored. Payment 102 is of type 1,
    // a month card, and payment 1 is not.
    files = {
        {"config/aimtask/aimtask", "{{tasks = {1104, 1101, 1103, 1102}}, {tasks = {1201}}}"},
        {"config/activity/sign/sign", "{{id = 1, dropList = {}}, {id = 2, dropList = {}}}"},
        {"config/payment/payment.json", "[" + paymentTmpl(1, 3, 600) + "," + paymentTmpl(102, 1, 2500) + "]"},
        {"config/payment/paygrowplan", "{{playerLv = 5}, {playerLv = 10}}"},
        {"config/activity/acttimedrop/activitytimedrop", "{{actpoint = 50, from = 12, to = 14}}"},
        {"config/activity/activitydinner", "{{fromhour = 8, tohour = 24, gettimes = 4}, {fromhour = 1}}"},
        {"config/activity/dailysell/dailysell", "{{id = 1, worldLevel = 0}}"},
        {"config/activity/activityrecharge", "{{name = \"a\", groupId = 1, type = 2}}"},
    };
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyManager();
    standIns_.manager(activity::ActivityManager::kKey, [this](app::MyApp& app, const std::string& key) {
      activity::ActivityManager::Options o;
      o.reader = [this](std::string_view name) -> std::optional<std::string> {
        // Counts before looking the file up, so an attempt to read a missing table is counted as
        // well. The missing table itself is reported as nullopt, not as an empty text.
        ++reads[std::string(name)];
        auto it = files.find(std::string(name));
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
      };
      // This value is copied when the manager is made, so a later change of pageIndex has no
      // effect. The callbacks below read the fixture's members at each call, and onPrePayPlatform
      // and channel can therefore be changed at any time.
      o.pageIndex = pageIndex;
      o.needsPrePay = [this] { return onPrePayPlatform; };
      o.channelName = [this] { return channel; };
      o.platformOpt = [this](int opt) { platformOpts.push_back(opt); };
      o.pay = [this](const core::Ref<core::Table>& info) { payments.push_back(info); };
      return core::Ref<app::ManagerBase>(new activity::ActivityManager(app, key, std::move(o)));
    });
    standIns_.service<app::Alerts>(alerts).service<app::Toasts>(toasts);
    app_ = app::MyApp::create();
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "activity schema"));
    data().resetData();
    testsupport::clearLog();
  }
  // The app goes first, while the members its callbacks use still exist. The global app pointer,
  // the host and the clock are then unset, so that nothing of this test is reached from the next.
  void TearDown() override {
    app_ = nullptr;
    app::AppStatic = nullptr;
    app::setAppHost(nullptr);
    engine::setDeviceClock(nullptr);
    app::SyncTimer::resetState();
    testsupport::resetAppSingletons();
  }

  // The first call makes the manager and may read its tables. Later calls in the same test return
  // that manager, with the changes made to it.
  activity::ActivityManager& acts() { return *app_->manager<activity::ActivityManager>(); }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }

  // The server clock reads time, its zone offset by zone seconds.
  void clockAt(std::int64_t time, std::int64_t zone = 0) { wire.serverClockAt(time, zone); }
  // Rows of one tag, values in the schema's field order.
  void sync(const std::string& tag, std::vector<native::playerdata::SyncRow> rows) {
    testsupport::syncRows(data(), tag, std::move(rows));
  }
  // Removes all records of the tag, which a table-driven test needs between cases so that the rows
  // of one case don't stay for the next.
  void drop(const std::string& tag) { data().DeletePlayerDataAll(tag); }

  // Keyed by the name the manager asks for, which has an extension only for payment.json. Erasing
  // a key makes that table missing.
  std::map<std::string, std::string> files;
  std::map<std::string, int> reads;  // by file name
  // The empty map means an override that moves no page, which gives the plain configured order.
  // Resetting the optional to no value makes the manager use the shipped override instead.
  std::optional<std::map<std::string, double>> pageIndex = std::map<std::string, double>{};
  bool onPrePayPlatform = false;
  std::string channel;
  std::vector<int> platformOpts;
  std::vector<core::Ref<core::Table>> payments;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;
  testsupport::Wire wire;
  core::Ref<app::MyApp> app_;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace activitytest
