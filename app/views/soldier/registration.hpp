#pragma once

namespace soldier {

// Every soldier screen: the list and its cell, the scene and its detail.
void registerSoldierViews();

}  // namespace soldier
