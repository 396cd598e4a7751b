/*
 * Offers one call that registers the battle team manager.
 */
#include "app/models/combatteam/registration.hpp"

#include "app/models/combatteam/combatteammgr.hpp"

namespace combatteam {

void registerCombatTeamModels() { registerCombatTeamMgr(); }

}  // namespace combatteam
