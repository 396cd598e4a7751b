/*
 * Turns JSON text into a map's typed records or the terrain sheet index, giving up at the first
 * fault. Both read functions parse the text, then walk it through Reader, whose checks throw an
 * error tied to the node at fault; the read functions catch it and return it. Decoding keeps a
 * fixed order: the walking grid needs the sizes, and the reference check needs the buildings and
 * decoration templates. A fault that only prevents walking is stored in the record instead, and
 * walkingFinder returns it when a path finder is asked for.
 */
#include "app/models/worldmap/mapdesc/mapdescription.hpp"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include "core/format.hpp"
#include "core/json.hpp"
#include "core/whole.hpp"

namespace worldmap {
namespace {

// A node of the description: the document's node, with JSON's own kinds
// told apart and a key given as null counted as given, so a flag written
// null is set and a value written null is refused as null.
class Reader {
 public:
  explicit Reader(core::DataNode n) : n_(std::move(n)) {}

  [[noreturn]] void fail(const std::string& message) const { n_.fail(message); }
  const core::DataNode& node() const { return n_; }

  Reader at(std::string_view key) const { return Reader(n_[key]); }
  Reader item(std::size_t i) const { return Reader(n_.at(i)); }
  // The plain lookup misses a key written as null, so the line map, which knows the entries as
  // written, is asked second. With "hidetitle": null the flag is therefore set, while "x": null
  // reaches number() and is refused there instead of taking the fallback.
  bool has(std::string_view key) const {
    if (n_.has(key)) return true;
    const core::Document* doc = n_.document();
    return n_.isTable() && doc && doc->lines->hasEntry(n_.value().asTable(), core::Value(key));
  }
  // Every entry of an object in file order, those given as null too.
  template <class F>
  void entries(F&& fn) const {
    // Walks the line map instead of the table, since that is what holds file order and the null
    // entries. Anything but an object gives no entries and no error, so callers run object() first
    // to have a wrong kind refused.
    const core::Document* doc = n_.document();
    if (!n_.isTable() || !doc) return;
    for (const core::LineMap::EntryLine& e : doc->lines->entryLines(n_.value().asTable()))
      fn(std::string(e.key.asText()), Reader(n_.child(e.key)));
  }
  bool isText() const { return n_.isText(); }
  bool isNumber() const { return n_.isNumber(); }
  bool isArray() const { return n_.isArray(); }
  std::size_t length() const { return n_.length(); }

  void object() const {
    if (!n_.isObject()) fail("expected an object, found " + kind());
  }
  void list() const {
    if (!n_.isArray()) fail("expected a list, found " + kind());
  }
  double number() const {
    if (!n_.isNumber()) fail("expected a number, found " + kind());
    const double d = n_.number();
    if (!std::isfinite(d)) fail("expected a finite number");
    return d;
  }
  double number(std::string_view key, double fallback) const { return has(key) ? at(key).number() : fallback; }
  double required(std::string_view key) const {
    // at() gives a node even for an absent key, which lets the error name the field that is
    // missing.
    if (!has(key)) at(key).fail("missing");
    return at(key).number();
  }
  std::string text() const {
    if (!n_.isText()) fail("expected a text, found " + kind());
    return n_.string();
  }
  std::string text(std::string_view key) const { return has(key) ? at(key).text() : std::string(); }
  std::optional<std::string> optionalText(std::string_view key) const {
    if (!has(key)) return std::nullopt;
    return at(key).text();
  }
  // A number or a text, as text (sound ids).
  std::optional<std::string> idText(std::string_view key) const {
    if (!has(key)) return std::nullopt;
    Reader r = at(key);
    if (r.n_.isText()) return r.n_.string();
    return core::formatNumber(r.number());
  }
  MapPoint point() const {
    std::optional<MapPoint> p = parsePointText(text());
    if (!p) fail("expected two numbers joined by a comma, found \"" + n_.string() + "\"");
    return *p;
  }
  MapPoint point(std::string_view key) const { return has(key) ? at(key).point() : MapPoint{}; }

 private:
  std::string kind() const {
    if (n_.isObject()) return "an object";
    if (n_.isArray()) return "a list";
    if (n_.isText()) return "a text";
    if (n_.isNumber()) return "a number";
    if (n_.isBool()) return "a boolean";
    return "null";
  }
  core::DataNode n_;
};

// Reads one half of a point. Spaces around it are dropped, and a half with nothing left counts as
// 0, so ",7" becomes (0, 7).
std::optional<double> readNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return 0.0;
  // std::from_chars takes a minus sign but no plus sign, so the plus is removed by hand.
  if (s.front() == '+') s.remove_prefix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // The number must use up the whole text: "12px" stops at the p and is refused. from_chars also
  // accepts "inf" and "nan", which the finite check turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// A key written as the decimal text of a whole number above 0.
std::int64_t idKeyOf(const Reader& owner, const std::string& key) {
  // The whole key must parse, so "", "12a", "0" and "-3" are refused. Leading zeros pass: "07" and
  // "7" both give 7, and as callers store with emplace, the first of the two in the file stays.
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (key.empty() || ec != std::errc() || end != key.data() + key.size() || n <= 0)
    owner.at(key).fail("expected the key to be an id (a whole number above 0)");
  return n;
}

// Any `zorder` other than the text "zero" leaves the usual depth rule in force. Only the second
// number of `anchor` is kept, but the whole point must still parse.
ZOrderRule zorderOf(const Reader& r) {
  ZOrderRule z;
  if (r.has("zorder")) {
    Reader zr = r.at("zorder");
    z.zero = zr.isText() && zr.text() == "zero";
  }
  if (r.has("anchor")) z.anchorY = r.at("anchor").point().y;
  return z;
}

// Shared by buildings, decorations and treasure boxes. Without `building` only the position,
// picture and depth are read, so the state fields of a decoration are neither stored nor checked.
ImageRecord imageOf(const Reader& r, bool building) {
  r.object();
  ImageRecord out;
  out.x = r.number("x", 0);
  out.y = r.number("y", 0);
  out.image = r.text("image");
  out.z = zorderOf(r);
  if (!building) return out;
  out.hideImage = r.has("hideimage");
  out.normalSpine = r.text("normalSpine");
  out.normalParticle = r.text("normalParticle");
  out.normalShow = r.text("normalShow");
  out.occupyImage = r.optionalText("occupyImage");
  // Presence decides here, not content: an `occupyImage` given as an empty text still brings in
  // its set. Without the key, the set's fields stay empty even if the entry has them. The same
  // holds for `alterimage` below.
  if (out.occupyImage) {
    out.occupySpine = r.text("occupySpine");
    out.occupyParticle = r.text("occupyParticle");
    out.occupyShow = r.text("occupyShow");
  }
  out.alterImage = r.optionalText("alterimage");
  if (out.alterImage) {
    out.openSpine = r.text("openSpine");
    out.openParticle = r.text("openParticle");
    out.openShow = r.text("openShow");
  }
  return out;
}

std::vector<ImageRecord> imagesOf(const Reader& owner, bool building) {
  std::vector<ImageRecord> out;
  if (!owner.has("image")) return out;
  Reader list = owner.at("image");
  list.list();
  for (std::size_t i = 0; i < list.length(); ++i) out.push_back(imageOf(list.item(i), building));
  return out;
}

// Only `x` and `y` are required. Every other field falls back to zero, empty or unset when absent,
// but is refused when present with the wrong kind.
BuildingEntry buildingOf(const Reader& r, std::int64_t id) {
  r.object();
  BuildingEntry b;
  b.id = id;
  b.x = r.required("x");
  b.y = r.required("y");
  b.images = imagesOf(r, true);
  b.anchorPoint = r.point("anchorPoint");
  b.z = zorderOf(r);
  b.moveTarget = r.point("movetarget");
  // `visitpt` holds the name of another field of the same entry, not a point. With "visitpt":
  // "hintposB" the target becomes the point in `hintposB`, replacing `movetarget`. A name the
  // entry lacks is refused, since a silent (0, 0) would send the avatar to the building's own
  // position.
  if (r.has("visitpt")) {
    const std::string field = r.at("visitpt").text();
    if (!r.has(field)) r.at("visitpt").fail("names the field \"" + field + "\", which the entry lacks");
    b.moveTarget = r.at(field).point();
  }
  b.hintL = r.point("hintposL");
  b.hintR = r.point("hintposR");
  b.hintT = r.point("hintposT");
  b.hintB = r.point("hintposB");
  b.titleOffsetX = r.number("titleoffsetx", 0);
  b.titleOffsetY = r.number("titleoffsety", 0);
  b.hideTitle = r.has("hidetitle");
  b.particle = r.optionalText("partical");
  b.soundId = r.idText("soundid");
  b.alterSoundId = r.idText("altersoundid");
  b.skyAnima = r.text("skyAnima");
  b.groundAnima = r.text("groundAnima");
  b.isFlip = r.has("isFlip");
  b.radius = r.number("radius", 0);
  b.undiscover = r.has("undiscover");
  return b;
}

DecorationTemplate decorationOf(const Reader& r) {
  r.object();
  DecorationTemplate d;
  // An absent `obstype` keeps the default kind Base, while an unknown text becomes Nothing; the
  // two cases must not be merged.
  if (r.has("obstype")) {
    const std::string type = r.at("obstype").text();
    d.kind = type == "base"       ? DecorationTemplate::Kind::Base
             : type == "building" ? DecorationTemplate::Kind::Building
                                  : DecorationTemplate::Kind::Nothing;
  }
  // x and y are set independently and stay unset when absent, so that a template standing at 0
  // differs from one that takes its placement's position.
  if (r.has("x")) d.x = r.at("x").number();
  if (r.has("y")) d.y = r.at("y").number();
  d.images = imagesOf(r, false);
  return d;
}

Placement placementOf(const Reader& r) {
  r.object();
  Placement p;
  // `refAreaTag` wins: a reference returns early with gid, x and y left at their defaults, so code
  // using a placement must resolve it before reading those.
  if (r.has("refAreaTag")) {
    p.refArea = r.at("refAreaTag").text();
    const std::optional<int> idx = core::wholeIn<int>(r.required("refAreaIdx"), {1, 1000000000});
    if (!idx) r.at("refAreaIdx").fail("expected a position from 1");
    p.refIndex = *idx;
    return p;
  }
  if (!r.has("gid")) r.fail("expected `gid` or `refAreaTag`");
  const Reader gid = r.at("gid");
  // A gid may be written as a number or a text. It is kept as text because the same value is
  // looked up first among the template keys and then as a building id.
  p.gid = gid.isNumber() ? core::formatNumber(gid.number()) : gid.text();
  p.x = r.required("x");
  p.y = r.required("y");
  return p;
}

TreasureEntry treasureOf(const Reader& r, std::int64_t id) {
  r.object();
  TreasureEntry t;
  t.id = id;
  t.x = r.required("x");
  t.y = r.required("y");
  if (r.has("image")) {
    Reader img = r.at("image");
    // `image` is either a picture name or a list of image records. Of a list only the first
    // record's picture is used, and an empty list leaves the name empty.
    if (img.isArray()) {
      if (img.length() > 0) t.image = imageOf(img.item(0), false).image;
    } else {
      t.image = img.text();
    }
  }
  t.z = zorderOf(r);
  return t;
}

double positiveSize(const Reader& top, const std::string& key) {
  const double v = top.required(key);
  // Written as !(v > 0) so that zero and negatives fail together. The sizes are divisors later on,
  // so none may be 0. Sizes over 1e7 are refused with the same message.
  if (!(v > 0) || v > 1e7) top.at(key).fail("expected a size above 0");
  return v;
}

// Every reference ends at the object itself: references to references are
// followed, and one that names a missing placement or goes round is refused.
void checkReferences(const MapDescription& d, const Reader& areas) {
  for (const auto& [key, list] : d.obsArea)
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Placement* p = &list[i];
      // Holds the (area, position) pairs visited, starting with the placement itself. If "0_0"
      // item 1 refers to "1_0" item 1 and that one refers back, the second insert fails and the
      // loop is refused rather than followed forever.
      std::set<std::pair<std::string, int>> seen{{key, static_cast<int>(i + 1)}};
      while (p->isReference()) {
        auto it = d.obsArea.find(*p->refArea);
        // The position is checked against the target list before it is used as an index. The error
        // points at the placement the walk began from, even when a later link is the broken one.
        if (it == d.obsArea.end() || p->refIndex > static_cast<int>(it->second.size()))
          areas.at(key).item(i).fail(core::strprintf("refers to placement %d of area \"%s\", which does not exist",
                                                     p->refIndex, p->refArea->c_str()));
        if (!seen.insert({*p->refArea, p->refIndex}).second)
          areas.at(key).item(i).fail("its references go round without reaching an object");
        p = &it->second[static_cast<std::size_t>(p->refIndex - 1)];
      }
      // The object reached must exist: its gid is a template key or, failing that, parses
      // completely as the id of a decoded building.
      if (!d.obsTmpl.count(p->gid)) {
        std::int64_t id = 0;
        auto [end, ec] = std::from_chars(p->gid.data(), p->gid.data() + p->gid.size(), id);
        if (ec != std::errc() || end != p->gid.data() + p->gid.size() || !d.build.count(id))
          areas.at(key).item(i).fail("gid \"" + p->gid + "\" names no decoration template and no building");
      }
    }
}

// Why the avatar cannot walk a map whose description decoded: no grid, a
// size that is not whole tiles, or more tiles than a search may keep.
std::optional<core::DataError> walkingFault(const MapDescription& d, const Reader& top) {
  // A width of 1000 with tiles of 64 gives 15.625 columns, so the map gets a fault here. The fault
  // is returned, not thrown, because the rest of the description can still be used.
  const double columns = d.width / d.tileWidth;
  const double rows = d.height / d.tileHeight;
  if (std::floor(columns) != columns)
    return top.at("width").node().error("width and height must be whole numbers of tiles");
  if (std::floor(rows) != rows) return top.at("height").node().error("width and height must be whole numbers of tiles");
  if (columns * rows > static_cast<double>(pathgrid::kMaxGridTiles))
    return top.node().error("the map has more than " + std::to_string(pathgrid::kMaxGridTiles) + " tiles");
  if (!d.grid) return top.at("pathminigrid").node().error("missing");
  return std::nullopt;
}

MapDescription decode(const core::Document& doc, int mapId) {
  const Reader top{core::DataNode(doc)};
  top.object();
  MapDescription d;
  d.mapId = mapId;
  d.file = doc.file;
  d.width = positiveSize(top, "width");
  d.height = positiveSize(top, "height");
  d.tileWidth = positiveSize(top, "tilewidth");
  d.tileHeight = positiveSize(top, "tileheight");

  if (!top.has("properties")) top.at("properties").fail("missing");
  const Reader props = top.at("properties");
  props.object();
  if (!props.has("startpos")) props.at("startpos").fail("missing");
  d.startTile = props.at("startpos").point();
  if (props.has("rebornpos")) d.rebornTile = props.at("rebornpos").point();
  d.soundId = props.idText("soundid");

  if (top.has("build")) {
    const Reader build = top.at("build");
    build.object();
    build.entries([&](const std::string& key, const Reader& entry) {
      const std::int64_t id = idKeyOf(build, key);
      d.build.emplace(id, buildingOf(entry, id));
    });
  }
  if (top.has("obsTmpl")) {
    const Reader tmpl = top.at("obsTmpl");
    tmpl.object();
    tmpl.entries([&](const std::string& key, const Reader& entry) { d.obsTmpl.emplace(key, decorationOf(entry)); });
  }
  if (top.has("obsArea")) {
    const Reader areas = top.at("obsArea");
    areas.object();
    areas.entries([&](const std::string& key, const Reader& list) {
      list.list();
      std::vector<Placement> out;
      for (std::size_t i = 0; i < list.length(); ++i) out.push_back(placementOf(list.item(i)));
      d.obsArea.emplace(key, std::move(out));
    });
    // Has to run after `build` and `obsTmpl` are filled, as gids are looked up in both, and after
    // all areas are in, as a reference may name an area listed later.
    checkReferences(d, areas);
  }
  if (top.has("treasure")) {
    const Reader boxes = top.at("treasure");
    boxes.object();
    boxes.entries([&](const std::string& key, const Reader& entry) {
      const std::int64_t id = idKeyOf(boxes, key);
      d.treasure.emplace(id, treasureOf(entry, id));
    });
  }
  if (top.has("pathminigrid")) {
    // The grid is decoded for the floored tile counts, which come from the sizes read above. An
    // error comes back as a value here and goes to failData so that it leaves decode like the
    // others.
    auto grid = pathgrid::PathMiniGrid::decode(top.at("pathminigrid").node(), d.columns(), d.rows());
    if (!grid) core::failData(grid.error());
    d.grid = std::move(*grid);
  }
  d.walkingFault = walkingFault(d, top);
  return d;
}

// Deeper nesting than any description holds is refused while reading.
core::Decoded<core::Document> parse(std::string_view text, const std::string& file) {
  core::JsonLimits limits;
  limits.maxDepth = kMaxDescriptionDepth;
  return core::readJson(text, file, limits);
}

}  // namespace

// "3,4" gives (3, 4), "5" gives (5, 0) and an empty text gives (0, 0). With "1,2,3" the second
// half is "2,3", which is not one number, so the result is empty.
std::optional<MapPoint> parsePointText(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    // A lone number is the x; the y is missing and reads as 0.
    std::optional<double> x = readNumber(text);
    if (!x) return std::nullopt;
    return MapPoint{*x, 0};
  }
  std::optional<double> x = readNumber(text.substr(0, comma));
  std::optional<double> y = readNumber(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return MapPoint{*x, *y};
}

// "zero" wins over an anchor. Otherwise, on a map 1000 high, y 300 with anchor y 20 gives 680; a
// lower y gives a larger value.
double ZOrderRule::at(double mapHeight, double y) const {
  if (zero) return 0;
  return mapHeight - y - anchorY.value_or(0);
}

// Sizes are checked to be above 0, but a tiny tile may leave no int for the count.
int MapDescription::columns() const { return core::clampWhole(std::floor(width / tileWidth), 0, {.lo = 0}); }
int MapDescription::rows() const { return core::clampWhole(std::floor(height / tileHeight), 0, {.lo = 0}); }

// Flips the row, which counts from the top, into a y measured from the bottom. With 64 by 64 tiles
// and height 640, tile (2, 1) gives x 128 + 32 = 160 and y 640 - (64 + 32) = 544.
MapPoint MapDescription::tileCentre(MapPoint tile) const {
  return {tile.x * tileWidth + tileWidth / 2, height - (tile.y * tileHeight + tileHeight / 2)};
}

std::string MapDescription::musicId() const { return soundId.value_or(std::to_string(mapId)); }

const Placement* MapDescription::resolve(const std::string& area, int index) const {
  // Decoding checked every chain; the bound keeps a hand-built record safe.
  const Placement* p = nullptr;
  std::string a = area;
  for (int step = 0; step <= 64; ++step) {
    auto it = obsArea.find(a);
    // The index is checked on each step, before 1 is taken off for the vector position. The
    // pointer returned points into obsArea, so it must not outlive the description or a change to
    // that list.
    if (it == obsArea.end() || index < 1 || index > static_cast<int>(it->second.size())) return nullptr;
    p = &it->second[static_cast<std::size_t>(index - 1)];
    if (!p->isReference()) return p;
    a = *p->refArea;
    index = p->refIndex;
  }
  return nullptr;
}

std::string mapDescriptionFile(int mapId) { return "worldmap/tiledmap/" + std::to_string(mapId) + ".json"; }

core::Decoded<MapDescription> readMapDescription(std::string_view text, int mapId, const std::string& file) {
  core::Decoded<core::Document> doc = parse(text, file);
  if (!doc) return doc.error();
  // Only DataFailure becomes a returned error; any other exception passes through to the caller.
  try {
    return decode(*doc, mapId);
  } catch (const core::DataFailure& e) {
    return e.error();
  }
}

core::Decoded<pathgrid::PathFinder> walkingFinder(const MapDescription& d,
                                                  pathgrid::PathFinder::BuildingOpened opened) {
  // The stored fault goes first because it carries the position in the file. The grid check after
  // it serves a record filled by hand, which may have neither a grid nor a fault.
  if (d.walkingFault) return *d.walkingFault;
  if (!d.grid) return core::DataError{d.file, 0, "pathminigrid", "missing"};
  return pathgrid::PathFinder::create(*d.grid, d.tileWidth, d.tileHeight, std::move(opened));
}

core::Decoded<ResSheet> readResSheet(std::string_view text, const std::string& file) {
  core::Decoded<core::Document> doc = parse(text, file);
  if (!doc) return doc.error();
  try {
    const Reader top{core::DataNode(*doc)};
    top.object();
    ResSheet out;
    // Keys are not checked to be ids, but one value that is not a text refuses the whole sheet.
    top.entries([&](const std::string& key, const Reader& entry) { out.emplace(key, entry.text()); });
    return out;
  } catch (const core::DataFailure& e) {
    return e.error();
  }
}

std::string resSheetName(const ResSheet& sheet, int mapId) {
  // The lookup uses plain decimal text, so an entry keyed "012" is not found for map 12.
  auto it = sheet.find(std::to_string(mapId));
  return it == sheet.end() ? std::to_string(mapId) : it->second;
}

}  // namespace worldmap
