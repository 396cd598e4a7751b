/*
 * Groups the managers' own register calls into two sets; a start-up that makes only the first call
 * leaves the mine managers unregistered.
 */
#include "app/models/worldmap/registration.hpp"

#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/minemanager.hpp"
#include "app/models/worldmap/respoint.hpp"

namespace worldmap {

void registerWorldMapModels() {
  registerMapManager();
  registerBuildingManager();
  registerResPoint();
  registerBootCampManager();
  registerBrushMgr();
}

void registerWorldMapOlderModels() { registerMineManagers(); }

}  // namespace worldmap
