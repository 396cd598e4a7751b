// The war tests' fixture itself: a test with the game's art draws the
// shipped pictures even after a test without it made placeholders of them
// in the same process.

#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/texture_cache.hpp"

namespace campaignmaptest {
namespace {

class ArtAfterATestWithout : public CampaignMapFixture {
 protected:
  bool withArt() const override { return art; }
  bool art = false;
};

TEST_F(ArtAfterATestWithout, DrawsTheShippedPicture) {
  // The war-city popup's bar fill.
  const std::string fill = "ui/campaign_battle/nation/barfill.png";
  auto& textures = engine::assets::TextureCache::instance();
  ASSERT_TRUE(textures.addImage(fill).placeholder) << "without the art only a placeholder can be had";
  // The next test, with the art.
  TearDown();
  art = true;
  SetUp();
  const engine::assets::LoadedTexture shipped = textures.addImage(fill);
  ASSERT_TRUE(shipped.texture);
  EXPECT_FALSE(shipped.placeholder);
  testsupport::clearLog();
}

}  // namespace
}  // namespace campaignmaptest
