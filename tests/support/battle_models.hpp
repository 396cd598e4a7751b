#pragma once
// The real models a battle team is built from, registered as the game
// registers them: player data, economy, skills, city, heroes, soldiers,
// teams, items, buffs and the battle team manager.

#include "app/models/buff/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/team/registration.hpp"

namespace testsupport {

inline void registerBattleTeamModels() {
  playerdata::registerPlayerDataMgr();
  currency::registerCurrencyModels();
  cost::registerCostModels();
  skill::registerSkillModels();
  city::registerCityModels();
  hero::registerHeroModels();
  soldier::registerSoldierModels();
  team::registerTeamModels();
  item::registerItemModels();
  buff::registerBuffModels();
  combatteam::registerCombatTeamModels();
}

}  // namespace testsupport
