/*
 * Passes the hero feature's model registration on to registerHeroManager.
 */
#include "app/models/hero/registration.hpp"

#include "app/models/hero/heromanager.hpp"

namespace hero {

void registerHeroModels() { registerHeroManager(); }

}  // namespace hero
