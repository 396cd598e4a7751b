#include "app/views/worldmap/respoint/registration.hpp"

#include "app/views/worldmap/respoint/uimapcollection.hpp"

namespace worldmap {

void registerWorldMapResPointViews() { registerUIMapCollection(); }

}  // namespace worldmap
