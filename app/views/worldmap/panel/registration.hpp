#pragma once
// The world map's building panels, registered by view name.

namespace worldmap {

void registerWorldMapPanelViews();

}  // namespace worldmap
