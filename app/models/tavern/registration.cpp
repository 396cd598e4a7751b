/*
 * Gathers the tavern feature's manager registration behind one call.
 */
#include "app/models/tavern/registration.hpp"

#include "app/models/tavern/tavernmgr.hpp"

namespace tavern {

void registerTavernModels() { registerTavernMgr(); }

}  // namespace tavern
