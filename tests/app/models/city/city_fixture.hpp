/*
 * Builds a test app in which the city model reads its tables from strings kept in memory, and
 * counts those reads. Helpers push player and building rows through the player-data sync and set
 * the clock by a server message, so the model is fed by data rather than by direct calls. Its
 * table source is chosen when the manager is made.
 */
#pragma once
// The city tests' app: the economy fixture's managers and stand-ins, the
// cost manager, a player-data schema with the city's records, and the city
// model over table files given as texts (files() before the first call to
// city(); a file not given is missing). shipped() reads the game's files.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/support/payments_stand_in.hpp"

namespace citytest {

// The rows synced by the helpers below are positional, so the order of the fields here is a
// contract: player() fills playerId, worker, trainer, gold and coin in turn. Moving a field here
// without changing its helper would put values under the wrong names.
inline constexpr const char* kCitySchema = R"({
  "player": {"fields": [
    {"name": "playerId", "type": "number"}, {"name": "worker", "type": "number"},
    {"name": "trainer", "type": "number"}, {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"}]},
  "homebuilding": {"fields": [
    {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
    {"name": "upgradeTime", "type": "number"}, {"name": "refreshTime", "type": "number"},
    {"name": "posId", "type": "number"}, {"name": "upgradeCsKey", "type": "string"}]},
  "raid": {"fields": [{"name": "refreshTime", "type": "number"}, {"name": "wallProtectUseCount", "type": "number"}]},
  "guildmember": {"fields": [{"name": "memPlayerId", "type": "number"}]}
})";

class CityFixture : public economytest::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    data().setDataStruct(native::playerdata::parseSchema(kCitySchema, "city schema"));
    data().resetData();
  }
  void TearDown() override {
    EconomyFixture::TearDown();
    app::SyncTimer::resetState();
  }
  void registerMore() override {
    app::SyncTimer::resetState();
    cost::registerCostMgr();
    // A static shared by the tests of one process; cleared here so that a card set by one test
    // does not reach the next.
    testsupport::PaymentsStandIn::card = false;
    standIns_.service<app::SceneEntry>(scenes).service<app::Payments>(payments).manager(
        city::CityMgr::kKey, [this](app::MyApp& app, const std::string& key) {
          city::CityMgr::Options o;
          // Looked at when the manager is made: if shipped() was called earlier, the reader stays
          // unset and the manager falls back on its own. Otherwise the lambda serves the texts in
          // files_.
          if (!shipped_)
            o.reader = [this](std::string_view name) -> std::optional<std::string> {
              auto it = files_.find(std::string(name));
              if (it == files_.end()) return std::nullopt;
              // Counted after the lookup succeeds, so a request for a missing file leaves reads()
              // at 0.
              ++reads_[it->first];
              return it->second;
            };
          return core::Ref<app::ManagerBase>(new city::CityMgr(app, key, std::move(o)));
        });
  }

  void files(std::map<std::string, std::string> f) { files_ = std::move(f); }
  void shipped() { shipped_ = true; }
  int reads(const std::string& file) const {
    auto it = reads_.find(file);
    return it == reads_.end() ? 0 : it->second;
  }
  city::CityMgr& city() { return *app_->manager<city::CityMgr>(); }

  // playerId is fixed at 501, the value a guildmember row must carry to belong to this player.
  void player(double worker = 2, double trainer = 1, double gold = 0, double coin = 0) {
    sync("player",
         {{1, {core::Value(501), core::Value(worker), core::Value(trainer), core::Value(gold), core::Value(coin)}}});
  }
  // A "homebuilding" record whose dataId is the building id.
  void building(double id, double level, double upgradeTime = 0, double refreshTime = 0) {
    sync("homebuilding", {{id,
                           {core::Value(id), core::Value(level), core::Value(upgradeTime), core::Value(refreshTime),
                            core::Value(0), core::Value("")}}});
  }
  // The server clock now reads time (UTC zone).
  void clockAt(std::int64_t time) {
    // The timer is cleared, installed and initialised before the message goes out, so that it is
    // ready to receive the time.
    app::SyncTimer::resetState();
    app::SyncTimer::Install();
    app::SyncTimer::Init();
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Base_TimeSync);
    m->WriteLLong(time);
    m->WriteLLong(0);
    wire.serverSends(m);
  }

  testsupport::Wire wire;
  testsupport::RecordingSceneEntry scenes;
  testsupport::PaymentsStandIn payments;

 private:
  std::map<std::string, std::string> files_;
  std::map<std::string, int> reads_;
  bool shipped_ = false;
  testsupport::StandIns standIns_;
};

}  // namespace citytest
