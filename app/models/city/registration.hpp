#pragma once
// The city feature's models, registered in one call: the city model
// "city.citymgr".

namespace city {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerCityModels();

}  // namespace city
