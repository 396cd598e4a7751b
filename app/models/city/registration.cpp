/*
 * Registers the city feature's models by handing over to registerCityMgr.
 */
#include "app/models/city/registration.hpp"

#include "app/models/city/citymgr.hpp"

namespace city {

void registerCityModels() { registerCityMgr(); }

}  // namespace city
