#include "app/views/raid/registration.hpp"

#include "app/views/raid/uiinvestigate.hpp"

void raidview::registerRaidViews() { registerUIInvestigate(); }
