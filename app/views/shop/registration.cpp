#include "app/views/shop/registration.hpp"

#include "app/views/shop/nodeexchange.hpp"

namespace shop {

void registerShopViews() { registerNodeExchange(); }

}  // namespace shop
