#include "app/views/worldmap/scene/registration.hpp"

#include "app/views/worldmap/scene/mapscene.hpp"
#include "app/views/worldmap/scene/uimapname.hpp"

namespace worldmap {

void registerWorldMapSceneViews() {
  registerMapScene();
  registerMapNameBanner();
}

}  // namespace worldmap
