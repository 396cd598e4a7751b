#pragma once
// What a map scene hands the older streamed layers (the area clouds and the
// road objects) when it drives them: the map's size, its area size, its tile
// map and the avatar. The world map scene itself uses neither layer.

#include <functional>
#include <memory>

#include "engine/geometry.hpp"
#include "engine/tilemap/tmx_map.hpp"

namespace engine {
class Node;
}

namespace worldmap {

struct AreaLayerHost {
  engine::Size mapTiles;  // in tiles
  engine::Size tileSize;  // pixels
  double areaWidth = 512;
  double areaHeight = 512;
  std::shared_ptr<const engine::tilemap::TileMapInfo> tiledMap;
  // The avatar, when there is one.
  std::function<engine::Node*()> avatar;
};

}  // namespace worldmap
