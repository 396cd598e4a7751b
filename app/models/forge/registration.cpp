/*
 * Passes the smithy's registration on to the forge manager's own function.
 */
#include "app/models/forge/registration.hpp"

#include "app/models/forge/forgemanager.hpp"

namespace forge {

void registerForgeModels() { registerForgeManager(); }

}  // namespace forge
