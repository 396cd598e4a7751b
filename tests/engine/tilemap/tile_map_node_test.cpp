/*
 * Builds map nodes from a fixture file and from XML text, then checks the node tree, the error
 * texts and the pixels drawn. The first two tests look only at nodes, data and messages; the
 * drawing tests put the map under a root node, draw it with a SceneRenderer and read a screenshot.
 * There lastDrawnTiles adds what pixels cannot show: how many tiles a layer submitted in its
 * latest draw.
 */
#include "engine/tilemap/tile_map_node.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/texture_cache.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::tilemap {
namespace {

using render::Rgba;
using render::testing::near;

const std::string kWorld = std::string(GAME_FIXTURES_DIR) + "/tilemap/world.tmx";

TEST(TileMapNode, BuildsOneChildPerTileLayerWithoutGl) {
  TileMapNode::Made made = TileMapNode::create(kWorld);
  ASSERT_TRUE(made.map) << made.error;
  TileMapNode& map = *made.map;
  EXPECT_EQ(map.getMapSize(), Size(4, 3));
  EXPECT_EQ(map.getTileSize(), Size(8, 8));
  EXPECT_EQ(map.getContentSize(), Size(32, 24));
  EXPECT_EQ(map.getProperty("level")->asInt(), 7);
  EXPECT_EQ(map.getProperty("none"), nullptr);
  EXPECT_EQ(map.getPropertiesForGID(2)->at("kind").asString(), "grass");
  ASSERT_TRUE(map.getObjectGroup("road"));
  EXPECT_EQ(map.getObjectGroup("road")->getObjects().size(), 5u);
  EXPECT_EQ(map.getObjectGroups().size(), 2u);

  ASSERT_EQ(map.getChildrenCount(), 3u);
  const std::vector<std::string> names = {"ground", "detail", "cover"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(map.getChildren()[i]->getName(), names[i]);
  TileLayerNode* detail = map.getLayer("detail");
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->getLayerSize(), Size(4, 3));
  // The layer's opacity of 0.5 becomes 0.5 * 255 = 127.5, rounded up to 128.
  EXPECT_EQ(detail->getOpacity(), 128);
  EXPECT_EQ(detail->getPosition().x, 2);
  EXPECT_EQ(detail->getPosition().y, -3);
  EXPECT_EQ(detail->getProperties().at("depth").asInt(), -2);
  EXPECT_FALSE(map.getLayer("cover")->isVisible());
  EXPECT_EQ(map.getLayer("road"), nullptr);  // an object group draws nothing

  TileFlags flags;
  // Column 0 of the second row from the top stores 0x80000002: gid 2 with the horizontal flag,
  // which come back split into the return value and flags.
  EXPECT_EQ(map.getLayer("ground")->getTileGIDAt(Vec2(0, 1), &flags), 2u);
  EXPECT_TRUE(flags.horizontal);
  EXPECT_FALSE(flags.vertical);
}

TEST(TileMapNode, ErrorsNameTheMap) {
  TileMapNode::Made bad = TileMapNode::createWithXML("<map", "worldmap/tiledmap/", "worldmap/tiledmap/3.tmx");
  EXPECT_FALSE(bad.map);
  // rfind with start 0 can match only at the very beginning, so the message has to open with the
  // map's name.
  EXPECT_EQ(bad.error.rfind("worldmap/tiledmap/3.tmx: bad XML", 0), 0u) << bad.error;

  // A missing tile-set picture is a placeholder; with placeholder art off
  // it fails the map.
  const std::string noPicture =
      R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" name="s" tilewidth="8" tileheight="8" tilecount="1" columns="1"><image source="nothing_here.png" width="8" height="8"/></tileset><layer name="g" width="1" height="1"><data encoding="csv">1</data></layer></map>)";
  TileMapNode::Made placeholder =
      TileMapNode::createWithXML(noPicture, "worldmap/tiledmap/", "worldmap/tiledmap/4.tmx");
  EXPECT_TRUE(placeholder.map) << placeholder.error;
  // The placeholder made a moment ago may be cached under this picture's name; emptying the cache
  // makes the next create look for the file again.
  assets::TextureCache::instance().removeAll();
  assets::setPlaceholderArt(false);
  TileMapNode::Made missing = TileMapNode::createWithXML(noPicture, "worldmap/tiledmap/", "worldmap/tiledmap/4.tmx");
  // Back on at once, since the setting is global and would outlast this test.
  assets::setPlaceholderArt(true);
  testsupport::takeErrors();
  EXPECT_FALSE(missing.map);
  EXPECT_EQ(missing.error.rfind("worldmap/tiledmap/4.tmx: tileset \"s\": ", 0), 0u) << missing.error;
  EXPECT_NE(missing.error.find("nothing_here.png"), std::string::npos) << missing.error;
}

class TileMapDrawing : public render::testing::RenderTest {};

struct Probe {
  const char* what;
  int x, y;
  Rgba expected;
};

TEST_F(TileMapDrawing, DrawsItsTilesMirroredAsTheirFlagsSay) {
  TileMapNode::Made made = TileMapNode::create(kWorld);
  ASSERT_TRUE(made.map) << made.error;
  core::Ref<TileMapNode> map = made.map;
  // The detail layer is shifted and half transparent, so it would tint the ground colours that the
  // probes compare.
  map->getLayer("detail")->setVisible(false);
  map->setScale(4);  // a tile is 32 pixels; the map 128 x 96 from the bottom-left
  auto root = Node::create();
  root->addChild(map);

  render::SceneRenderer scenes(r());
  scenes.draw(*root);
  const render::Image shot = render::screenshot(r());

  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255},
      magenta{255, 0, 255, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255};
  // With y up, the three rows have their centres at y 80, 48 and 16. Column 1 spans x 32 to 64, so
  // 40 and 56 fall in the middle of its tile's left and right halves.
  const std::vector<Probe> probes = {
      // Top row: 1, 2, 3, 4 as they are.
      {"red tile", 16, 80, red},
      {"gid 2 left half", 40, 80, green},
      {"gid 2 right half", 56, 80, blue},
      {"gid 3 top half", 80, 88, yellow},
      {"gid 3 bottom half", 80, 72, magenta},
      {"white tile", 112, 80, white},
      // Middle row: gid 2 mirrored left to right, an empty cell, gid 3 upside down.
      {"h-flipped gid 2 left half", 8, 48, blue},
      {"h-flipped gid 2 right half", 24, 48, green},
      {"empty cell", 48, 48, black},
      {"v-flipped gid 3 top half", 80, 56, magenta},
      {"v-flipped gid 3 bottom half", 80, 40, yellow},
      // Bottom row: gid 3 turned about its diagonal: its top half goes left.
      {"d-flipped gid 3 left half", 72, 16, yellow},
      {"d-flipped gid 3 right half", 88, 16, magenta},
      {"all flags on white", 112, 16, white},
      {"above the map", 16, 112, black},
  };
  for (const Probe& p : probes) EXPECT_TRUE(near(at(shot, p.x, p.y), p.expected)) << p.what;
  // Twelve cells less the empty one in the middle row.
  EXPECT_EQ(map->getLayer("ground")->lastDrawnTiles(), 11);
}

TEST_F(TileMapDrawing, SubmitsOnlyTheTilesInView) {
  TileMapNode::Made made = TileMapNode::create(kWorld);
  ASSERT_TRUE(made.map) << made.error;
  core::Ref<TileMapNode> map = made.map;
  map->getLayer("detail")->setVisible(false);
  map->setScale(4);
  auto root = Node::create();
  root->addChild(map);
  render::SceneRenderer scenes(r());
  TileLayerNode* ground = map->getLayer("ground");

  // Two of the four columns left of the view: the props tile set's tiles
  // are 16 wide, so one column more may reach in.
  map->setPosition(-64, 0);
  scenes.draw(*root);
  EXPECT_EQ(ground->lastDrawnTiles(), 8);  // columns 1 to 3, one empty cell
  const render::Image shot = render::screenshot(r());
  // Screen x 8 shows map x 8 + 64 = 72, which lies in column 2 (64 to 96), and y 88 is in the
  // upper half of the top row.
  EXPECT_TRUE(near(at(shot, 8, 88), Rgba{255, 255, 0, 255}));  // gid 3's top, now at the left edge

  // Lifted clear of the view, the layer must report 0 for this draw and not keep the 8 of the last
  // one.
  map->setPosition(0, 200);
  scenes.draw(*root);
  EXPECT_EQ(ground->lastDrawnTiles(), 0);
}

}  // namespace
}  // namespace engine::tilemap
