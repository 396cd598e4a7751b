#pragma once
// The cost feature's models, registered in one call: the cost module
// "cost.costmgr".

namespace cost {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerCostModels();

}  // namespace cost
