/*
 * Calls the register function of each equipment view in turn, so that start-up needs one call; it
 * must run before a view is created by name, and a new view needs its own call added here.
 */
#include "app/views/equip/registration.hpp"

#include "app/views/equip/uiequipdissolve.hpp"
#include "app/views/equip/uiequipmake.hpp"
#include "app/views/equip/uiequiprand.hpp"
#include "app/views/equip/uiequipselect.hpp"
#include "app/views/equip/uiequipshop.hpp"
#include "app/views/equip/uiequipshopblacksmith.hpp"
#include "app/views/equip/uiequipshopupgrade.hpp"

namespace equip {

void registerEquipViews() {
  registerUIEquipShop();
  registerUIEquipShopBlacksmith();
  registerUIEquipShopUpgrade();
  registerUIEquipMake();
  registerUIEquipRand();
  registerUIEquipDissolve();
  registerUIEquipSelect();
}

}  // namespace equip
