#pragma once
// Battle control against the wire: a fresh app with the battle manager,
// the real battle map keeper (map 1001 from the source tree), stand-ins for
// the battle team, login, world-map, hero and soldier managers and for the
// prepare views, a running scene, and a record source of a few soldiers.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/roster_tables.hpp"
#include "tests/support/stand_ins.hpp"

namespace controltest {

using combat::fieldtest::StackSpec;
using LoginStandIn = testsupport::ReportsStandIn;
using testsupport::ButtonStandIn;
using testsupport::PrepareStandIn;

// Enemy and player teams by id, as the battle team manager gives them.
struct TeamsStandIn final : combatteam::CombatTeamMgr {
  using CombatTeamMgr::CombatTeamMgr;
  // Both maps are keyed by team id. They are static so that a test can fill them without holding
  // the manager the app made.
  static inline std::map<double, core::Value> enemies, own;
  // Hands out a copy, not the stored value itself; an id with no entry gives nil.
  static core::Value find(const std::map<double, core::Value>& from, double id) {
    auto it = from.find(id);
    return it == from.end() ? core::Value() : combat::records::copy(it->second);
  }
  // An id that is not a number is looked up as 0, which finds nothing unless a test stored a team
  // under 0.
  core::Value GetTeamInfoByTmpl(const core::Value& id) override { return find(enemies, id.numberOr(0)); }
  core::Value GetTeamInfoByData(double id) override { return find(own, id); }
};

// Records each queued move: "x,y" or "none". The world map's records and
// tables are not this fixture's: its start reads nothing.
struct MapStandIn final : worldmap::MapManager {
  using MapManager::MapManager;
  // Moves stand in the order they were queued.
  static inline std::vector<std::string> blinks;
  void init() override {}
  // The missing x alone decides "none", whatever y holds; an x of 3 without a y is recorded as
  // "3,0".
  void PushBlinkPosition(std::optional<double> x, std::optional<double> y, core::Value) override {
    blinks.push_back(x ? core::formatNumber(*x) + "," + core::formatNumber(y.value_or(0)) : std::string("none"));
  }
};

// Hero and soldier attributes as the level table asks for them.
inline core::Ref<core::Table> attrs(const std::string& text) {
  // Text that does not give a table ends as a null reference, not as an empty table.
  core::Value v = combat::fieldtest::parse(text);
  return v.isTable() ? core::Ref<core::Table>(&v.asTable()) : nullptr;
}

struct HeroRosterStandIn final : hero::HeroManager {
  HeroRosterStandIn(app::MyApp& app, std::string key)
      : HeroManager(app, std::move(key), {testsupport::heroGrowthStart, false}) {}
  core::Ref<core::Table> GetHeroAttrs(std::optional<double>, double tmplId, double, double level,
                                      std::optional<bool>) override {
    // The level is written as text with a 0 behind it, so level 3 gives attack 30. The from field
    // carries the template id, which lets a test tell whose attributes were used.
    return attrs("{attack = " + core::formatNumber(level) + "0, defence = 1, from = 'hero " +
                 core::formatNumber(tmplId) + "'}");
  }
  core::Value GetHeroTemplate(double id) override {
    return combat::fieldtest::parse("{tmplid = " + core::formatNumber(id) + "}");
  }
};

struct SoldierRosterStandIn final : soldier::SoldierManager {
  SoldierRosterStandIn(app::MyApp& app, std::string key)
      : SoldierManager(app, std::move(key), {testsupport::soldierStartTables, false}) {}
  core::Ref<core::Table> GetSoldierAttrs(double tmplId, double, double level, bool) override {
    // Two zeros follow the level here, so level 2 gives hp 200.
    return attrs("{hp = " + core::formatNumber(level) + "00, attack = 2, speed = 3, from = 'stack " +
                 core::formatNumber(tmplId) + "'}");
  }
  // One fixed power whatever the team, so a test can recognise it without working it out.
  double GetTeamInfoFightPower(const core::Value&) override { return 4321; }
  // Apart from the id, the same fields as template 101 that SetUp puts into templates.
  core::Value GetSoldierTemplate(double tmplId) override {
    return combat::fieldtest::parse("{tmplid = " + core::formatNumber(tmplId) +
                                    ", type = 1, baseRange = 1, name = 'foot'}");
  }
};

// Builds the record but does not register it; a test stores it in TeamsStandIn::enemies under the
// same id for the manager to find it.
inline core::Value enemyTeam(double teamId, std::vector<StackSpec> stacks) {
  core::Value t = combat::fieldtest::teamInfo(stacks);
  t.asTable().set("teamId", core::Value(teamId));
  return t;
}

class ControlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    // These lists are static and outlive a test, so they are emptied before anything can add to
    // them.
    TeamsStandIn::enemies.clear();
    TeamsStandIn::own.clear();
    LoginStandIn::reports.clear();
    MapStandIn::blinks.clear();
    PrepareStandIn::reset();
    playerdata::registerPlayerDataMgr();
    combat::registerCombatControlModels();
    standIns_.manager<TeamsStandIn>(combatteam::CombatTeamMgr::kKey)
        .manager<MapStandIn>(worldmap::MapManager::kKey)
        .manager<HeroRosterStandIn>(hero::HeroManager::kKey)
        .manager<SoldierRosterStandIn>(soldier::SoldierManager::kKey)
        .view<PrepareStandIn>(combat::CombatManager::kSinglePrepare)
        .view<PrepareStandIn>(combat::CombatManager::kMultiPrepare)
        .service<app::Toasts>(toasts)
        .service<app::Session>(session);
    app_ = app::MyApp::create();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    // Reads the member at the time of the call, so a test may change the templates or put another
    // object in their place after SetUp.
    mgr().templatesSource = [this] { return templates; };
    templates->soldiers[101] = combat::fieldtest::parse("{tmplid = 101, type = 1, baseRange = 1, name = 'foot'}");
    // Comes last, so that lines logged while the app was set up do not count in a test.
    testsupport::clearLog();
  }
  void TearDown() override {
    // Views go before the app and the registries.
    scene_->removeAllChildren();
    scene_ = nullptr;
    engine::Director::instance().reset();
    testsupport::dropApp(app_);
  }

  // Dereferences without a check, so it can be used only between SetUp and TearDown.
  combat::CombatManager& mgr() { return *app_->manager<combat::CombatManager>(); }

  // Combat_Start: rules and source, protect, map, max time, level, enemy
  // ids, seed, costs.
  void start(std::vector<double> enemies, double packed = 2 * 256 + 1, double level = 0, double map = 1001) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Combat_Start);
    // Fields have no names on the wire, so their order is the contract, and the number of enemies
    // must stand right before their ids. start({5, 6}) writes 513, 7, 1001, 90, 0, 2, then 5, 6,
    // then 12345, 1, 3, 100; 513 is 2 in the high byte and 1 in the low one.
    for (double v : {packed, 7.0, map, 90.0, level, static_cast<double>(enemies.size())}) m->WriteNumber(v);
    for (double id : enemies) m->WriteNumber(id);
    for (double v : {12345.0, 1.0, 3.0, 100.0}) m->WriteNumber(v);
    wire.serverSends(m);
  }
  // The server's answer to a waiting request: one text.
  void replyText(int number, const std::string& text) { wire.serverSends(number, text); }

  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    // Keeps the trace entries that begin with "sent " and cuts off those five characters.
    for (const std::string& t : wire.trace)
      if (t.rfind("sent ", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
  // Notifications of id heard while the fixture lives, as their list texts.
  void listen(int id, std::vector<std::string>& into) {
    // The listener holds a reference to into, so the vector must live as long as notifications can
    // still arrive.
    app::NotifyDispatch::AddNotifyListener(core::Value(id), core::function([&into](core::Args) {
                                             into.push_back(testsupport::notifiedIds());
                                             return core::Value();
                                           }));
  }

  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  LoginStandIn session;
  std::shared_ptr<combat::fieldtest::FakeTemplates> templates = std::make_shared<combat::fieldtest::FakeTemplates>();
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;

 private:
  // Declared last and so destroyed first, before the toasts and the session that were handed to
  // it.
  testsupport::StandIns standIns_;
};

}  // namespace controltest
