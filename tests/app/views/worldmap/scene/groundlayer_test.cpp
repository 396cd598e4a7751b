// Area streaming on the ground layer over a small description: shared
// objects counted by the shown areas that list them, released with the
// last, the decoration pool, the kinds that show nothing, and depth.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/views/worldmap/scene/groundlayer.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using worldmap::BaseObstacle;
using worldmap::GroundLayer;

// Areas 3_2 and 4_2 share the tree (a full entry in 3_2, a reference in
// 4_2); 4_2 also holds a rock with two pictures, a lamp of an unknown kind,
// a decoration template of the "building" kind and the building 1000001.
constexpr const char* kMap = R"({
  "width": 4096, "height": 2048, "tilewidth": 32, "tileheight": 32,
  "properties": {"startpos": "2,3"},
  "build": {"1000001": {"x": 2200, "y": 1100}},
  "obsTmpl": {
    "7": {"image": [{"image": "tree.png", "x": 0, "y": 0}]},
    "8": {"obstype": "base", "image": [{"image": "rock_a.png", "x": 4, "y": 0, "zorder": "zero"},
                                        {"image": "rock_b.png", "x": 0, "y": 10, "anchor": "0,24"}]},
    "9": {"obstype": "lamp", "image": [{"image": "lamp.png"}]},
    "10": {"obstype": "building", "image": [{"image": "hut.png"}]},
    "11": {"x": 100, "y": 200, "image": [{"image": "sign.png"}]}
  },
  "obsArea": {
    "3_2": [{"gid": "8", "x": 1600, "y": 1100}, {"gid": "7", "x": 2040, "y": 1090}],
    "4_2": [{"refAreaTag": "3_2", "refAreaIdx": 2}, {"gid": "9", "x": 2100, "y": 1050},
            {"gid": "10", "x": 2150, "y": 1060}, {"gid": "1000001", "x": 2200, "y": 1100}],
    "0_0": [{"gid": "11", "x": 5, "y": 5}, {"gid": "11", "x": 400, "y": 300}]
  }
})";

// Streams areas of the small map above and looks objects up by tag: the area, then the entry's
// place in its list counted from 1, so "3_2_2" is the tree. A reference leads to the entry it
// names, so both areas share that one tag. Showing an area adds a count to each listed object that
// can be shown, and hiding it takes the count away; at 0 the node goes to the pool or, for a
// building, to the destroy hook.
class GroundLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto d = worldmap::readMapDescription(kMap, 1, "worldmap/tiledmap/1.json");
    ASSERT_TRUE(d) << d.errorText();
    layer = core::make<GroundLayer>(std::make_shared<const worldmap::MapDescription>(std::move(*d)));
  }
  BaseObstacle* base(const std::string& tag) { return dynamic_cast<BaseObstacle*>(layer->obstacle(tag)); }
  core::Ref<GroundLayer> layer;
};

// The tree's count follows the number of shown areas that list it, not the number of calls: 1, 2,
// still 2, then 1 and 0 as the areas go. Repeated hides and areas without entries must leave it
// alone, or it would drop too early or never.
TEST_F(GroundLayerTest, SharedObjectsLiveWhileAnyOfTheirAreasIsShown) {
  struct Step {
    int ax, ay;
    bool show;
    int treeCount;
    bool treeShown;
  } steps[] = {
      {3, 2, true, 1, true},   {4, 2, true, 2, true},   {3, 2, true, 2, true},   // shown twice counts once
      {3, 2, false, 1, true},  {5, 5, false, 1, true},                           // not shown: nothing
      {4, 2, false, 0, false}, {4, 2, false, 0, false}, {9, 9, true, 0, false},  // unlisted area
  };
  engine::Node* tree = nullptr;
  for (const Step& s : steps) {
    layer->UpdateArea(s.ax, s.ay, s.show);
    EXPECT_EQ(layer->refCount("3_2_2"), s.treeCount) << s.ax << "_" << s.ay << (s.show ? "+" : "-");
    EXPECT_EQ(layer->obstacle("3_2_2") != nullptr, s.treeShown) << s.ax << "_" << s.ay << (s.show ? "+" : "-");
    // Keeps the first node seen, to prove that the second area did not make another for the same
    // tree.
    if (s.treeShown && !tree) tree = layer->obstacle("3_2_2");
    if (s.treeShown) {
      EXPECT_EQ(layer->obstacle("3_2_2"), tree) << "one node for the tree";
    }
  }
  // Two areas listed the tree but it is pooled once. The lamp, the hut and the building never got
  // a node, so they add nothing.
  EXPECT_EQ(layer->pooled(), 2u) << "the rock and the tree went back to the pool";
}

// Shows area 4_2 first without a building factory and then with one. Entries that yield no node
// must leave no trace under their tag or in m_tBuilding.
TEST_F(GroundLayerTest, KindsThatShowNothing) {
  layer->UpdateArea(4, 2, true);
  EXPECT_EQ(layer->obstacle("4_2_2"), nullptr) << "an unknown kind";
  EXPECT_EQ(layer->obstacle("4_2_3"), nullptr) << "a template of the building kind";
  EXPECT_EQ(layer->obstacle("4_2_4"), nullptr) << "a building before its node exists";
  EXPECT_TRUE(layer->m_tBuilding.empty());
  // The hooks below hold these counters by reference, and the layer outlives the test body, so the
  // building has to be gone before the test ends.
  int made = 0, destroyed = 0;
  layer->makeBuilding = [&](const worldmap::BuildingEntry& e, GroundLayer&) {
    ++made;
    auto n = engine::Node::create();
    n->setPosition(static_cast<float>(e.x), static_cast<float>(e.y));
    return n;
  };
  layer->destroyBuilding = [&](engine::Node&) { ++destroyed; };
  // Showing an area that is already shown does nothing, so it has to be hidden before the factory
  // gets its turn.
  layer->UpdateArea(4, 2, false);
  layer->UpdateArea(4, 2, true);
  ASSERT_NE(layer->obstacle("4_2_4"), nullptr) << "tried again when its area shows again";
  EXPECT_EQ(layer->m_tBuilding.count("1000001"), 1u);
  layer->UpdateArea(4, 2, false);
  // The factory ran for the one show that followed its setting, and the one hide after that
  // destroyed the node.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(layer->m_tBuilding.empty());
}

// The map description lists the building all the time, yet its entry is given out only while its
// node stands on the layer. No destroy hook is set here, and hiding the area still ends the
// access.
TEST_F(GroundLayerTest, ABuildingsEntryOnlyWhileItsNodeIsOnTheLayer) {
  layer->makeBuilding = [](const worldmap::BuildingEntry&, GroundLayer&) { return engine::Node::create(); };
  // Emptied so that the message found below can only come from the next call.
  testsupport::clearLog();
  EXPECT_EQ(layer->GetBuildingProperty(1000001), nullptr) << "not streamed in yet";
  EXPECT_TRUE(testsupport::loggedInfo("[worldmap] building 1000001 not in sight"));
  layer->UpdateArea(4, 2, true);
  const worldmap::BuildingEntry* entry = layer->GetBuildingProperty(1000001);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->id, 1000001);
  EXPECT_EQ(layer->GetBuildingProperty(4242), nullptr) << "no such building";
  layer->UpdateArea(4, 2, false);
  EXPECT_EQ(layer->GetBuildingProperty(1000001), nullptr) << "gone with its area";
}

// Follows the rock's node through the pool into a different decoration. Reuse has to replace the
// pictures, places and depths alike, or traces of the rock would show on the sign.
TEST_F(GroundLayerTest, DecorationsArePooledAndReusedAtTheirNewPlace) {
  layer->UpdateArea(3, 2, true);
  BaseObstacle* rock = base("3_2_1");
  ASSERT_NE(rock, nullptr);
  ASSERT_EQ(rock->iconAry().size(), 2u);
  EXPECT_EQ(rock->iconAry()[0]->getParent(), layer.get()) << "pictures are the layer's own children";
  EXPECT_FLOAT_EQ(rock->iconAry()[0]->getScaleX(), 1 / 0.7f);
  EXPECT_EQ(rock->iconAry()[0]->getLocalZOrder(), 0) << "zorder zero";
  // A picture's depth is the map height less the object's y and the anchor's y: 2048 - 1100 - 24 =
  // 924. The further down an object stands, the higher its order.
  EXPECT_EQ(rock->iconAry()[1]->getLocalZOrder(), 2048 - 1100 - 24) << "the anchor's 24 lower";
  // The entry's x of 1600 plus the picture's own offset of 4.
  EXPECT_EQ(rock->iconAry()[0]->getPosition().x, 1604);
  // The rock enters the pool before the tree, as it comes first in the area's list; the order of
  // reuse below rests on this.
  layer->UpdateArea(3, 2, false);
  EXPECT_EQ(rock->shown(), (std::vector<std::string>{"", ""})) << "pooled: pictures dropped, nodes kept";
  layer->UpdateArea(0, 0, true);
  EXPECT_EQ(base("0_0_1"), rock) << "oldest first, whatever the template";
  EXPECT_EQ(rock->shown(), (std::vector<std::string>{"sign.png", ""})) << "fewer pictures: the surplus emptied";
  ASSERT_NE(base("0_0_2"), nullptr);
  // The entries ask for (5, 5) and (400, 300), but the template's own (100, 200) wins for both.
  EXPECT_EQ(base("0_0_2")->iconAry()[0]->getPosition(), rock->iconAry()[0]->getPosition())
      << "a template with its own place draws both entries there";
  EXPECT_EQ(rock->iconAry()[0]->getPosition().x, 100);
}

// Depth is 2048 - y less the anchor's offset if there is one, so y = 100 gives 1948, or 1924 with
// an offset of 24. A zero rule gives 0 whatever the y, and so does an object at the full map
// height.
TEST_F(GroundLayerTest, ZOrderRule) {
  struct Case {
    worldmap::ZOrderRule r;
    double y, z;
  } cases[] = {{{}, 100, 1948}, {{true, {}}, 100, 0}, {{false, 24.0}, 100, 1924}, {{}, 2048, 0}};
  for (const Case& c : cases) EXPECT_EQ(layer->GetObstacleZOrder(c.r, c.y), c.z) << c.y;
}

}  // namespace
