/*
 * Gathers the bag feature's view registrations into one function, so start-up needs a single call.
 * createView finds views by their registered names, so a new bag view has to be added to the list
 * here.
 */
#include "app/views/bag/registration.hpp"

#include "app/views/bag/bagpanel.hpp"
#include "app/views/bag/hintequiptmpl.hpp"
#include "app/views/bag/itemusemany.hpp"
#include "app/views/bag/uibag.hpp"
#include "app/views/bag/uibagget.hpp"
#include "app/views/bag/uibaggetfloat.hpp"
#include "app/views/bag/uibagmultget.hpp"
#include "app/views/bag/uidropboxopen.hpp"
#include "app/views/bag/uiequipinfo.hpp"

namespace bag {

void registerBagViews() {
  registerUIBag();
  registerBagPanels();
  registerItemUseMany();
  registerUIBagGet();
  registerUIBagGetFloat();
  registerUIBagMultGet();
  registerUIDropBoxOpen();
  registerUIEquipInfo();
  registerHintEquipTmpl();
}

}  // namespace bag
