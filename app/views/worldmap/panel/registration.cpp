/*
 * Registers the building panels by calling each one's own register function; a new panel in this
 * list needs its include and its call here.
 */
#include "app/views/worldmap/panel/registration.hpp"

#include "app/views/worldmap/panel/olderbootcamp.hpp"
#include "app/views/worldmap/panel/uiattrschool.hpp"
#include "app/views/worldmap/panel/uibootcamp.hpp"
#include "app/views/worldmap/panel/uibrush.hpp"
#include "app/views/worldmap/panel/uibrushnode.hpp"

namespace worldmap {

void registerWorldMapPanelViews() {
  registerUIBootCamp();
  registerUIAttrSchool();
  registerUIBrush();
  registerUIBrushNode();
  registerOlderBootCamp();
}

}  // namespace worldmap
