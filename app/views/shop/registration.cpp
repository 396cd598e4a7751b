#include "app/views/shop/registration.hpp"

#include "app/views/shop/nodeexchange.hpp"
#include "app/views/shop/uibarrackdrawexchange.hpp"

namespace shop {

void registerShopViews() {
  registerNodeExchange();
  registerUIBarrackdrawExchange();
}

}  // namespace shop
