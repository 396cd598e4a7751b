#pragma once
// The bag feature's views, registered in one call: the reward popups
// "bag.uibagget", "bag.uibaggetfloat", "bag.uibagmultget" and the chest
// "bag.uidropboxopen".

namespace bag {

// Makes createView find every view of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerBagViews();

}  // namespace bag
