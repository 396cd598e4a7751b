#include "app/views/worldmap/scene/registration.hpp"

#include "app/views/worldmap/scene/mapscene.hpp"

namespace worldmap {

void registerWorldMapSceneViews() { registerMapScene(); }

}  // namespace worldmap
