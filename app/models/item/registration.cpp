/*
 * Passes the item feature's model registration on to registerItemManager.
 */
#include "app/models/item/registration.hpp"

#include "app/models/item/itemmanager.hpp"

namespace item {

void registerItemModels() { registerItemManager(); }

}  // namespace item
