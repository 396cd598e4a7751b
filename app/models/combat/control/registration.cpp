/*
 * Registers the combat manager first, then the battle map keeper under the key its own class
 * declares.
 */
#include "app/models/combat/control/registration.hpp"

#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace combat {

void registerCombatControlModels() {
  registerCombatManager();
  app::registerManager<CombatMapManager>(CombatMapManager::kKey);
}

}  // namespace combat
