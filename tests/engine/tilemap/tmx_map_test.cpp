/*
 * Reads maps from the fixture file and from XML built in the test, and compares sizes, tile sets,
 * properties, layers and objects with known values. The small builders below turn gids into CSV,
 * base64, zlib or gzip layer data and wrap it in a minimal map, so that a broken input differs
 * from a good one in a single place. A read gives either a map or an error text, and the failing
 * cases pin both the source name at its start and the telling part of its message. The last tests
 * cover how names inside a map are joined to its folder and when they are refused.
 */
#include "engine/tilemap/tmx_map.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::tilemap {
namespace {

const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/tilemap/";

// Packs three bytes into four characters of six bits and pads the tail with '='. The five bytes 1,
// 0, 0, 0, 2 give "AQAA" and then "AAI=".
std::string base64(const std::vector<std::uint8_t>& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size, not i < size - 2, because the unsigned subtraction would wrap round
  // for fewer than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int s : {18, 12, 6, 0}) out += a[(v >> s) & 63];
  }
  // One byte left over: its 8 bits need two characters, the second filled up with four zero bits.
  if (i + 1 == bytes.size()) {
    const std::uint32_t v = bytes[i] << 16;
    out += a[(v >> 18) & 63];
    out += a[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    // Two bytes left over: 16 bits need three characters, the last filled up with two zero bits.
    const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8;
    for (int s : {18, 12, 6}) out += a[(v >> s) & 63];
    out += "=";
  }
  return out;
}

// Lays each gid out as four bytes, lowest first, the order binary layer data uses: 0x80000001
// becomes 01 00 00 80, with the flip flags in the last byte. Shifting makes the result the same on
// any host byte order.
std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& gids) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t g : gids)
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(g >> s));
  return out;
}

// Compresses everything in one deflate call, wrapped as gzip or as zlib.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& in, bool gzip) {
  z_stream s{};
  // A window of 15 bits gives a zlib wrapper; adding 16, hence 31, asks zlib for a gzip one.
  EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the initialised stream, as the bound depends on its settings. A buffer this
  // large lets a single Z_FINISH call write the whole stream.
  std::vector<std::uint8_t> out(deflateBound(&s, in.size()) + 32);
  // next_in is not const in zlib's default interface, but deflate only reads through it.
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  // Cut to the bytes really written, so that a test dropping bytes from the end removes part of
  // the stream and not unused room. total_out is read before deflateEnd frees the stream's state.
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// A 2 x 2 map of 8-pixel tiles with one four-tile tile set and the given body.
std::string mapWith(const std::string& body,
                    const std::string& mapAttrs = R"(orientation="orthogonal" width="2" height="2")") {
  // The tile set covers gids 1 to 4, so 5 is the first gid that belongs to no set. mapAttrs
  // replaces size and orientation together; a case that changes one has to give the others it
  // needs.
  return R"(<map )" + mapAttrs + R"( tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="4" columns="2">
  <image source="t.png" width="16" height="16"/>
 </tileset>
)" + body +
         "\n</map>";
}

// The size attributes are a parameter of their own so that a case can leave one out or make the
// layer too large. Nothing is escaped, so the texts passed in must already be valid inside XML.
std::string layer(const std::string& name, const std::string& dataAttrs, const std::string& data,
                  const std::string& size = R"(width="2" height="2")") {
  return R"( <layer name=")" + name + R"(" )" + size + "><data " + dataAttrs + ">" + data + "</data></layer>";
}

// Uses EXPECT because ASSERT returns without a value and works only in void functions. The callers
// therefore check read.map again before they dereference it.
MapRead readFixture() {
  MapRead read = readTileMapFile(kFixtures + "world.tmx");
  EXPECT_TRUE(read.map) << read.error;
  return read;
}

TEST(TileMapReader, FixtureMapSizeTilesetsAndProperties) {
  MapRead read = readFixture();
  ASSERT_TRUE(read.map);
  const TileMapInfo& map = *read.map;
  EXPECT_EQ(map.getMapSize(), Size(4, 3));
  EXPECT_EQ(map.getTileSize(), Size(8, 8));

  const Properties& p = map.getProperties();
  EXPECT_EQ(p.at("title"), Property(std::string("Test field")));
  EXPECT_EQ(p.at("level"), Property(std::int64_t{7}));
  EXPECT_EQ(p.at("scale"), Property(1.5));
  EXPECT_EQ(p.at("night"), Property(true));
  EXPECT_EQ(p.at("notes").asString(), "two\nlines");
  EXPECT_EQ(p.at("level").type(), Property::Type::Int);
  // Asking a fractional property for an int drops the fraction: 1.5 gives 1.
  EXPECT_EQ(p.at("scale").asInt(), 1);
  EXPECT_EQ(p.at("night").asString(), "true");

  ASSERT_EQ(map.tilesets.size(), 2u);
  const Tileset& terrain = map.tilesets[0];
  EXPECT_EQ(terrain.name, "terrain");
  EXPECT_EQ(terrain.firstGid, 1u);
  EXPECT_EQ(terrain.tileCount, 4);
  EXPECT_EQ(terrain.columns, 2);
  EXPECT_EQ(terrain.image.source, "tiles.png");
  EXPECT_EQ(terrain.image.path, kFixtures + "tiles.png");
  EXPECT_EQ(terrain.image.width, 16);
  // Gid 4 is tile 4 - 1 = 3 of the set. With two columns that is column 3 % 2 = 1 and row 3 / 2 =
  // 1, so its corner is at (8, 8).
  const Rect r = terrain.rectForGID(4);
  EXPECT_EQ(r.origin.x, 8);
  EXPECT_EQ(r.origin.y, 8);
  EXPECT_EQ(r.size, Size(8, 8));

  // The external tile set: its images named from its own folder.
  const Tileset& props = map.tilesets[1];
  EXPECT_EQ(props.source, "sets/props.tsx");
  EXPECT_EQ(props.name, "props");
  // The gids go on where terrain's end: 1 to 4 are terrain's, 5 and 6 belong to props.
  EXPECT_EQ(props.firstGid, 5u);
  EXPECT_EQ(props.tileCount, 2);
  // The keys of tiles are ids within the set, so gid 5 is tile 0. The picture lies one folder
  // above props.tsx, and the stored path has no ".." left in it.
  EXPECT_EQ(props.tiles.at(0).image.path, kFixtures + "tree.png");
}

TEST(TileMapReader, PropertiesByGidIgnoreFlipFlags) {
  MapRead read = readFixture();
  ASSERT_TRUE(read.map);
  const TileMapInfo& map = *read.map;
  const Properties* grass = map.getPropertiesForGID(2);
  ASSERT_TRUE(grass);
  EXPECT_EQ(grass->at("kind").asString(), "grass");
  EXPECT_EQ(grass->at("cost").asInt(), 3);
  // The gid here is 0xA0000002; the flag bits are masked off before the look-up, so a stored value
  // can be passed as it is.
  ASSERT_TRUE(map.getPropertiesForGID(2 | kFlipHorizontal | kFlipDiagonal));
  EXPECT_EQ(map.getPropertiesForGID(4)->at("walkable"), Property(false));
  EXPECT_EQ(map.getPropertiesForGID(4)->at("height").asFloat(), 2.25);
  EXPECT_EQ(map.getPropertiesForGID(1), nullptr);  // a tile without properties
  // Gid 0 is an empty cell and 99 is past the last set; both give null, as does a tile that has no
  // properties, so callers must test the pointer.
  EXPECT_EQ(map.getPropertiesForGID(0), nullptr);
  EXPECT_EQ(map.getPropertiesForGID(99), nullptr);

  // A tile with its own picture names it and its size; a property the file
  // sets itself wins.
  const Properties* tree = map.getPropertiesForGID(5);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->at("image").asString(), kFixtures + "tree.png");
  EXPECT_EQ(tree->at("tilewidth").asInt(), 16);
  EXPECT_EQ(tree->at("tileheight").asInt(), 24);
  EXPECT_EQ(tree->at("solid"), Property(true));
  // Here 99 is the value the file sets itself, which the size taken from the picture must not
  // overwrite.
  EXPECT_EQ(map.getPropertiesForGID(6)->at("tilewidth").asInt(), 99);
}

TEST(TileMapReader, LayersOfEveryEncodingDecodeExactly) {
  MapRead read = readFixture();
  ASSERT_TRUE(read.map);
  const TileMapInfo& map = *read.map;
  ASSERT_EQ(map.layers.size(), 3u);

  // The expected values are the raw 32-bit ones, flags included, twelve for each 4 x 3 layer, row
  // by row from the top.
  struct Case {
    const char* layer;
    std::vector<std::uint32_t> stored;
  };
  // The top three bits are flags: 0x80000000 mirrors left to right, 0x40000000 top to bottom and
  // 0x20000000 about the diagonal. So 0xE0000004 is gid 4 with all three, and 0xC0000004 is gid 4
  // with the first two.
  const std::vector<Case> cases = {
      {"ground", {1, 2, 3, 4, 0x80000002, 0, 0x40000003, 4, 1, 1, 0x20000003, 0xE0000004}},  // CSV
      {"detail", {4, 3, 2, 1, 0, 0, 0, 0, 0x80000001, 0x40000002, 0x20000003, 5}},           // zlib
      {"cover", {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 0xC0000004}},                              // gzip
  };
  for (const Case& c : cases) {
    const TileLayer* l = map.getLayer(c.layer);
    ASSERT_TRUE(l) << c.layer;
    // tiles keeps the flags in place; getTileGIDAt is what separates them from the gid.
    EXPECT_EQ(l->tiles, c.stored) << c.layer;
    for (std::size_t i = 0; i < c.stored.size(); ++i) {
      TileFlags flags;
      // Index i is column i % 4 and row i / 4: the last one, 11, is cell (3, 2).
      const std::uint32_t gid = l->getTileGIDAt(static_cast<int>(i % 4), static_cast<int>(i / 4), &flags);
      EXPECT_EQ(gid, c.stored[i] & kGidMask) << c.layer << " cell " << i;
      EXPECT_EQ(flags, TileFlags::of(c.stored[i])) << c.layer << " cell " << i;
    }
  }
  TileFlags flags;
  EXPECT_EQ(map.getLayer("ground")->getTileGIDAt(3, 2, &flags), 4u);
  EXPECT_EQ(flags, (TileFlags{true, true, true}));
  EXPECT_EQ(map.getLayer("ground")->getTileGIDAt(4, 0, &flags), 0u);  // outside
  // flags still held all three from the call before, so this shows that a cell outside the layer
  // clears them and does not leave them as they were.
  EXPECT_EQ(flags, TileFlags{});

  const TileLayer& detail = *map.getLayer("detail");
  EXPECT_FLOAT_EQ(detail.opacity, 0.5f);
  EXPECT_EQ(detail.offset.x, 2);
  EXPECT_EQ(detail.offset.y, -3);
  EXPECT_EQ(detail.properties.at("depth").asInt(), -2);
  EXPECT_TRUE(detail.visible);
  EXPECT_FALSE(map.getLayer("cover")->visible);
  EXPECT_EQ(map.getLayer("nothing"), nullptr);

  // Layers and groups keep their file order together.
  ASSERT_EQ(map.order.size(), 5u);
  // An entry without a tileLayer stands for an object group. Three layers and two groups make the
  // five entries, with the first group between the second and third layer.
  EXPECT_TRUE(map.order[0].tileLayer);
  EXPECT_TRUE(map.order[1].tileLayer);
  EXPECT_FALSE(map.order[2].tileLayer);
  EXPECT_TRUE(map.order[3].tileLayer);
  EXPECT_FALSE(map.order[4].tileLayer);
}

TEST(TileMapReader, ObjectGroupsWithOffsetsPointsFlagsAndProperties) {
  MapRead read = readFixture();
  ASSERT_TRUE(read.map);
  const TileMapInfo& map = *read.map;
  ASSERT_EQ(map.getObjectGroups().size(), 2u);
  EXPECT_EQ(map.getObjectGroups()[0].getGroupName(), "road");
  const ObjectGroup* road = map.getObjectGroup("road");
  ASSERT_TRUE(road);
  EXPECT_EQ(road->getPositionOffset().x, 10);
  EXPECT_EQ(road->getPositionOffset().y, -5);  // the file's y runs down
  EXPECT_EQ(road->getProperties().at("drawn"), Property(true));
  ASSERT_EQ(road->getObjects().size(), 5u);

  // A tile object: (x, y) is its lower-left corner in the file already.
  const MapObject* tree = road->getObject("tree");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->id, 1);
  EXPECT_EQ(tree->type, "decor");
  EXPECT_EQ(tree->gid, 5u);
  EXPECT_EQ(tree->flags, (TileFlags{true, false, false}));
  // storedGid puts the flags back on top of the gid: 0x80000000 for the left-right mirror, plus 5.
  EXPECT_EQ(tree->storedGid(), 0x80000005u);
  EXPECT_EQ(tree->x, 16);
  EXPECT_EQ(tree->y, 24 - 24);  // map height 24 pixels
  EXPECT_EQ(tree->width, 16);
  EXPECT_EQ(tree->height, 24);
  EXPECT_EQ(tree->rotation, 90);
  EXPECT_EQ(tree->properties.at("sway").asFloat(), 0.25);
  ASSERT_TRUE(map.getPropertiesForGID(tree->storedGid()));

  // A rectangle: the file gives its top-left corner.
  const MapObject* spawn = road->getObject("spawn");
  ASSERT_TRUE(spawn);
  EXPECT_EQ(spawn->gid, 0u);
  EXPECT_EQ(spawn->type, "point");
  EXPECT_EQ(spawn->x, 8);
  // The map's y runs up and is taken at the object's lower edge, so both the file's y and the
  // height come off the map height: 24 - 4 - 4 = 16.
  EXPECT_EQ(spawn->y, 24 - 4 - 4);

  const MapObject* pond = road->getObject("pond");
  ASSERT_TRUE(pond);
  // A polygon and a polyline share the points list; this flag alone tells a closed outline from an
  // open path.
  EXPECT_FALSE(pond->polyline);
  ASSERT_EQ(pond->points.size(), 3u);
  EXPECT_EQ(pond->points[2].x, 10);
  // The object's own y was turned to run up while its points still run down, so a caller has to
  // negate a point's y before adding the two.
  EXPECT_EQ(pond->points[2].y, -5);  // offsets keep the file's direction
  EXPECT_EQ(pond->y, 21);

  const MapObject* path = road->getObject("path");
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->polyline);
  EXPECT_FALSE(path->visible);
  EXPECT_EQ(path->x, 1.5f);
  ASSERT_EQ(path->points.size(), 2u);
  EXPECT_EQ(path->points[1].x, 4.5f);

  const MapObject& flipped = road->getObjects()[4];
  EXPECT_EQ(flipped.gid, 6u);
  EXPECT_EQ(flipped.flags, (TileFlags{false, true, false}));
  EXPECT_EQ(flipped.y, 16);

  EXPECT_TRUE(map.getObjectGroup("navgrid"));
  // A group with no objects is still found, unlike a name the map does not have, which gives null.
  EXPECT_TRUE(map.getObjectGroup("navgrid")->getObjects().empty());
  EXPECT_EQ(map.getObjectGroup("missing"), nullptr);
}

// The oldest form lists one <tile> element for each cell in place of encoded text. An element
// without a gid is an empty cell, and 2147483652 is 0x80000004, gid 4 mirrored left to right.
TEST(TileMapReader, FromTextWithAResourceFolderAndOldXmlTiles) {
  const std::string text = mapWith(R"( <layer name="old" width="2" height="2"><data>
   <tile gid="1"/><tile/><tile gid="2147483652"/><tile gid="3"/></data></layer>)");
  MapRead read = readTileMapText(text, "worldmap/tiledmap/");
  ASSERT_TRUE(read.map) << read.error;
  EXPECT_EQ(read.map->tilesets[0].image.path, "worldmap/tiledmap/t.png");
  EXPECT_EQ(read.map->getLayer("old")->tiles, (std::vector<std::uint32_t>{1, 0, 0x80000004, 3}));
}

TEST(TileMapReader, BadInputGivesAnErrorNamingTheFileAndLayer) {
  const std::vector<std::uint32_t> four = {1, 2, 3, 4};
  std::vector<std::uint8_t> z = deflated(littleEndian(four), false);
  // Half a stream keeps its good header, so the reader gets past the format check and fails only
  // when the input runs out.
  std::vector<std::uint8_t> truncated(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(z.size() / 2));
  std::vector<std::uint8_t> gz = deflated(littleEndian(four), true);
  // A gzip stream ends in eight bytes of checksum and length. Cutting six leaves the compressed
  // tiles whole, so the reader must not accept the data just because four tiles came out.
  std::vector<std::uint8_t> gzTruncated(gz.begin(), gz.end() - 6);
  std::vector<std::uint8_t> corrupt = z;
  // The low four bits of the first byte name the method, and deflate is 8; 0x12 has 2 there.
  corrupt[0] = 0x12;  // not a zlib header
  // One tile more and one tile fewer than the 2 x 2 layer holds; both streams are intact, so only
  // the count can be at fault.
  const std::string zFive = base64(deflated(littleEndian({1, 2, 3, 4, 1}), false));
  const std::string gzThree = base64(deflated(littleEndian({1, 2, 3}), true));

  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // a part of the error
  };
  // The numbers sit just past a limit where they can. 4097 * 4097 = 16785409 is over 4096 * 4096 =
  // 16777216, and 4294967296 is one more than 32 bits hold. 2147483657 is 0x80000009, reported as
  // gid 9 without its flag. The bad gid in "1,2,3,5" is item 3 counted from 0, so column 1, row 1.
  // A set of two tiles has ids 0 and 1, which makes id 2 the first one beyond it. Set "u" starts
  // at gid 3, inside the 1 to 4 of "t".
  const std::vector<Case> cases = {
      {"bad XML", "<map width=\"2\"><layer></map>", "bad XML at line 1"},
      {"no map element", "<tileset/>", "no <map> element"},
      {"bad base64", mapWith(layer("ground", R"(encoding="base64")", "AAAA*AAA")), "layer \"ground\": bad base64 data"},
      {"base64 after padding", mapWith(layer("ground", R"(encoding="base64")", "AA==AAAA")),
       "layer \"ground\": bad base64 data"},
      {"truncated zlib", mapWith(layer("ground", R"(encoding="base64" compression="zlib")", base64(truncated))),
       "layer \"ground\": truncated zlib data"},
      {"truncated gzip", mapWith(layer("water", R"(encoding="base64" compression="gzip")", base64(gzTruncated))),
       "layer \"water\": truncated gzip data"},
      {"corrupt zlib", mapWith(layer("ground", R"(encoding="base64" compression="zlib")", base64(corrupt))),
       "layer \"ground\": bad zlib data"},
      {"zlib sent as gzip", mapWith(layer("ground", R"(encoding="base64" compression="gzip")", base64(z))),
       "layer \"ground\": bad gzip data"},
      {"zlib too long", mapWith(layer("ground", R"(encoding="base64" compression="zlib")", zFive)),
       "layer \"ground\": data holds more than 4 tiles"},
      {"gzip too short", mapWith(layer("ground", R"(encoding="base64" compression="gzip")", gzThree)),
       "layer \"ground\": data holds 3 tiles, width * height is 4"},
      {"base64 too short", mapWith(layer("ground", R"(encoding="base64")", base64(littleEndian({1, 2, 3})))),
       "layer \"ground\": data holds 3 tiles, width * height is 4"},
      {"base64 odd bytes", mapWith(layer("ground", R"(encoding="base64")", base64({1, 0, 0, 0, 2}))),
       "not a whole number of tiles"},
      {"csv too short", mapWith(layer("ground", R"(encoding="csv")", "1,2,3")),
       "layer \"ground\": data holds 3 tiles, width * height is 4"},
      {"csv too long", mapWith(layer("ground", R"(encoding="csv")", "1,2,3,4,1")),
       "layer \"ground\": data holds more than 4 tiles"},
      {"csv bad value", mapWith(layer("ground", R"(encoding="csv")", "1,x,3,4")),
       "layer \"ground\": bad CSV data at item 2"},
      {"csv empty value", mapWith(layer("ground", R"(encoding="csv")", "1,,3,4")), "bad CSV data"},
      {"csv past 32 bits", mapWith(layer("ground", R"(encoding="csv")", "1,4294967296,3,4")), "past 4294967295"},
      {"gid beyond tilesets", mapWith(layer("ground", R"(encoding="csv")", "1,2,3,5")),
       "layer \"ground\": tile 1,1: gid 5 is in no tile set"},
      {"flipped gid beyond tilesets", mapWith(layer("ground", R"(encoding="csv")", "1,2147483657,3,4")),
       "gid 9 is in no tile set"},
      {"object gid beyond tilesets",
       mapWith(R"( <objectgroup name="road"><object id="3" gid="7" x="0" y="0"/></objectgroup>)"),
       "object group \"road\": object 3: object gid 7 is in no tile set"},
      {"unknown compression", mapWith(layer("ground", R"(encoding="base64" compression="lzma")", "AAAA")),
       "compression \"lzma\" is not supported"},
      {"unknown encoding", mapWith(layer("ground", R"(encoding="hex")", "00")), "encoding \"hex\" is not supported"},
      {"layer without data", mapWith(R"( <layer name="ground" width="2" height="2"/>)"), "layer \"ground\": no <data>"},
      {"layer without width", mapWith(layer("ground", R"(encoding="csv")", "1", R"(height="1")")),
       "layer \"ground\": <layer> has no attribute \"width\""},
      {"map without tile width", R"(<map width="2" height="2" tileheight="8"/>)", "has no attribute \"tilewidth\""},
      {"bad number", mapWith("", R"(width="2x" height="2")"), "\"width\" is not a whole number"},
      {"negative size", mapWith("", R"(width="-2" height="2")"), "\"width\" -2 is outside"},
      {"map too large", mapWith("", R"(width="5000" height="5000")"), "over the limit of 16777216 tiles"},
      {"layer too large", mapWith(layer("ground", R"(encoding="csv")", "1", R"(width="4097" height="4097")")),
       "layer \"ground\": layer of 16785409 tiles is over the limit"},
      {"isometric", mapWith("", R"(orientation="isometric" width="2" height="2")"), "is not supported"},
      {"infinite", mapWith("", R"(width="2" height="2" infinite="1")"), "infinite maps are not supported"},
      {"bad property", mapWith(R"( <properties><property name="n" type="int" value="1.5"/></properties>)"),
       "property \"n\" is not a whole number"},
      {"bad bool property", mapWith(R"( <properties><property name="b" type="bool" value="yes"/></properties>)"),
       "property \"b\" is not true or false"},
      {"bad visible",
       mapWith(R"( <layer name="g" width="2" height="2" visible="2"><data encoding="csv">1,1,1,1</data></layer>)"),
       "\"visible\" is not 0 or 1"},
      {"bad point",
       mapWith(R"( <objectgroup name="n"><object id="1"><polygon points="0,0 1;1"/></object></objectgroup>)"),
       "object group \"n\": object 1: bad point"},
      {"tile id beyond set",
       R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" name="s" tilewidth="8" tileheight="8" tilecount="2" columns="2"><image source="a.png"/><tile id="2"/></tileset></map>)",
       "tileset \"s\": tile id 2 is beyond"},
      {"overlapping tile sets",
       mapWith(
           R"( <tileset firstgid="3" name="u" tilewidth="8" tileheight="8" tilecount="1" columns="1"><image source="u.png"/></tileset>)"),
       "the gids of tile sets \"t\" and \"u\" overlap"},
      {"tileset without firstgid",
       R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset name="s" tilewidth="8" tileheight="8"/></map>)",
       "has no attribute \"firstgid\""},
  };
  for (const Case& c : cases) {
    // The second argument is the folder that names in the map start from; the third is only the
    // name that errors carry.
    MapRead read = readTileMapText(c.text, "maps/", "maps/bad.tmx");
    EXPECT_FALSE(read.map) << c.what;
    // The source name must open the message, while the expected part may stand anywhere after it,
    // so a case need not repeat the full wording.
    EXPECT_EQ(read.error.rfind("maps/bad.tmx: ", 0), 0u) << c.what << ": " << read.error;
    EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.what << ": " << read.error;
  }
}

TEST(TileMapReader, MissingFileIsAnError) {
  MapRead read = readTileMapFile("worldmap/tiledmap/none.tmx");
  EXPECT_FALSE(read.map);
  // Compared whole, since a file that was not found has no layer or tile set to add to the
  // message.
  EXPECT_EQ(read.error, "worldmap/tiledmap/none.tmx: no such tile map file");
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the next line reads it. Binary mode keeps the line ends as given.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Has no firstgid, because that belongs to the map that names the set. Its picture e.png is never
// written here, so a set can be read without its picture being there.
const char* kTsx =
    R"(<tileset name="ext" tilewidth="8" tileheight="8" tilecount="1" columns="1"><image source="e.png" width="8" height="8"/></tileset>)";

// A one-tile map with no layers, so the external tile set is the only thing that can make the read
// fail.
std::string mapNaming(const std::string& source) {
  return R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" source=")" + source +
         R"("/></map>)";
}

TEST(TileMapReader, ExternalTilesetsStayInsideTheMapsRoot) {
  std::string root = testsupport::tempDir();
  // The paths below are built by plain joining and need exactly this one slash.
  if (root.back() != '/') root += '/';
  // The folders come first, as an output stream creates a file but not the folder it lies in.
  std::filesystem::create_directories(root + "maps/sub");
  std::filesystem::create_directories(root + "shared");
  writeFile(root + "maps/sub/inner.tsx", kTsx);
  writeFile(root + "shared/outer.tsx", kTsx);
  writeFile(root + "maps/ok.tsx", kTsx);

  // A map read from an absolute folder outside the search paths: that
  // folder is the root.
  struct Case {
    std::string source;
    bool allowed;
  };
  // A ".." is fine as long as the path never climbs out: "sub/../ok.tsx" goes down one and back.
  // outer.tsx does exist, so its refusal comes from the path and not from a missing file. Absolute
  // names, drive letters and backslashes are refused whatever they point to; the last case names a
  // file that lies inside the folder.
  const std::vector<Case> absoluteCases = {
      {"sub/inner.tsx", true},
      {"./sub/../ok.tsx", true},
      {"ok.tsx", true},
      {"../shared/outer.tsx", false},
      {"sub/../../shared/outer.tsx", false},
      {"/etc/passwd", false},
      {"C:\\x.tsx", false},
      {"..\\shared\\outer.tsx", false},
      {root + "maps/ok.tsx", false},
  };
  for (const Case& c : absoluteCases) {
    MapRead read = readTileMapText(mapNaming(c.source), root + "maps/", "m.tmx");
    EXPECT_EQ(static_cast<bool>(read.map), c.allowed) << c.source << ": " << read.error;
    if (!c.allowed) {
      EXPECT_NE(read.error.find("leaves the map's folder"), std::string::npos) << read.error;
    }
  }
  MapRead inner = readTileMapText(mapNaming("sub/inner.tsx"), root + "maps/", "m.tmx");
  ASSERT_TRUE(inner.map);
  // The picture is joined to the tile set's folder, maps/sub/, and not to the map's.
  EXPECT_EQ(inner.map->tilesets[0].image.path, root + "maps/sub/e.png");

  // Through the search paths, the search path is the root: a sibling folder
  // is reachable, anything above is not.
  auto& files = FileUtils::instance();
  const std::vector<std::string> saved = files.searchPaths();
  files.setSearchPaths({root});
  // From maps/ one ".." reaches the search path itself, so shared/ can be entered; a second one
  // would go above it.
  const std::vector<Case> searchCases = {
      {"../shared/outer.tsx", true},
      {"../../shared/outer.tsx", false},
      {"../../../../../../../../etc/passwd", false},
  };
  for (const Case& c : searchCases) {
    MapRead relative = readTileMapText(mapNaming(c.source), "maps/", "maps/m.tmx");
    EXPECT_EQ(static_cast<bool>(relative.map), c.allowed) << c.source << ": " << relative.error;
    // The same map named by its absolute folder under the search path.
    MapRead absolute = readTileMapText(mapNaming(c.source), root + "maps/", "m.tmx");
    EXPECT_EQ(static_cast<bool>(absolute.map), c.allowed) << c.source << ": " << absolute.error;
  }
  MapRead viaSearch = readTileMapText(mapNaming("../shared/outer.tsx"), "maps/", "maps/m.tmx");
  ASSERT_TRUE(viaSearch.map);
  // The map's folder was given relative to the search path, and the picture's path stays relative
  // too: maps/ and ../shared/ fold into shared/.
  EXPECT_EQ(viaSearch.map->tilesets[0].image.path, "shared/e.png");
  files.setSearchPaths(saved);

  // A missing external tile set names itself.
  MapRead missing = readTileMapText(mapNaming("none.tsx"), root + "maps/", "m.tmx");
  // The map's name comes first and then the set's, so the message shows which reference failed.
  EXPECT_EQ(missing.error.rfind("m.tmx: tileset \"none.tsx\": no such file", 0), 0u) << missing.error;
  // So does a broken one.
  writeFile(root + "maps/broken.tsx", "<tileset name=\"x\"");
  MapRead broken = readTileMapText(mapNaming("broken.tsx"), root + "maps/", "m.tmx");
  EXPECT_EQ(broken.error.rfind("m.tmx: tileset \"broken.tsx\": bad XML", 0), 0u) << broken.error;
}

TEST(TileMapReader, ImageNamesCannotLeaveTheRootEither) {
  const std::string text =
      R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" name="s" tilewidth="8" tileheight="8"><image source="../../secret.png" width="8" height="8"/></tileset></map>)";
  // The folder is one level deep and the name climbs two, so it would end above the root. The map
  // is refused as a whole, not read with the picture left out.
  MapRead read = readTileMapText(text, "worldmap/", "w.tmx");
  EXPECT_FALSE(read.map);
  EXPECT_NE(read.error.find("\"../../secret.png\" leaves the map's folder"), std::string::npos) << read.error;
}

// Calls the path rule directly: folder and name are joined, "." and empty parts dropped, and ".."
// takes away the part before it. From worldmap/tiledmap/ the name ../terrain/a.png thus becomes
// worldmap/terrain/a.png.
TEST(TileMapReader, ResolveInsideJoinsAndRefuses) {
  struct Case {
    const char* root;
    const char* folder;
    const char* name;
    const char* expected;  // null: refused
  };
  // In the third case the second ".." finds nothing left to take away. An absolute name is refused
  // even when it lies under the root, and so are an empty name and one with a colon.
  const std::vector<Case> cases = {
      {"", "worldmap/tiledmap/", "tiles.png", "worldmap/tiledmap/tiles.png"},
      {"", "worldmap/tiledmap/", "../terrain/a.png", "worldmap/terrain/a.png"},
      {"", "a/", "../../b.png", nullptr},
      {"/data/", "", "x/./y//z.png", "/data/x/y/z.png"},
      {"/data/", "", "/data/x.png", nullptr},
      {"", "", "", nullptr},
      {"", "", "file:x.png", nullptr},
  };
  for (const Case& c : cases) {
    // The filler shows that a refusal leaves out as it was, so a caller must go by the returned
    // bool and not by the string.
    std::string out = "untouched";
    const bool ok = resolveInside(c.root, c.folder, c.name, out);
    EXPECT_EQ(ok, c.expected != nullptr) << c.name;
    EXPECT_EQ(out, c.expected ? c.expected : "untouched") << c.name;
  }
}

}  // namespace
}  // namespace engine::tilemap
