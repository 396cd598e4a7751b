#pragma once
// The real models a battle team is built from, registered as the game
// registers them: the economy (player data, currencies, costs, items,
// drops), skills, city, heroes, soldiers, teams, buffs and the battle team
// manager.

#include "app/models/buff/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/team/registration.hpp"
#include "tests/support/economy_models.hpp"

namespace testsupport {

inline void registerBattleTeamModels() {
  registerEconomyModels();
  skill::registerSkillModels();
  city::registerCityModels();
  hero::registerHeroModels();
  soldier::registerSoldierModels();
  team::registerTeamModels();
  buff::registerBuffModels();
  combatteam::registerCombatTeamModels();
}

}  // namespace testsupport
