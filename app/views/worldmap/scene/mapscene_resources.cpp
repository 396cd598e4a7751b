/*
 * Names the terrain sheet a map scene needs while no scene exists yet, so the map id comes from
 * the saved "map" record; without the app, the player data or the record the list is empty.
 */
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

std::vector<std::string> MapScene::terrainSheetTag() {
  app::MyApp* app = app::AppStatic;
  if (!app) return {};
  auto data = app->manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> map = data ? data->GetPlayerDataOne("map") : nullptr;
  if (!map) return {};
  const int mapId = core::wholeOr<int>(map->member("mapId"), 0);
  return {"spritesheets/map" + app->manager<MapManager>()->GetMapResSheet(mapId) + ".spritesheet"};
}

}  // namespace worldmap
