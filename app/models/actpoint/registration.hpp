#pragma once
// The action-point feature's models, registered in one call: the pool
// manager "actpoint.actpointmgr".

namespace actpoint {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerActPointModels();

}  // namespace actpoint
