/*
 * Passes the feature's single start-up call on to registerSoldierManager.
 */
#include "app/models/soldier/registration.hpp"

#include "app/models/soldier/soldiermanager.hpp"

namespace soldier {

void registerSoldierModels() { registerSoldierManager(); }

}  // namespace soldier
