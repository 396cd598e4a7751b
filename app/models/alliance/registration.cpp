/*
 * Passes the alliance registration on to the alliance manager's own function.
 */
#include "app/models/alliance/registration.hpp"

#include "app/models/alliance/alliancemanager.hpp"

namespace alliance {

void registerAllianceModels() { registerAllianceManager(); }

}  // namespace alliance
