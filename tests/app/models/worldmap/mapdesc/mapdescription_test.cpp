// The map description reader: the points and tiles counted from the top,
// the z-order rule, buildings with their outline and move target, the
// decorations and their placements by area (references included), the
// walking grid, the music id and the terrain sheet index; and every
// malformed file refused with its name and the field at fault.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"

namespace worldmap {
// The test framework finds this printer through the namespace of its argument, so it has to stand
// in worldmap beside MapPoint. Elsewhere a failed comparison would not print the coordinates.
void PrintTo(const MapPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace worldmap

namespace {

using namespace worldmap;

// The reader gets this name beside the text and puts it at the start of each error. The text comes
// from the test, so the name is only a label here.
constexpr const char* kFile = "worldmap/tiledmap/7.json";

// A small map (256 x 2048 px, 32-px tiles) with the given extra top-level
// members and properties.
std::string mapText(const std::string& more, const std::string& props = R"("startpos": "10,5")") {
  return R"({"width": 256, "height": 2048, "tilewidth": 32, "tileheight": 32, "properties": {)" + props + "}" +
         (more.empty() ? "" : ", " + more) + "}";
}

// A failed decode is reported and an empty description returned, since reading the value of a
// failed result is not allowed. The caller goes on with empty tables, so a lookup in them may fail
// as well.
MapDescription decoded(const std::string& text) {
  core::Decoded<MapDescription> d = readMapDescription(text, 7, kFile);
  EXPECT_TRUE(d.ok()) << d.errorText();
  return d.ok() ? *d : MapDescription{};
}

// A tile becomes the map point at its centre, and y is turned over because tiles count from the
// top: "10,5" gives x = 10 * 32 + 16 = 336 and y = 2048 - (5 * 32 + 16) = 1872.
TEST(MapDescription, TilesCountFromTheTopAndTheMusicFallsBackToTheMapId) {
  struct Case {
    std::string props;
    MapPoint start, reborn;
    std::string music;
  };
  // Without rebornpos the start point is used. A missing half of a pair counts as tile 0, so ",2"
  // gives x = 16. The soundid may be a number or a text, and a property the reader does not know
  // is passed over.
  const std::vector<Case> cases = {
      {R"("startpos": "10,5")", {336, 1872}, {336, 1872}, "audio/music/map/7.mp3"},
      {R"("startpos": "10,5", "rebornpos": "3,4", "soundid": 12)", {336, 1872}, {112, 1904}, "audio/music/map/12.mp3"},
      {R"("startpos": ",2", "soundid": "forest")", {16, 1968}, {16, 1968}, "audio/music/map/forest.mp3"},
      {R"("startpos": "1", "map tools": {"split": 4})", {48, 2032}, {48, 2032}, "audio/music/map/7.mp3"},
  };
  for (const Case& c : cases) {
    const MapDescription d = decoded(mapText("", c.props));
    EXPECT_EQ(d.startPos(), c.start) << c.props;
    EXPECT_EQ(d.rebornPos(), c.reborn) << c.props;
    EXPECT_EQ(d.musicPath(), c.music) << c.props;
  }
}

TEST(MapDescription, PointTexts) {
  struct Case {
    const char* text;
    std::optional<MapPoint> point;
  };
  // An empty or absent half reads as 0, and spaces around a number are dropped. A half that is not
  // a number, or a third part, makes the whole text no point.
  const std::vector<Case> cases = {
      {"3,4", MapPoint{3, 4}}, {"-12.5,40", MapPoint{-12.5, 40}}, {",5", MapPoint{0, 5}}, {"7", MapPoint{7, 0}},
      {"", MapPoint{0, 0}},    {" 2 , 3 ", MapPoint{2, 3}},       {"a,b", std::nullopt},  {"1,2,3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parsePointText(c.text), c.point) << c.text;
}

// Without a zorder the rule takes y and 32 from the map height: 2048 - 100 - 32 = 1916. An anchor
// takes off its y as well, giving 1896 for "0,20", and the zorder "zero" overrides all of it with
// 0. The image may be a plain text or a list whose entry holds it.
TEST(MapDescription, ZOrderRule) {
  const MapDescription d = decoded(mapText(R"("treasure": {
      "7001": {"x": 40, "y": 100, "image": "box1.png"},
      "7002": {"x": 40, "y": 100, "image": [{"image": "box2.png"}], "zorder": "zero"},
      "7003": {"x": 40, "y": 100, "image": "box3.png", "anchor": "0,20"}})"));
  ASSERT_EQ(d.treasure.size(), 3u);
  struct Case {
    std::int64_t id;
    const char* image;
    double z;
  };
  for (const Case& c :
       {Case{7001, "box1.png", 2048 - 132}, Case{7002, "box2.png", 0}, Case{7003, "box3.png", 2048 - 132 - 20}}) {
    const TreasureEntry& t = d.treasure.at(c.id);
    EXPECT_EQ(t.image, c.image);
    EXPECT_EQ(d.treasureZOrder(t), c.z) << c.id;
  }
}

// The move target and the hint points are offsets from the building's own position, so they have
// to be added to x and y before they are used on the map.
TEST(MapDescription, BuildingsOutlinesAndMoveTargets) {
  const MapDescription d = decoded(mapText(R"("build": {
      "7000001": {"x": 100, "y": 200, "movetarget": "10,-20", "hintposL": "-30,0", "hintposR": "30,0",
                  "hintposT": "0,50", "hintposB": "0,-10", "titleoffsety": 12, "hidetitle": 0, "radius": 96,
                  "image": [{"image": "b.png", "occupyImage": "b2.png", "occupySpine": "s@idle", "openSpine": "never"}]},
      "7000002": {"x": 5, "y": 6, "movetarget": "1,1", "visitpt": "gate", "gate": "-4,8", "soundid": 3,
                  "undiscover": 1, "isFlip": true}})"));
  const BuildingEntry& a = d.build.at(7000001);
  EXPECT_EQ(a.moveTargetOnMap(), (MapPoint{110, 180}));
  // Left comes from hintposL, 100 - 30 = 70, and right from hintposR, 100 + 30 = 130. Bottom and
  // top come from hintposB and hintposT, 200 - 10 = 190 and 200 + 50 = 250.
  const BuildingEntry::Rect r = a.outline();
  EXPECT_EQ(std::vector<double>({r.left, r.bottom, r.right, r.top}), std::vector<double>({70, 190, 130, 250}));
  EXPECT_FALSE(r.empty());
  // The file gives hidetitle as 0 and the flag is still set: being present is what counts, not the
  // value.
  EXPECT_TRUE(a.hideTitle);
  EXPECT_EQ(a.titleOffsetY, 12);
  ASSERT_EQ(a.images.size(), 1u);
  EXPECT_EQ(a.images[0].occupySpine, "s@idle");
  EXPECT_EQ(a.images[0].openSpine, "") << "the open state's fields need an alterimage";
  const BuildingEntry& b = d.build.at(7000002);
  // The entry's "gate" is "-4,8", so the target is 5 - 4 = 1 and 6 + 8 = 14. Its movetarget of
  // "1,1" would have given 6 and 7.
  EXPECT_EQ(b.moveTargetOnMap(), (MapPoint{1, 14})) << "visitpt names the field that replaces movetarget";
  EXPECT_TRUE(b.outline().empty()) << "no outline points: nothing to tap";
  // Without hint points the outline shrinks to the building's own position, so its left edge is x
  // itself.
  EXPECT_EQ(b.outline().left, 5);
  // The file has the number 3, and it is kept as text so that numbers and names can share one
  // field.
  EXPECT_EQ(b.soundId, "3");
  EXPECT_TRUE(b.undiscover && b.isFlip && !b.hideTitle);
}

// Positions in an area count from 1, so refAreaIdx 4 is the last placement of "3_2". The entry of
// "5_2" points to one in "4_2" that is itself a reference, so resolving has to go on until it
// meets a placement with a gid.
TEST(MapDescription, DecorationsAndPlacementsByArea) {
  const MapDescription d = decoded(mapText(R"(
      "build": {"7000003": {"x": 600, "y": 700}},
      "obsTmpl": {"tree": {"image": [{"image": "tree.png", "y": 4}]}, "rock": {"obstype": "base", "x": 9, "y": 9},
                  "gate": {"obstype": "building"}, "mist": {"obstype": "cloud"}},
      "obsArea": {
        "3_2": [{"gid": "tree", "x": 1, "y": 2}, {"gid": "rock", "x": 3, "y": 4}, {"gid": "gate", "x": 5, "y": 6},
                {"gid": "7000003", "x": 600, "y": 700}],
        "4_2": [{"refAreaTag": "3_2", "refAreaIdx": 4}, {"gid": "mist", "x": 0, "y": 0}],
        "5_2": [{"refAreaTag": "4_2", "refAreaIdx": 1}]})"));
  using Kind = DecorationTemplate::Kind;
  // The tree has no obstype, and that reads the same as "base".
  EXPECT_EQ(d.obsTmpl.at("tree").kind, Kind::Base);
  EXPECT_EQ(d.obsTmpl.at("rock").kind, Kind::Base);
  EXPECT_EQ(d.obsTmpl.at("rock").x, 9);
  EXPECT_EQ(d.obsTmpl.at("gate").kind, Kind::Building);
  EXPECT_EQ(d.obsTmpl.at("mist").kind, Kind::Nothing) << "any other obstype shows nothing";
  // This gid is the id of a building and not the name of a template; a placement may name either.
  const Placement* own = d.resolve(MapDescription::areaKey(3, 2), 4);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->gid, "7000003");
  // Pointers are compared, so a copy with equal fields would fail: a change to the placement is
  // then seen from every area that refers to it.
  EXPECT_EQ(d.resolve("4_2", 1), own) << "a reference is the same object";
  EXPECT_EQ(d.resolve("5_2", 1), own) << "references to references end at the object";
  // Area "4_2" has two placements, so position 3 is past its end. That and an unknown area both
  // give a null pointer, which a caller has to test for.
  EXPECT_EQ(d.resolve("4_2", 3), nullptr);
  EXPECT_EQ(d.resolve("9_9", 1), nullptr);
}

// Each hexadecimal digit holds four cells with the highest bit first, so 8, binary 1000, opens the
// leftmost cell. An open cell reads 0, a closed one -1 and a building cell the id of its building.
TEST(MapDescription, WalkingGrid) {
  // 4 columns, 1 row: digit 8 opens cell 0 only.
  const std::string small = R"({"width": 128, "height": 32, "tilewidth": 32, "tileheight": 32,
      "properties": {"startpos": "0,0"}, "pathminigrid": {"data": "8"}})";
  const MapDescription a = decoded(small);
  ASSERT_TRUE(a.grid);
  std::vector<std::int64_t> cells;
  for (int x = 0; x < 4; ++x) cells.push_back(a.grid->valueAt(x, 0));
  EXPECT_EQ(cells, (std::vector<std::int64_t>{0, -1, -1, -1}));
  // A building cell names its building by its position in obsid.
  const MapDescription b = decoded(R"({"width": 128, "height": 64, "tilewidth": 32, "tileheight": 32,
      "properties": {"startpos": "0,0"}, "pathminigrid": {"data": "ff", "5": 0, "obsid": [7000009]}})");
  // The data counts cells from the top row and valueAt counts rows from the bottom. With 4 columns
  // and 2 rows, cell 5 is the second row from the top, column 1, which is y = 0. Its value 0 is
  // the first place in obsid, as these positions start at 0.
  EXPECT_EQ(b.grid->valueAt(1, 0), 7000009) << "cell 5 is column 1 of the bottom row";
  EXPECT_EQ(b.grid->valueAt(1, 1), 0);
}

TEST(MapDescription, MalformedFilesAreRefusedWithTheirName) {
  struct Case {
    std::string text;
    std::string error;  // after the file name
  };
  // Forty lists are nested, past the limit of 32. The path in the error has one "[1]" for each
  // level that was entered, so the list refused is the one inside the 32nd. The message spells the
  // limit out as 32, so a change of kMaxDescriptionDepth needs a change in the case too.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  std::string deepPath;
  for (int i = 0; i < kMaxDescriptionDepth; ++i) deepPath += "[1]";
  // The paths in the errors show keys that are plain names after a dot and other keys in brackets
  // and quotes, and they count list entries from 1. References are checked while reading, so a
  // missing target or a loop refuses the file before anything can resolve it.
  const std::vector<Case> cases = {
      {"{\"width\": ", ":1: width: a value was expected, found the end of the text"},
      {"[]", ":1: expected an object, found a list"},
      {deep, ":1: " + deepPath + ": nested deeper than 32 arrays and objects"},
      {R"({"height": 32, "tilewidth": 32, "tileheight": 32, "properties": {"startpos": "0,0"}})", ":1: width: missing"},
      {R"({"width": 0, "height": 32, "tilewidth": 32, "tileheight": 32, "properties": {"startpos": "0,0"}})",
       ":1: width: expected a size above 0"},
      {R"("map")", ":1: expected an object, found a text"},
      {R"({"width": "64", "height": 32, "tilewidth": 32, "tileheight": 32, "properties": {"startpos": "0,0"}})",
       ":1: width: expected a number, found a text"},
      {R"({"width": 64, "height": 32, "tilewidth": 0, "tileheight": 32, "properties": {"startpos": "0,0"}})",
       ":1: tilewidth: expected a size above 0"},
      {R"({"width": 64, "height": 32, "tilewidth": 32, "tileheight": 32, "properties": {"startpos": "0,0"}, "width": 64})",
       ":1: width: the key appears twice in one object"},
      {mapText("", R"("soundid": 1)"), ":1: properties.startpos: missing"},
      {mapText("", R"("startpos": "x,1")"), ":1: properties.startpos: expected two numbers joined by a comma"},
      {mapText(R"("build": {"abc": {"x": 1, "y": 1}})"), ":1: build.abc: expected the key to be an id"},
      {mapText(R"("build": {"7000001": {"x": 1}})"), ":1: build[\"7000001\"].y: missing"},
      {mapText(R"("build": {"7000001": {"x": 1, "y": 1, "visitpt": "door"}})"),
       ":1: build[\"7000001\"].visitpt: names the field \"door\", which the entry lacks"},
      {mapText(R"("build": {"7000001": {"x": 1, "y": 1, "image": {"image": "a.png"}}})"),
       ":1: build[\"7000001\"].image: expected a list, found an object"},
      {mapText(R"("obsArea": {"1_1": [{"refAreaTag": "2_2", "refAreaIdx": 1}]})"),
       ":1: obsArea[\"1_1\"][1]: refers to placement 1 of area \"2_2\", which does not exist"},
      {mapText(R"("obsArea": {"1_1": [{"refAreaTag": "1_1", "refAreaIdx": 1}]})"),
       ":1: obsArea[\"1_1\"][1]: its references go round"},
      {mapText(R"("obsArea": {"1_1": [{"gid": "ghost", "x": 0, "y": 0}]})"),
       ":1: obsArea[\"1_1\"][1]: gid \"ghost\" names no decoration template and no building"},
      {mapText(R"("obsArea": {"1_1": [{"refAreaTag": "1_1", "refAreaIdx": 0.5}]})"),
       ":1: obsArea[\"1_1\"][1].refAreaIdx: expected a position from 1"},
      {mapText(R"("treasure": {"7001": {"x": "1", "y": 2}})"),
       ":1: treasure[\"7001\"].x: expected a number, found a text"},
      {mapText(R"("pathminigrid": {"data": "8g"})"), ":1: pathminigrid.data: character 2 is not a hexadecimal digit"},
  };
  for (const Case& c : cases) {
    core::Decoded<MapDescription> d = readMapDescription(c.text, 7, kFile);
    ASSERT_FALSE(d.ok()) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The error may go on after the expected part, for instance with the value that was found.
    EXPECT_EQ(d.errorText().rfind(std::string(kFile) + c.error, 0), 0u) << d.errorText();
  }
}

// A description written as the map tools write it, one member a line.
std::string lines(const std::vector<std::string>& replaced = {}, int at = 0) {
  std::vector<std::string> text = {
      "{",
      R"(  "width": 128,)",
      R"(  "height": 64,)",
      R"(  "tilewidth": 32,)",
      R"(  "tileheight": 32,)",
      R"(  "properties": {"startpos": "0,0"},)",
      R"(  "build": {)",
      R"(    "7000001": {"x": 1, "y": 1, "hidetitle": null})",
      R"(  },)",
      R"(  "pathminigrid": {)",
      R"(    "data": "ff",)",
      R"(    "obsid": [7000001])",
      R"(  })",
      "}",
  };
  for (std::size_t i = 0; i < replaced.size(); ++i) text[static_cast<std::size_t>(at) - 1 + i] = replaced[i];
  std::string out;
  for (const std::string& l : text) out += l + "\n";
  return out;
}

TEST(MapDescription, ErrorsNameTheLineOfTheFieldAtFault) {
  const MapDescription ok = decoded(lines());
  EXPECT_TRUE(ok.build.at(7000001).hideTitle) << "a flag given as null is given";
  struct Case {
    int line;  // replaced
    std::vector<std::string> text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {8, {R"(    "7000001": {"x": 1})"}, ":8: build[\"7000001\"].y: missing"},
      {8, {R"(    "7000001": {"x": null, "y": 1})"}, ":8: build[\"7000001\"].x: expected a number, found null"},
      {11, {R"(    "data": "fg",)"}, ":11: pathminigrid.data: character 2 is not a hexadecimal digit"},
      {12, {R"(    "obsid": [0])"}, ":12: pathminigrid.obsid[1]: expected a building id (a whole number above 0)"},
      {11,
       {R"(    "data": "ff", "5": "A",)"},
       ":11: pathminigrid[\"5\"]: expected the position of a building in obsid"},
      {12,
       {R"(    "obsid": [)", R"(      7000001, 2.5]})"},
       ":13: pathminigrid.obsid[2]: expected a building id (a whole number above 0)"},
      {6,
       {R"(  "properties": {"startpos": "0;0"},)"},
       ":6: properties.startpos: expected two numbers joined by a comma, found \"0;0\""},
      {3, {R"(  "height": 64, "width": 3,)"}, ":3: width: the key appears twice in one object"},
  };
  for (const Case& c : cases) {
    core::Decoded<MapDescription> d = readMapDescription(lines(c.text, c.line), 7, kFile);
    ASSERT_FALSE(d.ok()) << c.error;
    // The whole text is compared here, unlike the prefix test above, so any words added to an
    // error have to be added to its case.
    EXPECT_EQ(d.errorText(), std::string(kFile) + c.error);
  }
}

// The finder is built from a description that has already been decoded, yet its errors still name
// the file and the line, so the description has to keep both.
TEST(MapDescription, WalkingFinderOverTheDecodedGridOrWhyNone) {
  const MapDescription d = decoded(lines());
  core::Decoded<pathgrid::PathFinder> finder = walkingFinder(d, [](std::int64_t id) { return id == 7000001; });
  ASSERT_TRUE(finder) << finder.errorText();
  // The sizes are the map's divided by the tile's: 128 / 32 = 4 columns and 64 / 32 = 2 rows. The
  // point 16, 16 is the centre of the bottom left tile, open because the data is "ff".
  EXPECT_EQ(finder->columns(), 4);
  EXPECT_EQ(finder->rows(), 2);
  EXPECT_TRUE(finder->IsPosOpen({16, 16}, std::nullopt));

  const std::pair<std::string, std::string> cases[] = {
      {lines({R"(  "tilewidth": 30,)"}, 4), ":2: width: width and height must be whole numbers of tiles"},
      {lines({R"(  "height": 70,)"}, 3), ":3: height: width and height must be whole numbers of tiles"},
      {lines({R"(  "grid": {)"}, 10), ":1: pathminigrid: missing"},
      {R"({"width": 1e7, "height": 1e7, "tilewidth": 1, "tileheight": 1, "properties": {"startpos": "0,0"}})",
       ":1: the map has more than 1048576 tiles"},
  };
  for (const auto& [text, error] : cases) {
    const MapDescription bad = decoded(text);
    core::Decoded<pathgrid::PathFinder> none = walkingFinder(bad, {});
    ASSERT_FALSE(none) << error;
    EXPECT_EQ(none.errorText(), std::string(kFile) + error);
  }
}

// The index maps a map id, written as a text key, to the name of its sheet. It has no entry for 2,
// so the id itself serves as the name.
TEST(MapDescription, TerrainSheetIndex) {
  core::Decoded<ResSheet> sheet = readResSheet(R"({"1": "grass", "3": "snow"})", kResSheetFile);
  ASSERT_TRUE(sheet.ok()) << sheet.errorText();
  EXPECT_EQ(resSheetName(*sheet, 1), "grass");
  EXPECT_EQ(resSheetName(*sheet, 2), "2") << "a map without a key uses its own id";
  // A name that is not a text, a list in place of the object and a text that breaks off are all
  // refused. Only the file name at the start of the error is checked, so the wording after it is
  // free to change.
  for (const char* bad : {R"({"1": 5})", "[\"grass\"]", "{"}) {
    core::Decoded<ResSheet> b = readResSheet(bad, kResSheetFile);
    ASSERT_FALSE(b.ok()) << bad;
    EXPECT_EQ(b.errorText().rfind(kResSheetFile, 0), 0u) << b.errorText();
  }
}

}  // namespace
