#pragma once

namespace combatview {

// The battle scene "combat.combatscene".
void registerCombatViews();

}  // namespace combatview
