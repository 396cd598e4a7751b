// The fog of war: the brush's growth, the multiplying stamp, the fog file
// (exact pixels, smaller files, re-creation around held buildings), a lost
// graphics context, discovery visits, taps on fog and full exploration.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/views/base/baseutil.hpp"
#include "app/views/worldmap/scene/fogcloudlayer.hpp"
#include "engine/file_utils.hpp"
#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"
#include "tests/support/counting_new.hpp"

namespace {

using worldmap::cloud::BrushRecord;
using worldmap::cloud::CloudData;
using worldmap::cloud::CloudLayer;
using worldmap::cloud::FogMask;
namespace CloudSave = worldmap::cloud::CloudSave;

// Builds a black brush from its alphas, row by row, w to a row. The count must be a multiple of w:
// the height is rounded down, but the loop writes a pixel for every alpha.
engine::render::Image brushOf(std::vector<std::uint8_t> alphas, int w) {
  const int h = static_cast<int>(alphas.size()) / w;
  engine::render::Image b = engine::render::Image::filled(w, h, {0, 0, 0, 0});
  for (std::size_t i = 0; i < alphas.size(); ++i) b.pixels[i * 4 + 3] = alphas[i];
  return b;
}

// Follows one row of fog through two equal stamps. A brush alpha of 0 clears a cell, and 128
// scales it by 128 / 255, so 255 becomes 128 and then 128 * 128 / 255 = 64.
TEST(FogMaskTest, StampsMultiplyTheFogByTheBrushAlpha) {
  FogMask m(4, 2);
  m.fill({0, 0, 0, 255});
  // A 2 x 1 brush at scale 1 over cells (1, 0) and (2, 0): clear, half.
  m.stamp(brushOf({0, 128}, 2), 2, 0.5, 1);
  EXPECT_EQ(m.alphaAt(0, 0), 255);
  EXPECT_EQ(m.alphaAt(1, 0), 0);
  EXPECT_EQ(m.alphaAt(2, 0), 128);
  EXPECT_EQ(m.alphaAt(3, 0), 255);
  EXPECT_EQ(m.alphaAt(1, 1), 255) << "the row above is untouched";
  m.stamp(brushOf({0, 128}, 2), 2, 0.5, 1);
  EXPECT_EQ(m.alphaAt(2, 0), 64) << "stamps only ever thin the fog";
  EXPECT_EQ(m.alphaAt(9, 9), 0) << "outside: nothing";
}

// Converting NaN or a double beyond int's range to int is undefined behaviour, so such a stamp has
// to be turned away before any cell index is formed. Each case spoils one argument and expects
// every cell to keep its 255.
TEST(FogMaskTest, AStampCentreOrScaleBeyondIntOrNaNStampsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double cx, cy, scale;
  } cases[] = {{nan, 0.5, 1}, {2, nan, 1}, {1e300, 0.5, 1}, {-1e300, 0.5, 1}, {2, 1e300, 1}, {2, 0.5, nan}};
  for (const Case& c : cases) {
    FogMask m(4, 2);
    m.fill({0, 0, 0, 255});
    m.stamp(brushOf({0, 128}, 2), c.cx, c.cy, c.scale);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j) EXPECT_EQ(m.alphaAt(i, j), 255) << c.cx << " " << c.cy << " " << c.scale;
  }
}

// Runs the fog layer inside a real map scene with the shipped exploration table for map 1. The fog
// is a mask with one pixel per 32 map pixels, kept in a PNG for each player and map.
class FogTest : public worldmaptest::MapSceneFixture {
 protected:
  // A fog file left on disk would be loaded in place of fresh fog, so it is removed before each
  // test as well as after.
  void SetUp() override {
    MapSceneFixture::SetUp();
    file("config/worldmap/explore/1", worldmaptest::shippedText("../config/worldmap/explore/1"));
    std::filesystem::remove(fogFile());
  }
  void TearDown() override {
    std::filesystem::remove(fogFile());
    MapSceneFixture::TearDown();
  }
  // Player 501's fog data for map 1, of the given size, with no mask yet.
  static CloudData fogOf501(int width, int height) {
    CloudData d;
    d.playerId = "501";
    d.mapId = 1;
    d.cloudWidth = width;
    d.cloudHeight = height;
    return d;
  }
  static std::string fogFile() { return engine::FileUtils::instance().writablePath() + "savedfog_501_1.png"; }
  // The reference cast throws if the child of that name is not a fog layer, so a wrong node fails
  // the test at once.
  CloudLayer& fog(worldmap::MapScene& s) {
    return dynamic_cast<CloudLayer&>(*s.mapNode()->getChildByName(CloudLayer::kName));
  }
  // Drops the fixture's hold on the scene so that enter() can build another. References to the old
  // scene or its fog must not be used after this.
  void leave() {
    scene_->removeFromParent();
    scene_ = nullptr;
  }
};

// Standing still, each stamp is a tenth wider than the last, rounded down: 399 * 1.1 = 438.9 gives
// 438. A call returns true while it still stamps, which is what ends the loop. Moving on shrinks
// the radius again, to 631 and then 624.
TEST_F(FogTest, TheAvatarBrushGrowsInPlaceAndShrinksOnTheMove) {
  auto layer = core::make<CloudLayer>(*app_);
  // The layer is in no scene here, so the test supplies the mask that the stamps fall on.
  layer->cloudData.tex = std::make_shared<FogMask>(4, 4);
  BrushRecord b;
  while (layer->_eraseCloud(b, 100, 100)) {
  }
  EXPECT_EQ(layer->stamps(), (std::vector<double>{300, 330, 363, 399, 438, 481, 529, 581, 639}));
  EXPECT_EQ(b.eraseLen, 702);
  EXPECT_FALSE(layer->_eraseCloud(b, 100, 100)) << "and none after, standing still";
  EXPECT_TRUE(layer->_eraseCloud(b, 110, 100));
  EXPECT_TRUE(layer->_eraseCloud(b, 120, 100));
  EXPECT_EQ(std::vector<double>(layer->stamps().end() - 2, layer->stamps().end()), (std::vector<double>{631, 624}));
  BrushRecord small;
  small.eraseTarget = 200;
  EXPECT_FALSE(layer->_eraseCloud(small, 5, 5)) << "a radius below 300 gets no stamp";
  // Withdraws the pending write, since this bare mask belongs to no player or map that the test
  // has set.
  layer->cloudData.saveClientDirty = false;
}

// The mask is written every few seconds while the avatar clears it: the
// write makes no path anew, and a mask made for another player or map
// writes to its own file.
TEST_F(FogTest, AWriteMakesNoPathAndGoesToTheMasksOwnFile) {
  CloudData d = fogOf501(8, 4);
  // False means there was no file to read, yet the data now has a mask, which the write below
  // saves.
  EXPECT_FALSE(CloudSave::Load(d));
  d.saveClientDirty = true;
  // The count is taken right before the write so that only the write's own allocations show in the
  // difference.
  const long long before = testsupport::allocations();
  CloudSave::Flush(d);
  EXPECT_EQ(testsupport::allocations() - before, 0);
  EXPECT_TRUE(std::filesystem::exists(fogFile()));
  EXPECT_FALSE(d.saveClientDirty);

  d.playerId = "502";
  // A mask keeps the file it was made for, so the old one is dropped and Load makes another for
  // player 502.
  d.tex = nullptr;
  CloudSave::Load(d);
  d.saveClientDirty = true;
  CloudSave::Flush(d);
  const std::string other = engine::FileUtils::instance().writablePath() + "savedfog_502_1.png";
  EXPECT_TRUE(std::filesystem::exists(other));
  CloudSave::Clear(d);
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_TRUE(std::filesystem::exists(fogFile())) << "the first player's file stays";
}

TEST_F(FogTest, TheFileRoundTripsTheExactPixelsAndIsKeptPerPlayerAndMap) {
  mapRecord(1, 720, 976);
  worldmap::MapScene& s = enter();
  CloudLayer& f = fog(s);
  EXPECT_EQ(f.cloudData.cloudWidth, 128);
  EXPECT_EQ(f.cloudData.cloudHeight, 64);
  EXPECT_EQ(f.cloudData.fileName(), "savedfog_501_1.png");
  frames(40);
  // The avatar at (720, 976) falls on mask pixel (22, 30): 720 / 32 and 976 / 32, rounded down.
  EXPECT_LT(f.cloudData.tex->alphaAt(22, 30), 255) << "cleared around the avatar";
  EXPECT_EQ(f.cloudData.tex->alphaAt(100, 10), 255) << "fog far away";
  // A copy, because the mask goes away with the scene on the next line.
  const engine::render::Image before = f.cloudData.tex->pixels();
  leave();
  ASSERT_TRUE(std::filesystem::exists(fogFile())) << "leaving within 3 s still writes";
  CloudData again = fogOf501(128, 64);
  EXPECT_TRUE(CloudSave::Load(again));
  EXPECT_EQ(again.tex->pixels().pixels, before.pixels);
  CloudData small = again;
  small.tex = nullptr;
  // The file is 128 pixels wide, so columns 128 and 129 have nothing to read from it.
  small.cloudWidth = 130;
  EXPECT_TRUE(CloudSave::Load(small));
  EXPECT_EQ(small.tex->alphaAt(129, 0), 0) << "a smaller file leaves the rest clear";
  // The old mask is dropped along with the change of player, so the result depends only on whether
  // player 502 has a file.
  again.playerId = "502";
  again.tex = nullptr;
  EXPECT_FALSE(CloudSave::Load(again)) << "another player's fog is its own";
}

// With no saved fog, the ground around buildings already held is queued for clearing as the scene
// starts. From (720, 976) the one at (3000, 600) is about 2311 px away and the one at (1400, 1500)
// about 858 px, so the first leads the queue. The merely discovered building is not queued.
TEST_F(FogTest, WithoutAFileHeldBuildingsClearFarthestFirst) {
  occupation(1, 1051001, 1);  // (1400, 1500)
  occupation(2, 1030002, 1);  // (3000, 600)
  occupation(3, 1070001, 0);  // discovered only
  mapRecord(1, 720, 976);
  worldmap::MapScene& s = enter();
  CloudLayer& f = fog(s);
  ASSERT_EQ(f.otherErase.size(), 2u);
  EXPECT_EQ(*f.otherErase[0].centerX, 3000);
  EXPECT_EQ(*f.otherErase[1].centerX, 1400);
  EXPECT_EQ(f.otherErase[0].eraseTarget, 160);
  EXPECT_EQ(f.otherErase[0].eraseLen, 160) << "the smaller of 300 and the radius";
}

TEST_F(FogTest, ALostContextReloadsTheFile) {
  mapRecord(1, 720, 976);
  worldmap::MapScene& s = enter();
  CloudLayer& f = fog(s);
  frames(5);
  // Puts the current mask on disk; the stamp that follows exists in memory only and so can show
  // whether the file was read again.
  CloudSave::Flush(f.cloudData);
  f.cloudData.tex->stamp(worldmap::cloud::brushImage(), 100, 10, 0.2);
  ASSERT_LT(f.cloudData.tex->alphaAt(100, 10), 255);
  f.cloudData.tex->reportLost();
  frames(4);
  // The mask is read through the layer again rather than through a kept pointer, as the reload may
  // have put a new one in place.
  ASSERT_TRUE(f.cloudData.tex);
  EXPECT_FALSE(f.cloudData.tex->lost());
  EXPECT_EQ(f.cloudData.tex->alphaAt(100, 10), 255) << "changes since the last write are gone";
  EXPECT_EQ(f.maskSprite()->getParent(), &f);
}

// A discovery that arrives during play locks input while the camera goes to the building, waits
// for the clearing and comes back. If another camera move takes over, the lock must still be
// released, or input would stay blocked, and the clearing must stay queued.
TEST_F(FogTest, ADiscoveryVisitsTheBuildingAndAReplacedVisitStillUnlocks) {
  mapRecord(1, 720, 976);
  worldmap::MapScene& s = enter();
  frames(40);
  CloudLayer& f = fog(s);
  occupation(1, 1070001, 0);  // (2500, 500), radius 160
  frames(1);
  EXPECT_TRUE(app::BaseUtil::isLockHeld(CloudLayer::kVisitLock));
  // A later move takes the camera before it arrives.
  s.MoveCameraViewPort({800, 900, s.m_curViewPort()->scale}, {}, true);
  // No frame runs between the move and this check, so the replaced visit has to release the lock
  // inside the call itself.
  EXPECT_FALSE(app::BaseUtil::isLockHeld(CloudLayer::kVisitLock));
  ASSERT_EQ(f.otherErase.size(), 1u) << "the clearing is still queued";
  EXPECT_EQ(*f.otherErase[0].centerX, 2500);
  occupation(2, 1090001, 0);  // undiscover not set: visited
  frames(1);
  EXPECT_TRUE(app::BaseUtil::isLockHeld(CloudLayer::kVisitLock));
  frames(45);
  EXPECT_TRUE(app::BaseUtil::isLockHeld(CloudLayer::kVisitLock)) << "held while the clearing and the wait run";
  // Long enough for the rest of the clearing, the wait and the way back; the lock must outlast the
  // first 45 frames but not these.
  frames(150);
  EXPECT_FALSE(app::BaseUtil::isLockHeld(CloudLayer::kVisitLock)) << "released once the camera is back";
  occupation(3, 1099001, 0);  // undiscover: no visit, only noted
  frames(1);
  EXPECT_FALSE(app::BaseUtil::isLockHeld(CloudLayer::kVisitLock));
}

// Sends touches through the real dispatcher. On fog a still tap is refused, one that slips by 6 px
// walks, and one dragged by 30 px does neither.
TEST_F(FogTest, TapsOnFogAreRefused) {
  mapRecord(1, 720, 976);
  worldmap::MapScene& s = enter();
  frames(40);
  CloudLayer& f = fog(s);
  auto& events = engine::Director::instance().eventDispatcher();
  struct Case {
    const char* what;
    float x, y;  // map pixels
    float moved;
    const char* cursor;
    bool walks;
  } cases[] = {
      {"fog: TapErr, no walk", 1500, 700, 0, "TapErr", false},
      {"fog, moved a little: a walk", 1500, 700, 6, "TapNor", true},
      {"fog, dragged: nothing", 1500, 700, 30, nullptr, false},
      {"clear ground: a walk", 740, 960, 0, "TapNor", true},
  };
  for (const Case& c : cases) {
    // Clears the cursor and the walk left by the case before, so that what is checked comes from
    // this tap alone.
    s.HideCursor();
    s.m_groundLayer()->sprPlayer()->MoveTo({}, {});
    s.m_groundLayer()->playerMoving = false;
    // Touch events carry world coordinates, so the map position is converted on every pass,
    // whatever the camera has done meanwhile.
    const engine::Vec2 at = s.m_groundLayer()->convertToWorldSpace({c.x, c.y});
    events.touchesBegan({{0, at}});
    if (c.moved > 0) events.touchesMoved({{0, {at.x + c.moved, at.y}}});
    events.touchesEnded({{0, {at.x + c.moved, at.y}}});
    if (c.cursor) {
      ASSERT_TRUE(s.cursorShown()) << c.what;
      EXPECT_EQ(s.cursorShown()->animation, c.cursor) << c.what;
    } else {
      EXPECT_FALSE(s.cursorShown()) << c.what;
    }
    EXPECT_EQ(s.m_groundLayer()->playerMoving, c.walks) << c.what;
  }
  // Confirms that the first three cases did land on fog: the cell is (46, 21), and its alpha is
  // still above 0.
  EXPECT_GT(f.cloudData.tex->alphaAt(1500 / 32, 700 / 32), 0);
}

TEST_F(FogTest, CompletingTheExplorationRemovesTheFogAndItsFile) {
  mapRecord(1, 720, 976);
  worldmap::MapScene& s = enter();
  frames(40);
  CloudLayer& f = fog(s);
  // Writes the fog out first, so that its removal at the end can be seen on disk.
  CloudSave::Flush(f.cloudData);
  occupation(1, 1051001, 1);
  // With this building held as well as the first, the exploration is complete and the next frame
  // starts the full clearing.
  occupation(2, 1030001, 1);
  frames(1);
  EXPECT_TRUE(f.hasEraseAll);
  frames(900);
  EXPECT_FALSE(f.cloudData.tex) << "no fog any more";
  EXPECT_FALSE(std::filesystem::exists(fogFile()));
  leave();
  worldmap::MapScene& again = enter();
  // A missing file alone would mean fresh fog, so the new scene has to learn from the occupation
  // records that none is due.
  EXPECT_FALSE(fog(again).cloudData.tex) << "a fully explored map has none";
}

}  // namespace
