/*
 * Passes the academy's registration on to the barrack manager's own function.
 */
#include "app/models/barrack/registration.hpp"

#include "app/models/barrack/barrackmgr.hpp"

namespace barrack {

void registerBarrackModels() { registerBarrackMgr(); }

}  // namespace barrack
