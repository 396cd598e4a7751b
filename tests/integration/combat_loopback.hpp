/*
 * Logs a player in to the local server, opens a battle and uploads the team, so that a derived
 * test starts from a fight ready to run. The order is logIn, startBattle, upload, because each
 * step works on what the one before brought: the player's records, then the field. The last two
 * send through the combat manager and pump until the answer shows, in PrepareView::opened or in
 * the upload's callback. Reports and opened views are static and shared between tests, so
 * registerModules empties them before anything is registered.
 */
#pragma once
// A battle the server checks, against the local server on "combat.json",
// with the real hero, soldier, skill, buff, battle team, drop and world-map
// models over the shipped tables, the prepare views and the battle scene
// stood in, recording toasts and scene views.

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/registration.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace combatloopback {

using combat::CombatManager;
using loopback::pumpUntil;
using native::NetWork;
using testsupport::ReportsStandIn;
using PrepareView = testsupport::PrepareStandIn;

class Fixture : public loopback::ScreenLoopback {
 protected:
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR}; }
  void registerModules(testsupport::StandIns& standIns) override {
    ReportsStandIn::reports.clear();
    PrepareView::reset();
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    worldmap::registerWorldMapModels();
    standIns.manager<ReportsStandIn>(CombatManager::kLoginKey)
        .view<PrepareView>(CombatManager::kSinglePrepare)
        .view<PrepareView>(CombatManager::kMultiPrepare)
        .view<PrepareView>(CombatManager::kCombatScene)
        .view<PrepareView>(CombatManager::kDoor)
        .service<app::Toasts>(toasts)
        .service<app::SceneViews>(views);
  }
  void dropViews() override { scene_->removeAllChildren(); }

  CombatManager& mgr() { return *app_->manager<CombatManager>(); }
  static localserver::LocalServer::Options options(const std::string& scenario = "combat.json") {
    return loopback::scenarioOptions(scenario);
  }
  bool logIn(localserver::LocalServer& server) {
    // Called for their side effect: both managers must exist before the login, or what the server
    // pushes during it would reach nobody. The login then counts as done once the "team" record is
    // there, which ownTeam needs.
    data();
    mgr();
    return ModelLoopback::logIn(server, [&] { return data().GetPlayerDataOne("team") != nullptr; });
  }
  std::vector<std::string> requests(localserver::LocalServer& server, const std::string& name) {
    return loopback::requests(server, name);
  }
  // The start request and the prepare view it brings.
  bool startBattle() {
    const std::vector<core::Value> building{core::Value(1030001)};
    mgr().DoStartCombat(native::MSG_TAG::Map_Monster, building, {});
    return pumpUntil([] { return !PrepareView::opened.empty(); });
  }
  core::Value ownTeam() { return app_->manager<combatteam::CombatTeamMgr>()->GetTeamInfoByData(701); }
  std::optional<bool> upload() {
    // Stays empty if no answer comes before the pump gives up. Comparing with optional(true) or
    // optional(false) therefore tells an acceptance or a refusal from silence.
    std::optional<bool> result;
    mgr().CombatSetAtkArmy({ownTeam()}, [&](bool ok) { result = ok; });
    pumpUntil([&] { return result.has_value(); });
    return result;
  }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
};

}  // namespace combatloopback
