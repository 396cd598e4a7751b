/*
 * Gathers the registration of the city's views behind one call.
 */
#include "app/views/city/registration.hpp"

#include "app/views/city/buildingcard.hpp"
#include "app/views/city/buildingpanels.hpp"
#include "app/views/city/hinthallbuilding.hpp"
#include "app/views/city/uicity.hpp"
#include "app/views/city/uicitycdgroup.hpp"
#include "app/views/city/uicitymain.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "app/views/city/uicitymainbuildingopt.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "app/views/city/uicityrespoint.hpp"
#include "app/views/city/uicitysidebar.hpp"
#include "app/views/city/uicitywork.hpp"
#include "app/views/city/uihall.hpp"
#include "app/views/city/uihallbuilding.hpp"

namespace city {

// Opening a view by name relies on its registration, so this call has to come before the city is
// entered. A new city view needs its own line here; CityScene::createHud skips a bar that the
// catalog does not know.
void registerCityViews() {
  registerCityScene();
  registerCityMainBuilding();
  registerCityMainUi();
  registerCityMainUiCurrency();
  registerCityResPoint();
  registerBuildingCards();
  registerUIHallBuilding();
  registerUIHall();
  registerHintHallBuilding();
  registerQueuePanel();
  registerCitySideBar();
  registerCityMainBuildingOpt();
  registerCityWork();
  registerCityMain();
  registerBuildingPanels();
}

}  // namespace city
