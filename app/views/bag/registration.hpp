#pragma once
// The bag's views, registered in one call.

namespace bag {

// Makes createView find every view of the bag. Call once at start-up (and
// in each test that builds a fresh app).
void registerBagViews();

}  // namespace bag
