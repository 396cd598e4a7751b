/*
 * Registers the feature's models by passing on to registerActPointMgr.
 */
#include "app/models/actpoint/registration.hpp"

#include "app/models/actpoint/actpointmgr.hpp"

namespace actpoint {

void registerActPointModels() { registerActPointMgr(); }

}  // namespace actpoint
