#pragma once
// The item feature's models, registered in one call: the item manager
// "item.itemmanager".

namespace item {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerItemModels();

}  // namespace item
