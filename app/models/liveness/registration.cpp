/*
 * Passes the feature's registration call on to the liveness manager's own.
 */
#include "app/models/liveness/registration.hpp"

#include "app/models/liveness/livenessmgr.hpp"

void liveness::registerLivenessModels() { registerLivenessMgr(); }
