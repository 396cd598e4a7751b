#pragma once
// The tavern's views, registered in one call.

namespace tavern {

void registerTavernViews();

}  // namespace tavern
