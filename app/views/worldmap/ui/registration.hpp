#pragma once

namespace worldmap {

void registerWorldMapUiViews();

}  // namespace worldmap
