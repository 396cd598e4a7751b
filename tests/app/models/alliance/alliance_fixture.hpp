/*
 * Runs a whole app around the alliance model for each test. SetUp resets the singletons, fills the
 * table texts, registers the manager factories and recording services, creates the app and then
 * loads the record schema. Tests feed rows through the data manager, and the alliance model reads
 * them together with the texts in files. The clock and the file reader are closures over the
 * fixture, so a test may change now or files midway. Dot notifications are counted once nextFrame
 * has dispatched them.
 */
#pragma once
// The alliance tests' app: the player-data manager over the shipped record
// schema, the city model and the alliance model over table files given as
// texts (the shipped rank table unless replaced; a file not given is
// missing), the connection without sockets, a server clock the test sets,
// the saved settings in a fresh folder, and recording toasts and views.
// The player is 501.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/file_utils.hpp"
#include "engine/node.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace alliancetest {

using core::Value;
using Fields = std::map<std::string, Value>;

inline constexpr double kPlayer = 501;
inline constexpr double kGuild = 7;
// 2026-03-10 12:00:00 UTC.
inline constexpr double kNow = 1773144000;

// Copies the whole stream through its buffer. A file that can't be opened gives an empty text, not
// an error, so a wrong name only shows up later in what the tables lack.
inline std::string sourceFile(const std::string& name) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Tiers of rank 1, 2, 3, 4, 11 and 21, written out of order.
inline constexpr const char* kTiers =
    "{{rank = 4, dropList = {{type = 1, param = 2, amount = 40}}}, {rank = 1, dropList = {{type = 1, param = 2, "
    "amount = 100}, {type = 4, param = 101, amount = 1}, {type = 2, param = 5, amount = 9}}},"
    " {rank = 21, dropList = {{type = 1, param = 2, amount = 10}}}, {rank = 2, dropList = {{type = 1, param = 2, "
    "amount = 80}}}, {rank = 11, dropList = {{type = 1, param = 2, amount = 20}}}, {rank = 3, dropList = {{type = 1, "
    "param = 2, amount = 60}}}}";

// A member of alliance kGuild, joined ten days ago, online; more replaces
// or adds fields.
inline Fields memberFields(double id, double playerId, double authority, const Fields& more = {}) {
  Fields f{{"memPlayerId", Value(playerId)},
           {"guildId", Value(kGuild)},
           {"authority", Value(authority)},
           {"name", Value("m" + std::to_string(static_cast<int>(id)))},
           {"level", Value(10)},
           {"joinTime", Value(kNow - 10 * 86400)}};
  // Runs after the defaults are in place, so a field named in more wins over the default and a new
  // name is added.
  for (const auto& [k, v] : more) f[k] = v;
  return f;
}

// The alliance kGuild at level 3; more replaces or adds fields.
inline Fields guildFields(const Fields& more = {}) {
  Fields f{{"name", Value("Iron Wolves")},
           {"tinyName", Value("IWF")},
           {"level", Value(3)},
           {"exp", Value(400)},
           {"memberAmt", Value(4)}};
  for (const auto& [k, v] : more) f[k] = v;
  return f;
}

// Owns what the app's closures point back to: the texts, the clock value and the recorders. The
// app must therefore be gone before these members are destroyed, which TearDown sees to.
class AllianceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    engine::FileUtils::instance().setWritablePath(testsupport::tempDir());
    app::LocalConfig::Reset();
    // Reads the member on each call, so setting now in a test moves the server time at once.
    app::setServerTimeSource([this] { return now; });
    files["config/guild/authority"] = sourceFile("config/guild/authority");
    // Levels 1, 3 and 4 have a row and level 2 has none. ownGuild uses level 3, so its maximum is
    // 30 members.
    files["config/guild/guild"] =
        "{[1] = {member = 20, exp = 1000}, [3] = {member = 30, exp = 0}, [4] = {member = 21, exp = 500}}";
    files["config/guild/devotereward/3"] = kTiers;
    files["config/guild/devotereward/4"] = kTiers;
    playerdata::registerPlayerDataMgr();
    // The factory runs when the manager is built and gives it the fixture's reader, so its tables
    // come from files and not from disk.
    standIns_.manager(city::CityMgr::kKey, [this](app::MyApp& a, const std::string& key) {
      city::CityMgr::Options o;
      o.reader = reader();
      return core::Ref<app::ManagerBase>(new city::CityMgr(a, key, std::move(o)));
    });
    standIns_.manager(alliance::AllianceManager::kKey, [this](app::MyApp& a, const std::string& key) {
      return core::Ref<app::ManagerBase>(new alliance::AllianceManager(a, key, {reader()}));
    });
    // Called before the app is created, so a derived fixture can prepare what must exist by then.
    registerMore();
    standIns_.service<app::Toasts>(toasts).service<app::SceneViews>(views).service<app::Alerts>(alerts);
    app_ = app::MyApp::create();
    // The schema goes in before any record is synced, and the player id is set after resetData so
    // that the reset can't undo it.
    data().setDataStruct(native::playerdata::parseSchema(testsupport::shippedSchema(), "structs.json"));
    data().resetData();
    data().m_nPlayerID = Value(kPlayer);
    // Drops what the setup logged, so a test that reads the log sees its own lines.
    testsupport::clearLog();
    dotOwner_ = engine::Node::create();
    app::ViewUtil::ListenPlayerDataChange(dotOwner_.get(), {alliance::AllianceManager::DOTCHANGE},
                                          [this](const Value&, const Value&) { ++dots; });
  }
  // Releases the listener's node first, then the app, and then clears the time source, whose
  // closure would otherwise outlive the fixture it points to.
  void TearDown() override {
    dotOwner_ = nullptr;
    testsupport::dropApp(app_);
    app::setServerTimeSource(nullptr);
    app::LocalConfig::Reset();
  }
  virtual void registerMore() {}

  app::FileReader reader() {
    // Looks the name up on every read, so a text added later in a test is found by the next read.
    // An entry with an empty text is still a present file; nullopt is given for a name not in the
    // map.
    return [this](std::string_view name) -> std::optional<std::string> {
      auto it = files.find(std::string(name));
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  alliance::AllianceManager& alliances() { return *app_->manager<alliance::AllianceManager>(); }

  void rows(const std::string& tag, const std::vector<std::pair<double, Fields>>& records) {
    testsupport::syncRecords(data(), tag, records);
  }
  void member(double id, double playerId, double authority, const Fields& more = {}) {
    rows("guildmember", {{id, memberFields(id, playerId, authority, more)}});
  }
  void ownGuild(const Fields& more = {}) { rows("guild", {{kGuild, guildFields(more)}}); }
  // Runs the next frame's notifications.
  void nextFrame() { app::NotifyDispatch::DispatchNotifications(); }

  std::map<std::string, std::string> files;
  double now = kNow;
  int dots = 0;
  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  core::Ref<app::MyApp> app_;

 private:
  core::Ref<engine::Node> dotOwner_;
  testsupport::StandIns standIns_;
};

}  // namespace alliancetest
