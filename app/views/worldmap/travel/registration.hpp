#pragma once
// The travel and story views of the world map.

namespace worldmap {

void registerWorldMapTravelViews();

}  // namespace worldmap
