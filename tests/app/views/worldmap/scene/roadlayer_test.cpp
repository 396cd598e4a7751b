// The road objects driven by a host as the world map drives its ground:
// a 2048 x 1024 tile map with drawn and ignored object groups, 512-pixel
// areas.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/views/worldmap/scene/roadlayer.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using worldmap::RoadLayer;

// Object y in the file counts down from the top (1024): y 924 is 100 up.
constexpr const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="64" height="32" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="roads" tilewidth="64" tileheight="32" tilecount="2" columns="2">
  <image source="roads.png" width="128" height="32"/>
  <tile id="0"><properties>
   <property name="image" value="worldmap/road/road.png"/>
   <property name="tilewidth" type="int" value="64"/>
   <property name="tileheight" type="int" value="32"/>
  </properties></tile>
 </tileset>
 <objectgroup id="1" name="road" offsetx="3" offsety="-4">
  <object id="1" gid="1" x="480" y="924" width="64" height="32"/>
  <object id="2" gid="1" x="0" y="424" width="512" height="32"/>
  <object id="3" gid="1" x="-100" y="1060" width="64" height="32"/>
  <object id="4" gid="1" x="100" y="504" width="64" height="32" rotation="90"/>
  <object id="5" gid="2147483649" x="1200" y="824" width="128" height="64"/>
 </objectgroup>
 <objectgroup id="2" name="road2"><object id="6" gid="1" x="10" y="1000" width="64" height="32"/></objectgroup>
 <objectgroup id="3" name="underground1"><object id="7" gid="1" x="20" y="1000" width="64" height="32"/></objectgroup>
 <objectgroup id="4" name="shadow"><object id="8" gid="1073741825" x="30" y="1000" width="64" height="32"/></objectgroup>
</map>)";

class RoadLayerTest : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    // The map is parsed from the text above, so the object positions that the tests rely on stand
    // in this file. The folder argument goes with the tileset image's relative path.
    engine::tilemap::MapRead read = engine::tilemap::readTileMapText(kMap, "worldmap/tiledmap/", "roads.tmx");
    ASSERT_TRUE(read.map) << read.error;
    // The host hands over the map's size in tiles, the tile size and the map itself. 64 x 32 tiles
    // of 32 px make the 2048 x 1024 pixels.
    worldmap::AreaLayerHost host;
    host.mapTiles = read.map->getMapSize();
    host.tileSize = read.map->getTileSize();
    host.tiledMap = read.map;
    roads_ = core::make<RoadLayer>();
    root_->addChild(roads_);
    roads_->initByMap(host);
  }
  void TearDown() override {
    // The layer hangs under root_, so it is taken off before the base class drops that node.
    roads_->removeFromParent();
    roads_ = nullptr;
    MapSceneFixture::TearDown();
  }
  // The object of that id in the road group, by its index record.
  const RoadLayer::RoadObject* object(int id) const {
    // The search covers the objects of all the drawn groups, so ids from underground1 and shadow
    // are found too. An object lying in several areas has one record shared by their lists, so the
    // first match is enough. An id that is not indexed gives null.
    for (const auto& [area, list] : roads_->objectsByArea())
      for (const auto& r : list)
        if (r->object->id == id) return r.get();
    return nullptr;
  }
  std::set<std::pair<int, int>> areasOf(int id) const {
    std::set<std::pair<int, int>> out;
    for (const auto& [area, list] : roads_->objectsByArea())
      for (const auto& r : list)
        if (r->object->id == id) out.insert(area);
    return out;
  }
  core::Ref<RoadLayer> roads_;
};

// The name rule as the cases show it: "ground" may stand anywhere in the name, as in underground1
// and ground_2, while "road" and "shadow" must be the whole name, so road2, myroad and shadows are
// left out.
TEST_F(RoadLayerTest, WhichGroupsAreDrawn) {
  struct Case {
    const char* name;
    bool drawn;
  } cases[] = {{"ground", true},  {"underground1", true}, {"ground_2", true}, {"road", true},  {"road2", false},
               {"myroad", false}, {"shadow", true},       {"shadows", false}, {"trees", false}};
  for (const Case& c : cases) EXPECT_EQ(RoadLayer::drawsGroup(c.name), c.drawn) << c.name;
  ASSERT_TRUE(roads_->groupNode("road") && roads_->groupNode("underground1") && roads_->groupNode("shadow"));
  EXPECT_FALSE(roads_->groupNode("road2"));
  // Draw order counts only the drawn groups. road2 comes second in the file but takes no number,
  // so underground1 gets 2 and shadow 3.
  EXPECT_EQ(roads_->groupNode("road")->getLocalZOrder(), 1);
  EXPECT_EQ(roads_->groupNode("underground1")->getLocalZOrder(), 2);
  EXPECT_EQ(roads_->groupNode("shadow")->getLocalZOrder(), 3) << "later groups over earlier ones";
  // The file's offset of (3, -4) becomes (3, 4), because y runs down in the file and up in the
  // scene.
  EXPECT_EQ(roads_->groupNode("road")->getPosition(), engine::Vec2(3, 4)) << "the group's offset";
}

// Areas are 512 px wide and high, and an object's y is its lower edge. Object 1 lies at 1024 - 924
// = 100 and spans x 480 to 544, across the border at 512. Object 2 ends exactly at 512 and still
// counts for the next column. Object 4 starts at y 520 and its 64 px width, turned clockwise,
// points down to 456, so it is in rows 0 and 1.
TEST_F(RoadLayerTest, ObjectsAreIndexedInEveryAreaTheirTurnedBoundsTouch) {
  using A = std::set<std::pair<int, int>>;
  struct Case {
    int id;
    const char* what;
    A areas;
  } cases[] = {
      {1, "x 480..544: two columns", A{{0, 0}, {1, 0}}},
      {2, "right edge on the border: the area beyond too", A{{0, 1}, {1, 1}}},
      {3, "negative coordinates: column and row 0", A{{0, 0}}},
      {4, "turned 90 degrees: y 456..520 spans two rows", A{{0, 0}, {0, 1}}},
      {6, "a group not drawn", A{}},
  };
  for (const Case& c : cases) EXPECT_EQ(areasOf(c.id), c.areas) << c.id << ": " << c.what;
  EXPECT_EQ(roads_->totalVisible(), 0) << "nothing drawn yet";
}

// The steps build on each other, so their order matters. Each showing adds one to the object's
// count and each hiding takes one off, and a hiding at zero stays at zero. Showing the same area
// twice counts twice, so whoever calls UpdateArea has to pair every showing with a hiding, or the
// node stays.
TEST_F(RoadLayerTest, AnObjectIsDrawnWhileAnAreaHoldingItIsShown) {
  struct Step {
    const char* what;
    int ax, ay;
    bool show;
    bool drawn;  // object 1
    int refs;
  } steps[] = {
      {"hiding an area never drawn", 0, 0, false, false, 0},
      {"shown by its first area", 0, 0, true, true, 1},
      {"the second area shares the node", 1, 0, true, true, 2},
      {"hiding one keeps it", 0, 0, false, true, 1},
      {"the same area twice", 1, 0, true, true, 2},
      {"one hiding of two", 1, 0, false, true, 1},
      {"the last hiding removes it", 1, 0, false, false, 0},
  };
  // Remembers the last node's address for comparison only. It shows that a second area reuses the
  // node instead of making another over it.
  engine::Node* node = nullptr;
  for (const Step& s : steps) {
    roads_->UpdateArea(s.ax, s.ay, s.show);
    const RoadLayer::RoadObject* o = object(1);
    EXPECT_EQ(o->nodeObject != nullptr, s.drawn) << s.what;
    EXPECT_EQ(o->visibleRef, s.refs) << s.what;
    if (o->nodeObject && node) {
      EXPECT_EQ(o->nodeObject.get(), node) << s.what << ": one node";
    }
    if (o->nodeObject) node = o->nodeObject.get();
  }
  // Area 0,0 holds other objects besides object 1, so the zero total shows that their counts came
  // back down as well.
  EXPECT_EQ(roads_->totalVisible(), 0);
  EXPECT_TRUE(roads_->groupNode("road")->getChildren().empty());
}

TEST_F(RoadLayerTest, TheNodesTurnFlipAndFillTheRectangle) {
  roads_->UpdateArea(0, 0, true);
  roads_->UpdateArea(2, 0, true);
  const RoadLayer::RoadObject* turned = object(4);
  ASSERT_TRUE(turned->nodeObject);
  // y is 1024 - 504 = 520. The group's own offset is not part of it, as the group node carries
  // that.
  EXPECT_EQ(turned->nodeObject->getPosition(), engine::Vec2(100, 520));
  EXPECT_EQ(turned->nodeObject->getRotation(), 90);
  // The draw order is the negated y, so an object at y 100 gets -100 and covers one at 520 with
  // -520.
  EXPECT_EQ(turned->nodeObject->getLocalZOrder(), -520) << "lower objects over higher ones";
  const RoadLayer::RoadObject* flipped = object(5);
  ASSERT_TRUE(flipped->nodeObject);
  // Each object is three nodes deep: the outer one places and turns it, the middle one mirrors it
  // and the innermost sprite scales the image. Gid 2147483649 is tile 1 with the top bit set,
  // which marks a horizontal flip in the map format.
  engine::Node* flip = flipped->nodeObject->getChildren().at(0).get();
  EXPECT_EQ(flip->getScaleX(), -1) << "the horizontal flag";
  EXPECT_EQ(flip->getScaleY(), 1);
  // The mirroring node sits at the centre of the 128 x 64 rectangle, so a scale of -1 turns the
  // picture over in place. Mirrored about a corner, it would land outside its rectangle.
  EXPECT_EQ(flip->getPosition(), engine::Vec2(64, 32));
  engine::Node* sprite = flip->getChildren().at(0).get();
  EXPECT_EQ(sprite->getScaleX(), 2) << "128 wide from a 64-pixel image";
  EXPECT_EQ(sprite->getScaleY(), 2);
  const RoadLayer::RoadObject* shadow = object(8);
  ASSERT_TRUE(shadow->nodeObject);
  // Gid 1073741825 is tile 1 with the second highest bit set, the format's vertical flip.
  EXPECT_EQ(shadow->nodeObject->getChildren().at(0)->getScaleY(), -1) << "the vertical flag";
  // Area 0,0 holds objects 1, 3, 4, 7 and 8, and area 2,0 holds object 5. Object 2 lies in row 1
  // and object 6 in a group that is not drawn.
  EXPECT_EQ(roads_->totalVisible(), 6);
}

}  // namespace
