#pragma once
// The battle control's models, registered in one call: "combat.combatmanager"
// and the battle map keeper "combatmap.combatmapmgr".

namespace combat {

void registerCombatControlModels();

}  // namespace combat
