#pragma once
// The reward tiers the end-of-battle dialogs show: the city battle tiers of
// a city level and the season's total contribution tiers, as the war-map
// manager serves them.

#include "app/models/citybattle/outcome.hpp"

namespace app {
class MyApp;
}

namespace war {

citybattle::Tiers cityBattleTiers(app::MyApp& app, double cityLevel);
citybattle::Tiers totalDevoteTiers(app::MyApp& app);

}  // namespace war
