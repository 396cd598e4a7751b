#pragma once
// Reader of orthogonal TMX tile maps (the common XML tile-map editor
// format): tile sets (also external .tsx files), tile layers (CSV, base64,
// base64 with zlib or gzip, or one <tile> element per cell), object groups
// and typed properties.
//
// Coordinates the map reports are those of a map node whose origin is the
// map's bottom-left corner with y up: an object's (x, y) is its lower-left
// corner, a group's offset is (offsetx, -offsety). Polygon and polyline
// points stay offsets in the file's own direction (y down).
//
// Files named inside a map (tile sets, images) resolve against the folder
// of the file that names them and must stay below the root the map was read
// from (the search paths for a relative map name, the map's folder for an
// absolute one): absolute names and ".." past that root are refused.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/geometry.hpp"

namespace engine::tilemap {

// Flip flags in the top bits of a stored gid.
inline constexpr std::uint32_t kFlipHorizontal = 0x80000000u;
inline constexpr std::uint32_t kFlipVertical = 0x40000000u;
inline constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
inline constexpr std::uint32_t kFlipMask = kFlipHorizontal | kFlipVertical | kFlipDiagonal;
inline constexpr std::uint32_t kGidMask = ~kFlipMask;

// Limits a hostile file cannot exceed.
inline constexpr std::int64_t kMaxMapTiles = 16 * 1024 * 1024;    // width * height of the map or a layer
inline constexpr std::int64_t kMaxTotalCells = 32 * 1024 * 1024;  // over all layers
inline constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;    // a map or tile-set file
inline constexpr int kMaxTileSide = 65536;                        // pixels

class Property {
 public:
  enum class Type { String, Int, Float, Bool };
  Property() = default;
  explicit Property(std::string s) : value_(std::move(s)) {}
  explicit Property(std::int64_t i) : value_(i) {}
  explicit Property(double d) : value_(d) {}
  explicit Property(bool b) : value_(b) {}

  Type type() const { return static_cast<Type>(value_.index()); }
  // Text of any kind ("true"/"false", numbers in their shortest form).
  std::string asString() const;
  // Numbers of any kind (a float truncated, a bool as 0/1); a text that is
  // a whole number reads as it, any other text as 0.
  std::int64_t asInt() const;
  double asFloat() const;
  // A bool, a non-zero number, or the text "true".
  bool asBool() const;
  bool operator==(const Property&) const = default;

 private:
  std::variant<std::string, std::int64_t, double, bool> value_;
};

using Properties = std::map<std::string, Property>;

struct TileFlags {
  bool horizontal = false;
  bool vertical = false;
  bool diagonal = false;
  std::uint32_t bits() const {
    return (horizontal ? kFlipHorizontal : 0) | (vertical ? kFlipVertical : 0) | (diagonal ? kFlipDiagonal : 0);
  }
  static TileFlags of(std::uint32_t stored) {
    return {(stored & kFlipHorizontal) != 0, (stored & kFlipVertical) != 0, (stored & kFlipDiagonal) != 0};
  }
  bool operator==(const TileFlags&) const = default;
};

struct TileImage {
  std::string source;  // as written in the file
  std::string path;    // resolved name to load
  int width = 0;       // 0 when the file does not say
  int height = 0;
};

struct TileInfo {
  int id = 0;  // local id in its tile set
  Properties properties;
  TileImage image;  // empty source: the tile set's image
};

struct Tileset {
  std::string name;
  std::string source;  // external tile-set file as written, or ""
  std::uint32_t firstGid = 1;
  int tileWidth = 0;
  int tileHeight = 0;
  int spacing = 0;
  int margin = 0;
  int columns = 0;                // of the tile-set image
  int tileCount = 0;              // gids firstGid .. firstGid + tileCount - 1
  TileImage image;                // empty source: each tile has its own image
  std::map<int, TileInfo> tiles;  // tiles the file describes, by local id

  bool contains(std::uint32_t gid) const {
    return gid >= firstGid && gid - firstGid < static_cast<std::uint32_t>(tileCount);
  }
  // The tile's rectangle in the tile-set image (pixels from its top-left).
  Rect rectForGID(std::uint32_t gid) const;
};

struct TileLayer {
  std::string name;
  int width = 0;
  int height = 0;
  bool visible = true;
  float opacity = 1;
  Vec2 offset;  // (offsetx, -offsety)
  Properties properties;
  // Row-major from the top row; each value a gid with its flip flags.
  std::vector<std::uint32_t> tiles;

  // The gid (flags cleared) at a column and row from the top-left; 0 when
  // empty or outside. flags, when given, receives the cell's flip flags.
  std::uint32_t getTileGIDAt(int column, int row, TileFlags* flags = nullptr) const;
};

// A point of an object, as exact as the file writes it.
struct MapPoint {
  double x = 0;
  double y = 0;
};

struct MapObject {
  int id = 0;
  std::string name;
  std::string type;
  std::uint32_t gid = 0;  // flags cleared; 0 for objects without a tile
  TileFlags flags;
  double x = 0;  // lower-left corner, map node space (y up)
  double y = 0;
  float width = 0;
  float height = 0;
  float rotation = 0;  // degrees clockwise about (x, y)
  bool visible = true;
  bool polyline = false;         // points make an open line rather than a polygon
  std::vector<MapPoint> points;  // offsets from the object's position, y down
  Properties properties;

  // The gid as the file stores it, flags in the top bits.
  std::uint32_t storedGid() const { return gid | flags.bits(); }
};

class ObjectGroup {
 public:
  std::string name;
  Vec2 positionOffset;  // (offsetx, -offsety)
  bool visible = true;
  float opacity = 1;
  Properties properties;
  std::vector<MapObject> objects;

  const std::string& getGroupName() const { return name; }
  Vec2 getPositionOffset() const { return positionOffset; }
  const Properties& getProperties() const { return properties; }
  const std::vector<MapObject>& getObjects() const { return objects; }
  // First object of that name, or null.
  const MapObject* getObject(std::string_view objectName) const;
};

class TileMapInfo {
 public:
  // The name errors use (the map file, or the label given with the text).
  std::string fileName;
  // Folder tile-set and image names in the map resolve against.
  std::string resourcePath;
  Size mapSize;   // tiles
  Size tileSize;  // pixels
  Properties properties;
  std::vector<Tileset> tilesets;          // by ascending first gid
  std::vector<TileLayer> layers;          // tile layers, in file order
  std::vector<ObjectGroup> objectGroups;  // in file order
  // Order of tile layers and object groups together: for each entry, true
  // for a tile layer; index into layers or objectGroups.
  struct LayerOrder {
    bool tileLayer;
    std::size_t index;
  };
  std::vector<LayerOrder> order;

  Size getMapSize() const { return mapSize; }
  Size getTileSize() const { return tileSize; }
  const Properties& getProperties() const { return properties; }
  const TileLayer* getLayer(std::string_view name) const;
  const ObjectGroup* getObjectGroup(std::string_view name) const;
  const std::vector<ObjectGroup>& getObjectGroups() const { return objectGroups; }
  // The tile set holding gid (flags ignored), or null.
  const Tileset* tilesetForGID(std::uint32_t gid) const;
  // The properties of gid's tile (flags ignored); null when it has none.
  const Properties* getPropertiesForGID(std::uint32_t gid) const;
};

struct MapRead {
  std::shared_ptr<const TileMapInfo> map;  // null on failure
  std::string error;                       // names the file (and layer)
};

// A map file by name: relative names through the search paths.
MapRead readTileMapFile(const std::string& name);
// A map from its text; resourcePath is the folder its tile sets and images
// are named from ("worldmap/tiledmap/"). label names the text in errors.
MapRead readTileMapText(std::string_view text, const std::string& resourcePath, const std::string& label = "");

// Joins a name written in a file onto the folder of that file, below root.
// Gives false (and leaves out untouched) for an absolute name or one that
// climbs above root with "..". Separators "\" count as "/".
bool resolveInside(const std::string& root, const std::string& folder, std::string_view name, std::string& out);

}  // namespace engine::tilemap
