/*
 * Gathers the registration of the shop models behind the single call registerShopModels.
 */
#include "app/models/shop/registration.hpp"

#include "app/models/shop/shopmgr.hpp"

namespace shop {

void registerShopModels() { registerShopManager(); }

}  // namespace shop
