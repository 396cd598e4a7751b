#include "app/views/worldmap/ui/registration.hpp"

#include "app/views/worldmap/ui/uimain.hpp"

namespace worldmap {

void registerWorldMapUiViews() { registerUIMain(); }

}  // namespace worldmap
