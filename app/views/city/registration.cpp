#include "app/views/city/registration.hpp"

#include "app/views/city/uicity.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "app/views/city/uicityrespoint.hpp"

namespace city {

void registerCityViews() {
  registerCityScene();
  registerCityMainBuilding();
  registerCityMainUi();
  registerCityMainUiCurrency();
  registerCityResPoint();
}

}  // namespace city
