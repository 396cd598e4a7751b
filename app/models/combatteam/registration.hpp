#pragma once

namespace combatteam {

// Every manager of the battle team records.
void registerCombatTeamModels();

}  // namespace combatteam
