#pragma once
// What the raid spy report draws with, registered before the app is made:
// the hero, soldier, team and battle-team models, the hero head, soldier
// tile, flag and empty views, and the raid views. Header-only: only tests
// that link those libraries include it.

#include "app/models/combatteam/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/team/registration.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/raid/registration.hpp"
#include "app/views/soldier/registration.hpp"

namespace testsupport {

inline void registerRaidReportModules() {
  hero::registerHeroModels();
  skill::registerSkillModels();
  soldier::registerSoldierModels();
  team::registerTeamModels();
  combatteam::registerCombatTeamModels();
  app::registerUIEmptyView();
  heroview::registerHeroViews();
  soldier::registerSoldierViews();
  alliance::registerUIFlag();
  raidview::registerRaidViews();
}

}  // namespace testsupport
