// fuzz-libs: engine_tilemap
// TMX tile maps from memory: any bytes must read or fail with an error
// naming the map, and whatever reads must hold together: every layer has
// width * height cells and every gid in it belongs to a tile set.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/tilemap/tmx_map.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine::tilemap;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const MapRead read = readTileMapText(text, "fuzz/", "fuzz/map.tmx");
  if (!read.map) {
    if (read.error.rfind("fuzz/map.tmx: ", 0) != 0) std::abort();
    return 0;
  }
  const TileMapInfo& map = *read.map;
  if (map.mapSize.width * map.mapSize.height > static_cast<float>(kMaxMapTiles)) std::abort();
  for (const TileLayer& layer : map.layers) {
    if (layer.tiles.size() != static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
      std::abort();
    for (std::uint32_t stored : layer.tiles)
      if ((stored & kGidMask) != 0 && !map.tilesetForGID(stored)) std::abort();
    (void)layer.getTileGIDAt(layer.width - 1, layer.height - 1);
  }
  for (const ObjectGroup& group : map.objectGroups)
    for (const MapObject& object : group.objects) {
      if (object.gid != 0 && !map.tilesetForGID(object.gid)) std::abort();
      (void)map.getPropertiesForGID(object.storedGid());
    }
  for (const Tileset& set : map.tilesets)
    if (set.tileCount > 0) (void)set.rectForGID(set.firstGid + static_cast<std::uint32_t>(set.tileCount) - 1);
  return 0;
}
