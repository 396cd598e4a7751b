/*
 * Runs the register function of every panel in this folder from one entry point, so a caller needs
 * to know a single name.
 */
#include "app/views/worldmap/respoint/registration.hpp"

#include "app/views/worldmap/respoint/noderesource.hpp"
#include "app/views/worldmap/respoint/uigatherbar.hpp"
#include "app/views/worldmap/respoint/uiherohead.hpp"
#include "app/views/worldmap/respoint/uiheroselect.hpp"
#include "app/views/worldmap/respoint/uimapcollection.hpp"
#include "app/views/worldmap/respoint/uimapresource.hpp"
#include "app/views/worldmap/respoint/uimine.hpp"
#include "app/views/worldmap/respoint/uioccupybuilding.hpp"
#include "app/views/worldmap/respoint/uiresselectmineral.hpp"

namespace worldmap {

// The panels open one another by view name, so a view left out of this list is not registered by
// this call.
void registerWorldMapResPointViews() {
  registerUIMapCollection();
  registerUIMapResouce();
  registerUIHeroSelect();
  registerUIResSelectMineral();
  registerUIOccupyBuilding();
  registerUIGatherBar();
  registerUIHeroHead();
  registerUIMine();
  registerResourceViews();
}

}  // namespace worldmap
