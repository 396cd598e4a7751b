#pragma once
// A world map's description, "worldmap/tiledmap/<map id>.json", decoded
// once into typed records: size and tile grid, start and rebirth tiles,
// buildings with their looks and interaction points, decoration templates
// and their placements by streaming area, treasure boxes and the walking
// grid. Fields the map tools write beside these are skipped. Bad input is
// refused with the file, the line and the field at fault, never half read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/worldmap/pathgrid/pathfinder.hpp"
#include "app/models/worldmap/pathgrid/pathminigrid.hpp"
#include "core/data_error.hpp"

namespace worldmap {

struct MapPoint {
  double x = 0;
  double y = 0;
  bool operator==(const MapPoint&) const = default;
};

// "x,y" into a point; a part left empty reads as 0. Nothing for a text that
// is not two numbers joined by one comma.
std::optional<MapPoint> parsePointText(std::string_view text);

// How a record's depth on the ground layer follows from its y.
struct ZOrderRule {
  bool zero = false;              // `zorder` "zero": always 0
  std::optional<double> anchorY;  // the second number of `anchor`
  // height - y, 0 for "zero", minus the anchor's y when one is given.
  double at(double mapHeight, double y) const;
};

struct ImageRecord {
  double x = 0;
  double y = 0;
  std::string image;
  ZOrderRule z;
  bool hideImage = false;
  std::string normalSpine, normalParticle, normalShow;
  // The occupied state's set: read only with an `occupyImage`.
  std::optional<std::string> occupyImage;
  std::string occupySpine, occupyParticle, occupyShow;
  // The open state's set: read only with an `alterimage`.
  std::optional<std::string> alterImage;
  std::string openSpine, openParticle, openShow;
};

struct BuildingEntry {
  std::int64_t id = 0;
  double x = 0;
  double y = 0;
  std::vector<ImageRecord> images;
  MapPoint anchorPoint;
  ZOrderRule z;
  // Relative to (x, y); the field named by `visitpt` when there is one.
  MapPoint moveTarget;
  MapPoint hintL, hintR, hintT, hintB;
  double titleOffsetX = 0;
  double titleOffsetY = 0;
  bool hideTitle = false;
  std::optional<std::string> particle;  // `partical`
  std::optional<std::string> soundId, alterSoundId;
  std::string skyAnima, groundAnima;
  bool isFlip = false;
  double radius = 0;
  bool undiscover = false;

  MapPoint moveTargetOnMap() const { return {x + moveTarget.x, y + moveTarget.y}; }
  // The outline on the map: left, bottom, right, top. An entry without the
  // four points has an empty one at its position.
  struct Rect {
    double left, bottom, right, top;
    bool empty() const { return !(right > left) || !(top > bottom); }
  };
  Rect outline() const { return {x + hintL.x, y + hintB.y, x + hintR.x, y + hintT.y}; }
};

struct DecorationTemplate {
  // "base" (or absent): a pooled decoration; "building": a building node;
  // anything else shows nothing.
  enum class Kind { Base, Building, Nothing };
  Kind kind = Kind::Base;
  std::optional<double> x, y;  // stands here instead of at its placement
  std::vector<ImageRecord> images;
};

// One entry of an area's list: the object itself, or the same object as a
// placement of another area (an object overlapping several areas is listed
// once and referred to from the others).
struct Placement {
  std::string gid;  // decoration template key, else a building id
  double x = 0;
  double y = 0;
  std::optional<std::string> refArea;
  int refIndex = 0;  // from 1
  bool isReference() const { return refArea.has_value(); }
};

struct TreasureEntry {
  std::int64_t id = 0;
  double x = 0;
  double y = 0;
  std::string image;
  ZOrderRule z;  // applied at y + tileheight
};

struct MapDescription {
  int mapId = 0;
  std::string file;  // what errors name
  double width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  // Tiles, rows counted from the top.
  MapPoint startTile;
  std::optional<MapPoint> rebornTile;
  std::optional<std::string> soundId;
  std::map<std::int64_t, BuildingEntry> build;
  std::map<std::string, DecorationTemplate> obsTmpl;
  std::map<std::string, std::vector<Placement>> obsArea;
  std::map<std::int64_t, TreasureEntry> treasure;
  // Decoded for the whole tiles the size holds.
  std::optional<pathgrid::PathMiniGrid> grid;
  // Why the avatar cannot walk here, at its line: no grid, a size that is
  // not whole tiles, or more tiles than a search may keep.
  std::optional<core::DataError> walkingFault;

  int columns() const;
  int rows() const;
  // A tile (row from the top) as the map point at its centre.
  MapPoint tileCentre(MapPoint tile) const;
  MapPoint startPos() const { return tileCentre(startTile); }
  MapPoint rebornPos() const { return tileCentre(rebornTile.value_or(startTile)); }
  // The map's music id: its own `soundid`, else the map id.
  std::string musicId() const;
  std::string musicPath() const { return "audio/music/map/" + musicId() + ".mp3"; }
  // The object placement (area, index from 1) stands for: itself, or the
  // placement its reference names. Null when there is none.
  const Placement* resolve(const std::string& area, int index) const;
  // Depth of a treasure box on the ground layer.
  double treasureZOrder(const TreasureEntry& t) const { return t.z.at(height, t.y + tileHeight); }
  // The area key of ax, ay (ay counted from the bottom).
  static std::string areaKey(int ax, int ay) { return std::to_string(ax) + "_" + std::to_string(ay); }
};

// "worldmap/tiledmap/<id>.json"
std::string mapDescriptionFile(int mapId);
inline constexpr const char* kResSheetFile = "worldmap/ressheet.json";

// Deeper nesting than any description holds is refused while reading.
inline constexpr int kMaxDescriptionDepth = 32;

core::Decoded<MapDescription> readMapDescription(std::string_view text, int mapId, const std::string& file);

// The path finder over the description's walking grid, or its walking fault.
core::Decoded<pathgrid::PathFinder> walkingFinder(const MapDescription& d, pathgrid::PathFinder::BuildingOpened opened);

// The terrain sheet index: map id text -> sheet name.
using ResSheet = std::map<std::string, std::string>;
core::Decoded<ResSheet> readResSheet(std::string_view text, const std::string& file);
// The sheet of a map: its entry, else the map id as text.
std::string resSheetName(const ResSheet& sheet, int mapId);

}  // namespace worldmap
