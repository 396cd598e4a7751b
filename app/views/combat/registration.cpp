/*
 * Registers the battle views by passing the call on to registerCombatScene.
 */
#include "app/views/combat/registration.hpp"

#include "app/views/combat/combatscene.hpp"

namespace combatview {

void registerCombatViews() { registerCombatScene(); }

}  // namespace combatview
