#pragma once

namespace worldmap {

// The building hints by view name ("worldmap.ui.hintbootcamp", ...).
void registerWorldMapHintViews();
// The older mine and monster-lair managers ("worldmap.mine", "worldmap.monsterlair").
void registerWorldMapOlderModels();

}  // namespace worldmap
