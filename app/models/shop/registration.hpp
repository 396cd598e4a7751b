#pragma once
// The shop models, registered in one call.

namespace shop {

void registerShopModels();

}  // namespace shop
