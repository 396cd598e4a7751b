// The area clouds driven by a host as the world map drives its ground:
// a 1280 x 640 map (40 x 20 cells), 512-pixel areas, and an avatar node.

#include <gtest/gtest.h>

#include <string>

#include "app/views/worldmap/scene/cloudlayer.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using worldmap::CloudLayer;

// Checks which cells hold cloud sprites as areas are shown and hidden and as the avatar clears the
// ground around it. An area is 512 / 32 = 16 cells wide but covers 17 where the grid allows, so
// neighbours share a border column or row. The tests call UpdateArea or run frames, then compare
// the cell records, the visible sprites and the pool. A cleared cell gives up its sprite at once,
// but that sprite reaches the pool only after its fade.
class CloudLayerTest : public worldmaptest::MapSceneFixture {
 protected:
  void SetUp() override {
    MapSceneFixture::SetUp();
    avatar_ = engine::Node::create();
    clouds_ = core::make<CloudLayer>();
    root_->addChild(clouds_);
    clouds_->addChild(avatar_);
    worldmap::AreaLayerHost host;
    host.mapTiles = {40, 20};
    host.tileSize = {32, 32};
    host.avatar = [this] { return avatar_.get(); };
    clouds_->initByMap(host);
  }
  // The layer is released before the avatar because the host's callback reads avatar_ through this
  // fixture.
  void TearDown() override {
    clouds_->removeFromParent();
    clouds_ = nullptr;
    avatar_ = nullptr;
    MapSceneFixture::TearDown();
  }
  // Clouds drawn now: visible sprites (the avatar is no cloud).
  int shown() const {
    int n = 0;
    for (const auto& c : clouds_->getChildren())
      if (c != avatar_ && c->isVisible()) ++n;
    return n;
  }
  // A cell without a record gives null and counts as not clouded.
  bool clouded(int x, int y) const { return clouds_->cell(x, y) && clouds_->cell(x, y)->show; }

  core::Ref<engine::Node> avatar_;
  core::Ref<CloudLayer> clouds_;
};

TEST_F(CloudLayerTest, AreasShowTheirCellsOnce) {
  EXPECT_EQ(clouds_->cloudWidth(), 40);
  EXPECT_EQ(clouds_->cloudHeight(), 20);
  struct Step {
    const char* what;
    int ax, ay;
    bool show;
    int shownAfter;
  } steps[] = {
      {"area 0,0: 17 x 17 cells, corners centred", 0, 0, true, 17 * 17},
      {"again: no second sprite", 0, 0, true, 17 * 17},
      {"its neighbour shares column 16", 1, 0, true, 17 * 17 + 16 * 17},
      {"the last area is clamped to the grid", 2, 0, true, 17 * 17 + 16 * 17 + 7 * 17},
      {"hiding the middle frees its cells, shared ones too", 1, 0, false, 16 * 17 + 7 * 17},
      {"hiding an area not shown changes nothing", 1, 1, false, 16 * 17 + 7 * 17},
  };
  // The steps build on each other, so their order matters. Hiding area 1,0 frees columns 16 to 32,
  // which leaves columns 0 to 15 and 33 to 39: 16 + 7 columns of 17 rows.
  for (const Step& s : steps) {
    clouds_->UpdateArea(s.ax, s.ay, s.show);
    EXPECT_EQ(shown(), s.shownAfter) << s.what;
  }
  const CloudLayer::CloudCell* c = clouds_->cell(3, 2);
  ASSERT_TRUE(c && c->spr);
  EXPECT_EQ(c->spr->getPosition(), engine::Vec2(96, 64));
  // The hidden area gave back 17 * 17 sprites and needs just as many now, so the pool must end up
  // empty.
  clouds_->UpdateArea(1, 0, true);
  EXPECT_EQ(clouds_->pooled(), 0u) << "shown again from the pool";
}

TEST_F(CloudLayerTest, TheAvatarClearsCellsForGood) {
  avatar_->setPosition(0, 0);
  clouds_->UpdateArea(0, 0, true);
  // Eight frames make 0.27 s; the three after the first check bring it to 0.37 s, past the 0.3 s
  // mark.
  frames(8, 1.0f / 30);
  EXPECT_TRUE(clouded(0, 0)) << "nothing is cleared in the first 0.3 s";
  frames(3, 1.0f / 30);
  EXPECT_FALSE(clouded(0, 0));
  EXPECT_FALSE(clouded(14, 0)) << "448 px away";
  EXPECT_TRUE(clouded(15, 0)) << "480 px away";
  EXPECT_TRUE(clouded(10, 11)) << "at 474 px, inside the square but outside the circle";
  EXPECT_EQ(clouds_->cellRecords(), 17u * 17u) << "the clearing square clamped to the grid, the area's cells";
  // The cleared cells' sprites fade over 0.5 s, then wait in the pool.
  const CloudLayer::CloudCell* cleared = clouds_->cell(0, 0);
  EXPECT_FALSE(cleared->spr);
  EXPECT_EQ(clouds_->pooled(), 0u) << "fading, not yet free";
  // Sixteen frames make 0.53 s, enough for the 0.5 s fade to end.
  frames(16, 1.0f / 30);
  const std::size_t freed = clouds_->pooled();
  EXPECT_GT(freed, 100u);
  // Hidden and shown again: the cleared cells stay clear.
  clouds_->UpdateArea(0, 0, false);
  clouds_->UpdateArea(0, 0, true);
  EXPECT_FALSE(clouds_->cell(0, 0)->spr);
  EXPECT_TRUE(clouds_->cell(16, 16)->spr);
  // Each cleared cell returned one sprite, so the area comes back short by exactly the number
  // freed.
  EXPECT_EQ(shown(), 17 * 17 - static_cast<int>(freed));
}

TEST_F(CloudLayerTest, CellsClearedWhileHiddenNeverShow) {
  avatar_->setPosition(1200, 600);
  // No area is shown yet, so the clearing has to be remembered in cell records that have no
  // sprites.
  frames(12, 1.0f / 30);
  EXPECT_FALSE(clouded(39, 19)) << "the far corner cell";
  clouds_->UpdateArea(1, 1, true);
  clouds_->UpdateArea(2, 1, true);
  EXPECT_FALSE(clouds_->cell(39, 19)->spr);
  EXPECT_FALSE(clouds_->cell(32, 16)->spr) << "196 px from the avatar";
  EXPECT_TRUE(clouds_->cell(16, 16)->spr) << "693 px from the avatar";
}

}  // namespace
