/*
 * Runs the registration function of each of the three shop views, so one call covers them.
 */
#include "app/views/shop/registration.hpp"

#include "app/views/shop/nodeexchange.hpp"
#include "app/views/shop/uibarrackdrawexchange.hpp"
#include "app/views/shop/uinationmainshop.hpp"

namespace shop {

void registerShopViews() {
  registerNodeExchange();
  registerUIBarrackdrawExchange();
  registerUINationMainShop();
}

}  // namespace shop
