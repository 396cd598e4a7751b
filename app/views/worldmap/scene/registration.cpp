/*
 * Registers the map scene, the map-name banner, the building title and the hero node through one
 * call, each by its own function.
 */
#include "app/views/worldmap/scene/registration.hpp"

#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/herotrain.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "app/views/worldmap/scene/uimapname.hpp"

namespace worldmap {

void registerWorldMapSceneViews() {
  registerMapScene();
  registerMapNameBanner();
  registerBuildingTitle();
  registerHeroNode();
}

}  // namespace worldmap
