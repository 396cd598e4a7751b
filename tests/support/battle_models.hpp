#pragma once
// The real models a battle team is built from, registered as the game
// registers them (app/models/combatteam/teamsources.hpp).

#include "app/models/combatteam/teamsources.hpp"
#include "tests/support/economy_models.hpp"

namespace testsupport {

inline void registerBattleTeamModels() { combatteam::registerTeamSourceModels(); }

}  // namespace testsupport
