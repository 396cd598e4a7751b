#pragma once
// A tile map in the scene graph: a node of the map's pixel size (origin at
// its bottom-left corner) with one child per tile layer, in file order,
// named as the layer. Each layer draws its tiles as quads of its tile sets'
// textures, mirrored as their flip flags say; only the tiles that can be
// seen on the current target are submitted. Object groups are data only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/node.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/tilemap/tmx_map.hpp"

namespace engine::tilemap {

// The pictures of a map's tile sets, shared by its layers.
struct TilesetArt;

class TileLayerNode : public render::CustomDrawNode {
 public:
  std::string_view typeName() const override { return "TileLayerNode"; }

  const TileLayer& getLayerInfo() const { return *layer_; }
  const std::string& getLayerName() const { return layer_->name; }
  Size getLayerSize() const { return Size(static_cast<float>(layer_->width), static_cast<float>(layer_->height)); }
  const Properties& getProperties() const { return layer_->properties; }
  // The gid (flags cleared) at a tile coordinate (column, row from the top);
  // 0 when empty or outside. flags, when given, receives the flip flags.
  std::uint32_t getTileGIDAt(Vec2 tileCoordinate, TileFlags* flags = nullptr) const;

  void draw(render::Renderer& renderer, const AffineTransform& world) override;
  // Quads submitted by the last draw.
  int lastDrawnTiles() const { return drawn_; }

 private:
  friend class TileMapNode;
  TileLayerNode(std::shared_ptr<const TileMapInfo> map, const TileLayer* layer, std::shared_ptr<const TilesetArt> art)
      : map_(std::move(map)), layer_(layer), art_(std::move(art)) {}

  std::shared_ptr<const TileMapInfo> map_;
  const TileLayer* layer_;
  std::shared_ptr<const TilesetArt> art_;
  int drawn_ = 0;
};

class TileMapNode : public Node {
 public:
  struct Made {
    core::Ref<TileMapNode> map;  // null on failure
    std::string error;           // names the file (and layer or tile set)
  };
  // A map file by name (through the search paths); its tile sets and
  // images are named from its folder.
  static Made create(const std::string& tmxFile);
  // A map from its text; resourcePath is the folder its tile sets and
  // images are named from. label names the text in errors.
  static Made createWithXML(std::string_view text, const std::string& resourcePath, const std::string& label = "");
  // A map already read.
  static Made createWithInfo(std::shared_ptr<const TileMapInfo> info);

  std::string_view typeName() const override { return "TileMapNode"; }

  const TileMapInfo& getMapInfo() const { return *info_; }
  // In tiles, and the tile size in pixels.
  Size getMapSize() const { return info_->mapSize; }
  Size getTileSize() const { return info_->tileSize; }
  const Properties& getProperties() const { return info_->properties; }
  // Null when the map has no such property.
  const Property* getProperty(std::string_view name) const;
  const Properties* getPropertiesForGID(std::uint32_t gid) const { return info_->getPropertiesForGID(gid); }
  const ObjectGroup* getObjectGroup(std::string_view name) const { return info_->getObjectGroup(name); }
  const std::vector<ObjectGroup>& getObjectGroups() const { return info_->objectGroups; }
  // The first tile layer of that name, or null.
  TileLayerNode* getLayer(std::string_view name) const;

 private:
  TileMapNode() = default;
  std::shared_ptr<const TileMapInfo> info_;
};

}  // namespace engine::tilemap
