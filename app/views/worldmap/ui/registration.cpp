/*
 * Registers the main HUD view and installs the war gate in one call.
 */
#include "app/views/worldmap/ui/registration.hpp"

#include "app/views/worldmap/ui/uimain.hpp"
#include "app/views/worldmap/ui/wargate.hpp"

namespace worldmap {

void registerWorldMapUiViews() {
  registerUIMain();
  wargate::installWarGate();
}

}  // namespace worldmap
