#pragma once

namespace worldmap {

// The building hints by view name ("worldmap.ui.hintbootcamp", ...).
void registerWorldMapHintViews();

}  // namespace worldmap
