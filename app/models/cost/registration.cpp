/*
 * Passes the feature's single start-up call on to the cost manager's own registration.
 */
#include "app/models/cost/registration.hpp"

#include "app/models/cost/costmgr.hpp"

namespace cost {

void registerCostModels() { registerCostMgr(); }

}  // namespace cost
