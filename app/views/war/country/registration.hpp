#pragma once
// The nation panel and its tabs: the panel, my country with the
// announcement editor and the member row, the country feed with its cell,
// the war chariots, the offices and titles, the ranking, the country shop
// and the war exchange with its rules and specialties.

namespace war::country {

void registerCountryViews();

}  // namespace war::country
