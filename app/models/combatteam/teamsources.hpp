#pragma once
// Every model a battle team's numbers come from, registered as the game
// registers them: the economy (player data, currencies, costs, items,
// drops), skills, the city (a hero's attributes read it), heroes, soldiers,
// teams, buffs and the battle team manager. For a program or test that
// builds teams without the whole client; it links those features.

#include "app/models/buff/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/currency/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/team/registration.hpp"

namespace combatteam {

inline void registerTeamSourceModels() {
  playerdata::registerPlayerDataMgr();
  currency::registerCurrencyModels();
  cost::registerCostModels();
  item::registerItemModels();
  drop::registerDropModels();
  skill::registerSkillModels();
  city::registerCityModels();
  hero::registerHeroModels();
  soldier::registerSoldierModels();
  team::registerTeamModels();
  buff::registerBuffModels();
  registerCombatTeamModels();
}

}  // namespace combatteam
