#pragma once
// The resource point views' registration.

namespace worldmap {

void registerWorldMapResPointViews();

}  // namespace worldmap
