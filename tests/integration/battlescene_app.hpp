#pragma once
// The battle scene tests' app: the views go first, then the director's
// scene, the app and the singletons it set.

#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/models/buff/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tools/localserver/localserver.hpp"

namespace battlescenetest {

using loopback::requests;

// A clean start on the battle files of battles, the game's files and its
// art, on the 1136x640 screen.
inline void resetOnBattles(const std::string& battles) {
  testsupport::resetAppSingletons();
  engine::FileUtils::instance().setSearchPaths({battles, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
  engine::Director::instance().setFrameSize({1136, 640});
}

// The models a battle field is built from, registered as the battle tool
// registers them.
inline void registerBattleFieldModels() {
  playerdata::registerPlayerDataMgr();
  skill::registerSkillModels();
  soldier::registerSoldierModels();
  buff::registerBuffModels();
  hero::registerHeroModels();
  combatteam::registerCombatTeamModels();
  combat::registerCombatControlModels();
}

inline void dropApp(core::Ref<engine::Node>& root, core::Ref<app::MyApp>& app) {
  root->removeAllChildren();
  root = nullptr;
  engine::Director::instance().reset();
  app = nullptr;
  app::AppStatic = nullptr;
  app::setAppHost(nullptr);
  testsupport::resetAppSingletons();
}

// One stepped frame that first lets the background reads finish, so that
// what the scene loads arrives after as many frames on every run.
inline void settledStep(float dt) {
  engine::assets::TextureCache::instance().waitForLoads();
  engine::skeleton::SkeletonDataCache::instance().waitForLoads();
  engine::Director::instance().step(dt);
}

}  // namespace battlescenetest
