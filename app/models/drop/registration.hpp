#pragma once
// The drop feature's models, registered in one call: the drop manager
// "drop.dropmanager".

namespace drop {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerDropModels();

}  // namespace drop
