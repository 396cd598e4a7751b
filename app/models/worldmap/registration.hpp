#pragma once
// The world map's models, registered in one call: "worldmap.mapmanager",
// "worldmap.buildingmanager", "worldmap.respoint", "worldmap.bootcamp" and
// "worldmap.brushmgr".

namespace worldmap {

// Makes getManager find every world-map manager. Call once at start-up (and
// in each test that builds a fresh app).
void registerWorldMapModels();
// The older mine and monster-lair managers ("worldmap.mine", "worldmap.monsterlair").
void registerWorldMapOlderModels();

}  // namespace worldmap
