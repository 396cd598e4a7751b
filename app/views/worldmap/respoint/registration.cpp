#include "app/views/worldmap/respoint/registration.hpp"

#include "app/views/worldmap/respoint/uiheroselect.hpp"
#include "app/views/worldmap/respoint/uimapcollection.hpp"
#include "app/views/worldmap/respoint/uimapresource.hpp"

namespace worldmap {

void registerWorldMapResPointViews() {
  registerUIMapCollection();
  registerUIMapResouce();
  registerUIHeroSelect();
}

}  // namespace worldmap
