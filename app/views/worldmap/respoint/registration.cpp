#include "app/views/worldmap/respoint/registration.hpp"

#include "app/views/worldmap/respoint/uimapcollection.hpp"
#include "app/views/worldmap/respoint/uimapresource.hpp"

namespace worldmap {

void registerWorldMapResPointViews() {
  registerUIMapCollection();
  registerUIMapResouce();
}

}  // namespace worldmap
