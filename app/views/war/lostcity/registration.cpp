/*
 * Registers the lost-city window together with its two tab pages.
 */
#include "app/views/war/lostcity/registration.hpp"

#include "app/views/war/lostcity/uiwarlostcity.hpp"

void war::lostcity::registerLostCityViews() { registerUIWarLostCity(); }
