/*
 * Reads tile map XML into a TileMapInfo and answers lookups on the result. The two entry points at
 * the end work out which folder the map's file names must stay in, then hand the text to a Reader
 * through run. The Reader loads the tile sets first, sorts them and checks that their gids don't
 * overlap, because layers and objects are then checked against them. Any error inside it is thrown
 * as Fail, prefixed with the file and the current element, and run turns it into the error text of
 * the result.
 */
#include "engine/tilemap/tmx_map.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>
#include <pugixml.hpp>

#include "core/base64.hpp"
#include "core/inflate.hpp"
#include "engine/file_utils.hpp"

namespace engine::tilemap {

// ---------------------------------------------------------------- properties

std::string Property::asString() const {
  switch (type()) {
    case Type::String: return std::get<std::string>(value_);
    case Type::Int: return std::to_string(std::get<std::int64_t>(value_));
    case Type::Float: {
      char buf[64];
      // to_chars writes the shortest text that reads back as the same double, whatever the locale,
      // and the buffer has ample room for it.
      auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(value_));
      return std::string(buf, r.ptr);
    }
    case Type::Bool: return std::get<bool>(value_) ? "true" : "false";
  }
  return {};
}

std::int64_t Property::asInt() const {
  switch (type()) {
    case Type::String: {
      const std::string& s = std::get<std::string>(value_);
      std::int64_t v = 0;
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      // The whole text must be the number: "12" gives 12, while "12px", " 12" and a value too
      // large for 64 bits give 0.
      return (r.ec == std::errc() && r.ptr == s.data() + s.size()) ? v : 0;
    }
    case Type::Int: return std::get<std::int64_t>(value_);
    case Type::Float: {
      const double d = std::get<double>(value_);
      // Casting a double outside the 64-bit range is undefined, so such values give 0. The test is
      // written in the negative so that NaN, which fails both comparisons, is caught as well.
      if (!(d > -9.2e18 && d < 9.2e18)) return 0;
      return static_cast<std::int64_t>(d);
    }
    case Type::Bool: return std::get<bool>(value_) ? 1 : 0;
  }
  return 0;
}

double Property::asFloat() const {
  switch (type()) {
    case Type::String: {
      const std::string& s = std::get<std::string>(value_);
      double v = 0;
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      return (r.ec == std::errc() && r.ptr == s.data() + s.size()) ? v : 0;
    }
    case Type::Int: return static_cast<double>(std::get<std::int64_t>(value_));
    case Type::Float: return std::get<double>(value_);
    case Type::Bool: return std::get<bool>(value_) ? 1 : 0;
  }
  return 0;
}

bool Property::asBool() const {
  switch (type()) {
    // Only the exact text "true" counts: a string "1" is false here, although an integer 1 is
    // true.
    case Type::String: return std::get<std::string>(value_) == "true";
    case Type::Int: return std::get<std::int64_t>(value_) != 0;
    case Type::Float: return std::get<double>(value_) != 0;
    case Type::Bool: return std::get<bool>(value_);
  }
  return false;
}

// ---------------------------------------------------------------- lookups

Rect Tileset::rectForGID(std::uint32_t gid) const {
  // Flip flags are dropped first, so a value straight from a layer's cells can be passed.
  gid &= kGidMask;
  if (!contains(gid)) return {};
  const int local = static_cast<int>(gid - firstGid);
  auto own = tiles.find(local);
  // A tile with its own picture uses all of it. If the file declared no size for that picture, the
  // rectangle is empty.
  if (own != tiles.end() && !own->second.image.source.empty())
    return Rect(0, 0, static_cast<float>(own->second.image.width), static_cast<float>(own->second.image.height));
  // Guards the division below; readTileset fills in columns only for a set with a shared image.
  if (columns <= 0) return {};
  const int col = local % columns, row = local / columns;
  // With margin 1, spacing 2, 32 pixel tiles and 8 columns, local id 10 is column 2, row 1, so its
  // rectangle starts at x 1 + 2 * 34 = 69 and y 1 + 34 = 35.
  return Rect(static_cast<float>(margin + col * (tileWidth + spacing)),
              static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
              static_cast<float>(tileHeight));
}

std::uint32_t TileLayer::getTileGIDAt(int column, int row, TileFlags* flags) const {
  // Cleared before the range test, so a caller asking outside the layer gets no flags rather than
  // old ones.
  if (flags) *flags = {};
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  // Relies on tiles holding width * height entries, row by row from the top, which readLayer
  // checks. The product is taken in size_t so that it can't overflow an int.
  const std::uint32_t stored = tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + column];
  if (flags) *flags = TileFlags::of(stored);
  return stored & kGidMask;
}

const MapObject* ObjectGroup::getObject(std::string_view objectName) const {
  // With duplicate names the first in file order wins. The pointer leads into the vector, so it
  // lasts only as long as that is left unchanged.
  for (const MapObject& o : objects)
    if (o.name == objectName) return &o;
  return nullptr;
}

const TileLayer* TileMapInfo::getLayer(std::string_view name) const {
  for (const TileLayer& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

const ObjectGroup* TileMapInfo::getObjectGroup(std::string_view name) const {
  for (const ObjectGroup& g : objectGroups)
    if (g.name == name) return &g;
  return nullptr;
}

const Tileset* TileMapInfo::tilesetForGID(std::uint32_t gid) const {
  gid &= kGidMask;
  if (gid == 0) return nullptr;
  // Tile sets are sorted by first gid: the owner is the last one starting at
  // or below gid.
  auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                             [](std::uint32_t g, const Tileset& t) { return g < t.firstGid; });
  // The gid lies below the first tile set.
  if (it == tilesets.begin()) return nullptr;
  --it;
  // Gids may have gaps between sets: with sets covering 1 to 10 and 21 to 30, gid 15 finds the
  // first set, which doesn't contain it, and gives null.
  return it->contains(gid) ? &*it : nullptr;
}

const Properties* TileMapInfo::getPropertiesForGID(std::uint32_t gid) const {
  const Tileset* set = tilesetForGID(gid);
  if (!set) return nullptr;
  auto it = set->tiles.find(static_cast<int>((gid & kGidMask) - set->firstGid));
  // A tile listed without properties is treated like an unlisted one, so a non-null result holds
  // at least one property.
  if (it == set->tiles.end() || it->second.properties.empty()) return nullptr;
  return &it->second.properties;
}

// ---------------------------------------------------------------- paths

namespace {

// Both kinds of slash separate parts, so names written on Windows work too. Empty parts are kept,
// as in "a//b" or after a final slash; resolveInside drops them.
std::vector<std::string> splitPath(std::string_view p) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : p) {
    if (c == '/' || c == '\\') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

bool looksAbsolute(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return true;
  // "C:..." and "scheme:..." are never plain relative names.
  const auto colon = name.find(':');
  // A colon counts only before the first slash: "C:map" looks absolute, "a/b:c" does not.
  const auto slash = name.find_first_of("/\\");
  return colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash);
}

// An empty path stays empty: it stands for the search paths, while "/" would mean the top of the
// file system.
std::string withSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

}  // namespace

// Joins folder and name part by part and puts root in front, failing if ".." would climb above
// root. From folder "maps/", "../art/a.png" gives "art/a.png" below root, while "../../a.png"
// fails. Only the text is worked on, the file system isn't asked, and out is written only on
// success.
bool resolveInside(const std::string& root, const std::string& folder, std::string_view name, std::string& out) {
  // A zero character would end the name early in calls that take C strings, so the file opened
  // could differ from the name tested.
  if (name.empty() || looksAbsolute(name) || name.find('\0') != std::string_view::npos) return false;
  std::vector<std::string> stack;
  auto add = [&stack](std::string_view text) {
    for (std::string& part : splitPath(text)) {
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        // Nothing is left to step back over, so this ".." would leave root.
        if (stack.empty()) return false;
        stack.pop_back();
      } else {
        stack.push_back(std::move(part));
      }
    }
    return true;
  };
  if (!add(folder) || !add(name)) return false;
  // root is put in front as it stands, so it must be empty or end in a slash.
  std::string joined = root;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (i) joined += '/';
    joined += stack[i];
  }
  out = std::move(joined);
  return true;
}

// ---------------------------------------------------------------- reader

namespace {

// Thrown by Reader::fail and caught in run, so the nested readers need no error results of their
// own.
struct Fail {
  std::string message;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::strchr(" \t\r\n", s.front())) s.remove_prefix(1);
  while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.remove_suffix(1);
  return s;
}

// Lines count from 1. A negative offset gives 1, and one past the end counts the whole text.
int lineOf(std::string_view text, std::ptrdiff_t offset) {
  if (offset < 0) return 1;
  const auto end = std::min<std::size_t>(static_cast<std::size_t>(offset), text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// Names in the map start from folder and may climb with ".." as far as root. A map in
// /game/res/maps/ below the search path /game/res/ has root "/game/res/" and folder "maps/".
struct Roots {
  std::string root;    // "" (search paths) or an absolute folder ending in "/"
  std::string folder;  // below root, "" or ending in "/"
};

// Reads a single map. The members below carry state from element to element, and totalCells_ isn't
// reset, so each map needs a new Reader.
class Reader {
 public:
  Reader(std::string fileName, Roots roots) : file_(std::move(fileName)), roots_(std::move(roots)) {}

  std::shared_ptr<TileMapInfo> readMap(std::string_view text) {
    auto map = std::make_shared<TileMapInfo>();
    map->fileName = file_;
    map->resourcePath = roots_.root + roots_.folder;
    pugi::xml_document doc;
    parseXml(doc, text, "");
    pugi::xml_node root = doc.child("map");
    if (!root) fail("", "no <map> element");
    where_ = "map: ";
    const std::string orientation =
        root.attribute("orientation") ? root.attribute("orientation").value() : "orthogonal";
    if (orientation != "orthogonal") fail(where_, "orientation " + inQuotes(orientation) + " is not supported");
    if (root.attribute("infinite") && std::string_view(root.attribute("infinite").value()) != "0")
      fail(where_, "infinite maps are not supported");
    const int width = intAttr(root, "width", true, 0, 1, kMaxMapTiles);
    const int height = intAttr(root, "height", true, 0, 1, kMaxMapTiles);
    // Each side alone may be as large as the limit for the whole map, so the product is taken in
    // 64 bits.
    if (static_cast<std::int64_t>(width) * height > kMaxMapTiles)
      fail(where_, "map of " + std::to_string(width) + " x " + std::to_string(height) + " tiles is over the limit of " +
                       std::to_string(kMaxMapTiles) + " tiles");
    const int tw = intAttr(root, "tilewidth", true, 0, 1, kMaxTileSide);
    const int th = intAttr(root, "tileheight", true, 0, 1, kMaxTileSide);
    map->mapSize = Size(static_cast<float>(width), static_cast<float>(height));
    map->tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
    // Must be set before the object groups are read, as they turn y around with it.
    mapPixelHeight_ = static_cast<double>(height) * th;
    map->properties = readProperties(root);

    // Tile sets get a pass of their own, so layers and objects can be checked against them
    // wherever they stand in the file.
    for (pugi::xml_node child : root.children()) {
      const std::string_view tag = child.name();
      if (tag == "tileset") {
        map->tilesets.push_back(readTileset(child));
      }
    }
    // tilesetForGID does a binary search on this order, so the sort must come before the first
    // layer is read.
    std::stable_sort(map->tilesets.begin(), map->tilesets.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    // Each gid has one owner, so lookups by range and by first gid agree.
    for (std::size_t i = 1; i < map->tilesets.size(); ++i) {
      const Tileset& a = map->tilesets[i - 1];
      const Tileset& b = map->tilesets[i];
      // A set starting at 1 with 100 tiles owns gids 1 to 100: the next may start at 101, but at
      // 100 the sum 101 is greater and the map fails. The sum is taken in 64 bits so it can't
      // wrap.
      if (static_cast<std::uint64_t>(a.firstGid) + static_cast<std::uint64_t>(a.tileCount) > b.firstGid)
        fail("", "the gids of tile sets " + inQuotes(a.source.empty() ? a.name : a.source) + " and " +
                     inQuotes(b.source.empty() ? b.name : b.source) + " overlap");
    }

    for (pugi::xml_node child : root.children()) {
      const std::string_view tag = child.name();
      if (tag == "layer") {
        map->layers.push_back(readLayer(child, *map));
        // Stores an index rather than a pointer, because the vector may move its elements as it
        // grows.
        map->order.push_back({true, map->layers.size() - 1});
      } else if (tag == "objectgroup") {
        map->objectGroups.push_back(readObjectGroup(child, *map));
        map->order.push_back({false, map->objectGroups.size() - 1});
      }
    }
    return map;
  }

 private:
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw Fail{file_ + ": " + where + what};
  }

  void parseXml(pugi::xml_document& doc, std::string_view text, const std::string& where) const {
    // Covers text handed in directly too; the size tests before reading a file merely save loading
    // it.
    if (text.size() > kMaxFileBytes) fail(where, "file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    // load_buffer parses a copy of its own, so the document doesn't depend on text afterwards.
    const pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r)
      fail(where, std::string("bad XML at line ") + std::to_string(lineOf(text, r.offset)) + ": " + r.description());
  }

  // The view points into the XML document and is valid only as long as that is. A missing optional
  // attribute and a blank one both come back empty, so callers that care test for the attribute
  // itself.
  std::string_view attr(pugi::xml_node n, const char* name, bool required) const {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) {
      if (required) fail(where_, "<" + std::string(n.name()) + "> has no attribute " + inQuotes(name));
      return {};
    }
    return trim(a.value());
  }

  std::int64_t intValue(std::string_view text, const std::string& what, std::int64_t lo, std::int64_t hi) const {
    std::int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole text. Empty text, a leading "+", trailing characters and a
    // value too large for 64 bits end up here.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
      fail(where_, what + " is not a whole number: " + inQuotes(text));
    if (v < lo || v > hi)
      fail(where_, what + " " + std::string(text) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
  }

  int intAttr(pugi::xml_node n, const char* name, bool required, int dflt, std::int64_t lo, std::int64_t hi) const {
    const std::string_view text = attr(n, name, required);
    // The default skips the range test, which lets -1 stand for "not given" where the range starts
    // at 0. An attribute that is present but empty goes on to intValue and fails there.
    if (text.empty() && !n.attribute(name)) return dflt;
    // Capping hi at the largest int keeps the cast from changing the value.
    return static_cast<int>(intValue(text, inQuotes(name), lo, std::min<std::int64_t>(hi, 0x7FFFFFFF)));
  }

  double floatValue(std::string_view text, const std::string& what) const {
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars accepts "inf" and "nan", so finiteness is tested separately.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
      fail(where_, what + " is not a number: " + inQuotes(text));
    if (std::fabs(v) > 1e9) fail(where_, what + " " + std::string(text) + " is out of range");
    return v;
  }

  float floatAttr(pugi::xml_node n, const char* name, float dflt) const {
    if (!n.attribute(name)) return dflt;
    return static_cast<float>(floatValue(attr(n, name, true), inQuotes(name)));
  }

  double doubleAttr(pugi::xml_node n, const char* name, double dflt) const {
    if (!n.attribute(name)) return dflt;
    return floatValue(attr(n, name, true), inQuotes(name));
  }

  bool boolAttr(pugi::xml_node n, const char* name, bool dflt) const {
    if (!n.attribute(name)) return dflt;
    const std::string_view v = attr(n, name, true);
    if (v == "1" || v == "true") return true;
    if (v == "0" || v == "false") return false;
    fail(where_, inQuotes(name) + " is not 0 or 1: " + inQuotes(v));
  }

  std::uint32_t gidValue(std::string_view text, const std::string& what) const {
    // The stored value carries flip flags beside the gid, so the full unsigned 32-bit range is
    // allowed, not just gids.
    return static_cast<std::uint32_t>(intValue(text, what, 0, 0xFFFFFFFFll));
  }

  Properties readProperties(pugi::xml_node owner) const {
    Properties props;
    // If a name appears twice, the later property replaces the earlier one.
    for (pugi::xml_node p : owner.child("properties").children("property")) {
      const std::string name(attr(p, "name", true));
      const std::string type = p.attribute("type") ? std::string(trim(p.attribute("type").value())) : "string";
      // Long texts are written as the element's content.
      const std::string raw = p.attribute("value") ? p.attribute("value").value() : p.text().get();
      const std::string what = "property " + inQuotes(name);
      if (type == "int" || type == "object") {
        // An object reference is kept as a plain integer, the id of the object.
        props[name] = Property(intValue(trim(raw), what, INT64_MIN, INT64_MAX));
      } else if (type == "float") {
        props[name] = Property(floatValue(trim(raw), what));
      } else if (type == "bool") {
        const std::string_view v = trim(raw);
        if (v != "true" && v != "false" && v != "1" && v != "0")
          fail(where_, what + " is not true or false: " + inQuotes(v));
        props[name] = Property(v == "true" || v == "1");
      } else {
        // Types not handled above are kept as text, with their white space.
        props[name] = Property(raw);
      }
    }
    return props;
  }

  // The result begins with root, which readTileset relies on when it cuts root off again.
  std::string resolve(const std::string& folder, std::string_view name) const {
    std::string out;
    if (!resolveInside(roots_.root, folder, name, out))
      fail(where_, "file name " + inQuotes(name) + " leaves the map's folder");
    return out;
  }

  // The source is taken relative to folder, which for an external tile set is that file's own
  // folder and not the map's. A size left out of the file becomes 0.
  TileImage readImage(pugi::xml_node image, const std::string& folder) const {
    TileImage img;
    img.source = std::string(attr(image, "source", true));
    img.path = resolve(folder, img.source);
    img.width = intAttr(image, "width", false, 0, 0, kMaxTileSide * 16);
    img.height = intAttr(image, "height", false, 0, 0, kMaxTileSide * 16);
    return img;
  }

  Tileset readTileset(pugi::xml_node node) {
    Tileset set;
    where_ = "tileset: ";
    // Starts at 1 because gid 0 means an empty cell.
    set.firstGid = static_cast<std::uint32_t>(intValue(attr(node, "firstgid", true), "\"firstgid\"", 1, kGidMask));
    // Declared out here because node may be pointed into this document below and is read to the
    // end of the method.
    pugi::xml_document external;
    std::string folder = roots_.folder;
    if (node.attribute("source")) {
      set.source = std::string(attr(node, "source", true));
      where_ = "tileset " + inQuotes(set.source) + ": ";
      const std::string rel = resolve(roots_.folder, set.source);
      const std::string full = FileUtils::instance().fullPathForFilename(rel);
      if (full.empty()) fail(where_, "no such file " + inQuotes(rel));
      std::error_code ec;
      const auto size = std::filesystem::file_size(full, ec);
      // If the size can't be found out, reading goes on, and parseXml tests the length of the
      // text.
      if (!ec && size > kMaxFileBytes) fail(where_, "file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
      auto text = FileUtils::instance().getStringFromFile(full);
      if (!text) fail(where_, "cannot read " + inQuotes(rel));
      parseXml(external, *text, where_);
      node = external.child("tileset");
      if (!node) fail(where_, "no <tileset> element");
      if (node.attribute("source")) fail(where_, "an external tile set cannot name another");
      // From here names start at the tile set's folder. With root "/game/res/", the file
      // "/game/res/tiles/a.tsx" gives "tiles/".
      folder = folderOf(rel.substr(roots_.root.size()));
    }
    set.name = node.attribute("name").value();
    if (set.source.empty()) where_ = "tileset " + inQuotes(set.name) + ": ";
    set.tileWidth = intAttr(node, "tilewidth", true, 0, 1, kMaxTileSide);
    set.tileHeight = intAttr(node, "tileheight", true, 0, 1, kMaxTileSide);
    set.spacing = intAttr(node, "spacing", false, 0, 0, kMaxTileSide);
    set.margin = intAttr(node, "margin", false, 0, 0, kMaxTileSide);
    // -1 means the file doesn't say; 0 is a valid declared value.
    const int declaredCount = intAttr(node, "tilecount", false, -1, 0, kGidMask);
    const int declaredColumns = intAttr(node, "columns", false, -1, 0, kGidMask);

    if (pugi::xml_node image = node.child("image")) set.image = readImage(image, folder);

    std::int64_t count = declaredCount;
    if (!set.image.source.empty()) {
      const std::int64_t stepX = set.tileWidth + set.spacing, stepY = set.tileHeight + set.spacing;
      std::int64_t columns = declaredColumns;
      if (columns < 0) {
        if (set.image.width <= 0) fail(where_, "neither \"columns\" nor the image's \"width\" is given");
        // The last tile has no spacing after it, so one spacing is added before dividing. An image
        // 272 wide with margin 1, spacing 2 and 32 pixel tiles gives (272 - 2 + 2) / 34 = 8
        // columns.
        columns = std::max<std::int64_t>(0, (set.image.width - 2 * set.margin + set.spacing) / stepX);
      }
      if (count < 0) {
        if (set.image.height <= 0) fail(where_, "neither \"tilecount\" nor the image's \"height\" is given");
        count = columns * std::max<std::int64_t>(0, (set.image.height - 2 * set.margin + set.spacing) / stepY);
      }
      // Tiles are placed by dividing by the columns, so a set with tiles must have at least one.
      if (columns <= 0 && count > 0) fail(where_, "the tile set has tiles but no columns");
      set.columns = static_cast<int>(columns);
    }

    std::int64_t highest = -1;
    for (pugi::xml_node t : node.children("tile")) {
      TileInfo tile;
      tile.id = intAttr(t, "id", true, 0, 0, kGidMask);
      // In a set with a shared image, an id past the count has no place in the picture. A set made
      // of single pictures has no such bound, as its count is worked out afterwards.
      if (!set.image.source.empty() && tile.id >= count)
        fail(where_,
             "tile id " + std::to_string(tile.id) + " is beyond the tile set's " + std::to_string(count) + " tiles");
      tile.properties = readProperties(t);
      if (pugi::xml_node image = t.child("image")) {
        tile.image = readImage(image, folder);
        // A tile with its own picture tells its users the picture and its size.
        tile.properties.try_emplace("image", Property(tile.image.path));
        // try_emplace leaves a property of the same name from the file as it is. Undeclared sizes
        // get no property rather than a 0.
        if (tile.image.width > 0) tile.properties.try_emplace("tilewidth", Property(std::int64_t{tile.image.width}));
        if (tile.image.height > 0) tile.properties.try_emplace("tileheight", Property(std::int64_t{tile.image.height}));
      }
      highest = std::max<std::int64_t>(highest, tile.id);
      set.tiles[tile.id] = std::move(tile);
    }
    // Ids of single pictures may have gaps, so the count must reach past the highest. Ids 0 and 4
    // with a declared count of 2 give 5.
    if (set.image.source.empty()) count = std::max<std::int64_t>(std::max<std::int64_t>(count, 0), highest + 1);
    // A set without tiles owns no gid and can't run past the end; it also must not reach the "-
    // 1".
    if (count > 0 && set.firstGid + static_cast<std::uint64_t>(count) - 1 > kGidMask)
      fail(where_, "its gids run past the largest gid");
    set.tileCount = static_cast<int>(count);
    return set;
  }

  // Gid 0, an empty cell, passes.
  void checkGid(const TileMapInfo& map, std::uint32_t stored, const std::string& what) const {
    const std::uint32_t gid = stored & kGidMask;
    if (gid != 0 && !map.tilesetForGID(gid)) fail(where_, what + " gid " + std::to_string(gid) + " is in no tile set");
  }

  // Decompressed bytes of a compressed layer: exactly `expected` of them.
  std::vector<std::uint8_t> inflateData(const std::vector<std::uint8_t>& in, bool gzip, std::size_t expected) const {
    const char* kind = gzip ? "gzip" : "zlib";
    std::vector<std::uint8_t> out;
    // Passing expected as the limit keeps a small input from unpacking into far more memory than
    // the layer needs.
    const core::Inflated r =
        core::inflateBytes(in.data(), in.size(), gzip ? core::Packing::Gzip : core::Packing::Zlib, expected, out);
    switch (r.status) {
      case core::Inflated::Ok:
        if (out.size() != expected) sizeMismatch(out.size());
        return out;
      // sizeMismatch and fail throw, so these cases don't run on into the next.
      case core::Inflated::TooLarge: sizeMismatch(out.size());
      case core::Inflated::CannotStart: fail(where_, std::string("cannot start ") + kind);
      case core::Inflated::Truncated: fail(where_, std::string("truncated ") + kind + " data");
      case core::Inflated::NoMemory: fail(where_, "out of memory");
      case core::Inflated::Corrupt: break;
    }
    fail(where_, std::string("bad ") + kind + " data" + (r.message.empty() ? "" : ": " + r.message));
  }

  // To be called only once the size is known to be wrong; it just picks the message. For 100
  // cells, 396 bytes are reported as 99 tiles, 398 as not a whole number of tiles, and 404 as too
  // many.
  [[noreturn]] void sizeMismatch(std::size_t bytes) const {
    if (bytes > cells_ * 4) fail(where_, "data holds more than " + std::to_string(cells_) + " tiles (width * height)");
    if (bytes % 4 != 0)
      fail(where_, "data holds " + std::to_string(bytes) + " bytes, not a whole number of tiles; width * height is " +
                       std::to_string(cells_));
    fail(where_, "data holds " + std::to_string(bytes / 4) + " tiles, width * height is " + std::to_string(cells_));
  }

  TileLayer readLayer(pugi::xml_node node, const TileMapInfo& map) {
    TileLayer layer;
    layer.name = node.attribute("name").value();
    where_ = "layer " + inQuotes(layer.name) + ": ";
    layer.width = intAttr(node, "width", true, 0, 1, kMaxMapTiles);
    layer.height = intAttr(node, "height", true, 0, 1, kMaxMapTiles);
    const std::int64_t cells = static_cast<std::int64_t>(layer.width) * layer.height;
    if (cells > kMaxMapTiles) fail(where_, "layer of " + std::to_string(cells) + " tiles is over the limit");
    // Each layer may be within its own limit while many of them together would take too much
    // memory, so the sum is limited as well.
    totalCells_ += cells;
    if (totalCells_ > kMaxTotalCells)
      fail(where_, "the layers hold more than " + std::to_string(kMaxTotalCells) + " tiles together");
    // The data readers below compare against this, so it must be set before them.
    cells_ = static_cast<std::size_t>(cells);
    layer.visible = boolAttr(node, "visible", true);
    layer.opacity = std::clamp(floatAttr(node, "opacity", 1), 0.0f, 1.0f);
    // The file's y runs down and the node's runs up, so the vertical offset changes sign.
    layer.offset = Vec2(floatAttr(node, "offsetx", 0), -floatAttr(node, "offsety", 0));
    layer.properties = readProperties(node);

    pugi::xml_node data = node.child("data");
    if (!data) fail(where_, "no <data> element");
    if (data.child("chunk")) fail(where_, "chunked (infinite) data is not supported");
    const std::string encoding(trim(data.attribute("encoding").value()));
    const std::string compression(trim(data.attribute("compression").value()));
    // Comes after the limits above, so a huge declared size can't cause a huge allocation.
    layer.tiles.reserve(cells_);

    if (encoding.empty()) {
      if (!compression.empty()) fail(where_, "compression without an encoding");
      for (pugi::xml_node t : data.children("tile")) {
        if (layer.tiles.size() == cells_)
          fail(where_, "data holds more than " + std::to_string(cells_) + " tiles (width * height)");
        // A tile element without a gid is an empty cell.
        layer.tiles.push_back(t.attribute("gid") ? gidValue(trim(t.attribute("gid").value()), "tile") : 0);
      }
    } else if (encoding == "csv") {
      if (!compression.empty()) fail(where_, "compression " + inQuotes(compression) + " with CSV data");
      readCsv(data.text().get(), layer.tiles);
    } else if (encoding == "base64") {
      std::vector<std::uint8_t> bytes;
      if (!core::decodeBase64(data.text().get(), bytes)) fail(where_, "bad base64 data");
      if (compression == "zlib" || compression == "gzip") {
        bytes = inflateData(bytes, compression == "gzip", cells_ * 4);
      } else if (!compression.empty()) {
        fail(where_, "compression " + inQuotes(compression) + " is not supported");
      } else if (bytes.size() != cells_ * 4) {
        sizeMismatch(bytes.size());
      }
      // Both paths above leave exactly four bytes per cell. They are put together lowest byte
      // first by shifting, so the result doesn't depend on the machine's byte order: 5, 1, 0, 0
      // gives 261.
      for (std::size_t i = 0; i < cells_; ++i)
        layer.tiles.push_back(
            static_cast<std::uint32_t>(bytes[4 * i]) | static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
            static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 | static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
    } else {
      fail(where_, "encoding " + inQuotes(encoding) + " is not supported");
    }
    // Catches XML and CSV data with too few tiles; too many were refused while reading.
    if (layer.tiles.size() != cells_) sizeMismatch(layer.tiles.size() * 4);
    const Tileset* last = nullptr;
    for (std::size_t i = 0; i < layer.tiles.size(); ++i) {
      const std::uint32_t gid = layer.tiles[i] & kGidMask;
      // Testing the last set first avoids a search for each cell in a run of tiles from the same
      // set.
      if (gid == 0 || (last && last->contains(gid))) continue;
      last = map.tilesetForGID(gid);
      // checkGid repeats the failed search and throws. The message gives column and row: in a
      // layer 10 wide, index 13 is tile 3,1.
      if (!last)
        checkGid(map, gid, "tile " + std::to_string(i % layer.width) + "," + std::to_string(i / layer.width) + ":");
    }
    return layer;
  }

  void readCsv(std::string_view text, std::vector<std::uint32_t>& out) const {
    std::size_t i = 0;
    const std::size_t n = text.size();
    // strchr also finds the string's terminating zero, so a zero character must be ruled out
    // separately.
    auto skipSpace = [&] {
      while (i < n && std::strchr(" \t\r\n", text[i]) && text[i] != '\0') ++i;
    };
    skipSpace();
    // Blank text adds no tiles and is reported by the size test in readLayer.
    if (i == n) return;
    while (true) {
      skipSpace();
      const std::size_t start = i;
      std::uint64_t v = 0;
      while (i < n && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Tested after each digit, so v stays far too small to overflow 64 bits however long the
        // number is.
        if (v > 0xFFFFFFFFull) fail(where_, "CSV value past 4294967295 at item " + std::to_string(out.size() + 1));
        ++i;
      }
      // No digit was read: this catches an empty item as in "1,,2", a sign, and a comma at the end
      // of the data.
      if (i == start) fail(where_, "bad CSV data at item " + std::to_string(out.size() + 1));
      // Tested before storing, so excess data can't grow the vector past the layer's size.
      if (out.size() == cells_)
        fail(where_, "data holds more than " + std::to_string(cells_) + " tiles (width * height)");
      out.push_back(static_cast<std::uint32_t>(v));
      skipSpace();
      if (i == n) return;
      if (text[i] != ',') fail(where_, "bad CSV data at item " + std::to_string(out.size()));
      ++i;
    }
  }

  // Splits at white space, then at the first comma: "0,0 32,0 32,16" gives three points. "1, 2"
  // fails, since the space ends the pair after "1,". The y values stay as in the file, unlike the
  // object's own y, which readObjectGroup turns around.
  std::vector<MapPoint> readPoints(std::string_view text) const {
    std::vector<MapPoint> points;
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && std::strchr(" \t\r\n", text[i]) && text[i] != '\0') ++i;
      if (i == text.size()) break;
      std::size_t end = text.find_first_of(" \t\r\n", i);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view pair = text.substr(i, end - i);
      const auto comma = pair.find(',');
      if (comma == std::string_view::npos) fail(where_, "bad point " + inQuotes(pair));
      points.push_back({floatValue(pair.substr(0, comma), "point x"), floatValue(pair.substr(comma + 1), "point y")});
      i = end;
    }
    return points;
  }

  ObjectGroup readObjectGroup(pugi::xml_node node, const TileMapInfo& map) {
    ObjectGroup group;
    group.name = node.attribute("name").value();
    where_ = "object group " + inQuotes(group.name) + ": ";
    group.positionOffset = Vec2(floatAttr(node, "offsetx", 0), -floatAttr(node, "offsety", 0));
    group.visible = boolAttr(node, "visible", true);
    group.opacity = std::clamp(floatAttr(node, "opacity", 1), 0.0f, 1.0f);
    group.properties = readProperties(node);
    // Each object's error prefix is built from this copy, so the prefixes don't pile up from one
    // object to the next.
    const std::string groupWhere = where_;
    std::size_t index = 0;
    for (pugi::xml_node o : node.children("object")) {
      ++index;
      where_ = groupWhere;
      MapObject obj;
      obj.id = intAttr(o, "id", false, 0, 0, 0x7FFFFFFF);
      obj.name = o.attribute("name").value();
      // An object without an id, or with id 0, is named by its place in the group, such as "#3".
      where_ = groupWhere + "object " + (obj.id ? std::to_string(obj.id) : "#" + std::to_string(index)) + ": ";
      // The "class" attribute is used only where "type" is absent.
      obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
      if (o.attribute("gid")) {
        const std::uint32_t stored = gidValue(attr(o, "gid", true), "\"gid\"");
        // Checked with the flags still on; the gid and the flags are kept apart from here on.
        checkGid(map, stored, "object");
        obj.gid = stored & kGidMask;
        obj.flags = TileFlags::of(stored);
      }
      const double x = doubleAttr(o, "x", 0), y = doubleAttr(o, "y", 0);
      obj.width = floatAttr(o, "width", 0);
      obj.height = floatAttr(o, "height", 0);
      if (obj.width < 0 || obj.height < 0) fail(where_, "negative size");
      obj.rotation = floatAttr(o, "rotation", 0);
      obj.visible = boolAttr(o, "visible", true);
      obj.properties = readProperties(o);
      if (pugi::xml_node poly = o.child("polygon")) {
        obj.points = readPoints(attr(poly, "points", true));
      } else if (pugi::xml_node line = o.child("polyline")) {
        obj.points = readPoints(attr(line, "points", true));
        obj.polyline = true;
      }
      // The file's y runs down from the top edge; a tile object's (x, y) is
      // already its lower-left corner, any other object's is its top-left.
      obj.x = x;
      // On a map 320 pixels high, an object at y 64 with height 32 gets 320 - 64 - 32 = 224; a
      // tile object at the same y gets 256.
      obj.y = mapPixelHeight_ - y - (obj.gid != 0 ? 0.0 : obj.height);
      group.objects.push_back(std::move(obj));
    }
    return group;
  }

  std::string file_;
  Roots roots_;
  // The prefix for error messages. Each element's reader sets it before reading attributes, so
  // that a failure names the right element.
  std::string where_;
  double mapPixelHeight_ = 0;
  // Tiles expected in the layer being read, its width times its height.
  std::size_t cells_ = 0;
  std::int64_t totalCells_ = 0;
};

// Where names inside a map read from `location` (a file's folder, or the
// folder given with a text) are confined to.
// An absolute folder with "." and ".." worked out, ending in "/".
bool normalAbsolute(const std::string& path, std::string& out) {
  // resolveInside refuses names that start with a slash, so leading slashes are cut here and root
  // "/" puts one back. A path of slashes alone is the top folder itself.
  const auto start = path.find_first_not_of('/');
  if (start == std::string::npos) {
    out = "/";
    return true;
  }
  if (!resolveInside("/", "", path.substr(start), out)) return false;
  out = withSlash(out);
  return true;
}

// Returns false when the location climbs out of where it starts, as "../maps" does.
bool rootsFor(const std::string& location, Roots& roots) {
  if (std::filesystem::path(location).is_absolute()) {
    std::string normal;
    if (!normalAbsolute(location, normal)) return false;
    // Below a search path: that search path is the root.
    for (const std::string& sp : FileUtils::instance().searchPaths()) {
      std::string base;
      if (!std::filesystem::path(sp).is_absolute() || !normalAbsolute(sp, base)) continue;
      // base ends in a slash, so the match stops at a folder boundary: /game/res/ doesn't match
      // /game/resources/. The first search path that matches is taken.
      if (normal.compare(0, base.size(), base) == 0) {
        roots = {base, normal.substr(base.size())};
        return true;
      }
    }
    // Below no search path the folder itself becomes the root, so names in the map can't climb
    // above it.
    roots = {normal, ""};
    return true;
  }
  roots = {"", ""};
  if (location.empty()) return true;
  std::string normal;
  if (!resolveInside("", "", location, normal)) return false;
  // A location such as "." works out to nothing, which leaves the folder empty.
  roots.folder = normal.empty() ? "" : withSlash(normal);
  return true;
}

// Turns the reader's exceptions into an error text. The map is assigned only when reading
// succeeds, so it is null whenever the error is set here.
MapRead run(const std::string& file, const Roots& roots, std::string_view text) {
  MapRead out;
  try {
    Reader reader(file, roots);
    out.map = reader.readMap(text);
  } catch (const Fail& f) {
    out.error = f.message;
  } catch (const std::bad_alloc&) {
    out.error = file + ": out of memory";
  }
  return out;
}

}  // namespace

MapRead readTileMapFile(const std::string& name) {
  MapRead out;
  const std::string full = FileUtils::instance().fullPathForFilename(name);
  if (full.empty()) {
    out.error = name + ": no such tile map file";
    return out;
  }
  Roots roots;
  // Taken from the name as given, not from the full path, so a relative name leaves tile sets and
  // images to be looked up through the search paths as well.
  const std::string folder = folderOf(name);
  if (!rootsFor(folder, roots)) {
    out.error = name + ": the map's name leaves the search paths";
    return out;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(full, ec);
  // Tested before reading, so an oversized file isn't loaded at all. If its size can't be found
  // out, the text is measured after reading.
  if (!ec && size > kMaxFileBytes) {
    out.error = name + ": file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return out;
  }
  auto text = FileUtils::instance().getStringFromFile(full);
  if (!text) {
    out.error = name + ": cannot read the file";
    return out;
  }
  return run(name, roots, *text);
}

MapRead readTileMapText(std::string_view text, const std::string& resourcePath, const std::string& label) {
  Roots roots;
  // There is no file name to put in errors, so without a label the resource folder identifies the
  // map.
  const std::string file = label.empty() ? "tile map in " + inQuotes(resourcePath) : label;
  if (!rootsFor(resourcePath, roots))
    return {nullptr, file + ": resource folder " + inQuotes(resourcePath) + " leaves the search paths"};
  return run(file, roots, text);
}

}  // namespace engine::tilemap
