#pragma once
// The exploration and treasure views of the world map.

namespace worldmap {

void registerWorldMapExploreViews();

}  // namespace worldmap
