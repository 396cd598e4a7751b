#pragma once
// The shop views, registered in one call.

namespace shop {

void registerShopViews();

}  // namespace shop
