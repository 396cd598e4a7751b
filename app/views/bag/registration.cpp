#include "app/views/bag/registration.hpp"

#include "app/views/bag/bagpanel.hpp"
#include "app/views/bag/itemusemany.hpp"
#include "app/views/bag/uibag.hpp"

namespace bag {

void registerBagViews() {
  registerUIBag();
  registerBagPanels();
  registerItemUseMany();
}

}  // namespace bag
