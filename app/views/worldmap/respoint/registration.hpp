#pragma once
// The resource point panels' registration.

namespace worldmap {

void registerWorldMapResPointViews();

}  // namespace worldmap
