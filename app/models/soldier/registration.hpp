#pragma once
// The soldier feature's models, registered in one call: the soldier model
// "soldier.soldiermanager".

namespace soldier {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerSoldierModels();

}  // namespace soldier
