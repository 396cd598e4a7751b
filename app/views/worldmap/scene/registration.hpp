#pragma once

namespace worldmap {

void registerWorldMapSceneViews();

}  // namespace worldmap
