#pragma once

namespace city {

// The city scene, its building node and carriage point, the upper bar and
// the currency bar.
void registerCityViews();

}  // namespace city
