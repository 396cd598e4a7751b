#pragma once
// The nation panel and its tabs: the panel, my country with the
// announcement editor and the member row, the country feed with its cell,
// and the war chariots.

namespace war::country {

void registerCountryViews();

}  // namespace war::country
