// The capture effect over a building just taken: the shipped banner plays
// its animation once, starts the sparks at its "play" event and goes.

#include <gtest/gtest.h>

#include "engine/skeleton/skeleton_node.hpp"
#include "tests/app/views/worldmap/scene/building_fixture.hpp"

namespace {

class OccupyEffect : public worldmaptest::BuildingFixture {};

TEST_F(OccupyEffect, TheBannerPlaysOnceAndGoes) {
  // The effect is tested with the shipped skeleton and particle files, since the bones looked up
  // below have to exist in the real data.
  for (const char* part : {"skeleton.json", "skeleton.atlas", "skeleton.png"})
    file(std::string("skeleton/ui/capture/") + part,
         worldmaptest::shippedText(std::string("skeleton/ui/capture/") + part));
  for (const char* f : {"particles/capture.plist", "particles/sparkle.png"}) file(f, worldmaptest::shippedText(f));
  building(1051001, "bootcamp");
  describe(R"({"1051001": {"x": 400, "y": 300, "hintposL": "-48,0", "hintposR": "48,0", "hintposT": "0,96",
                            "hintposB": "0,0"}})");
  worldmap::Building& b = drawn(1051001);
  // Counts the building's direct children that are skeleton nodes and checks on the way that each
  // has both anchor bones. Children of other types are passed over.
  const auto effects = [&] {
    int n = 0;
    for (const auto& c : b.getChildren())
      if (auto* s = dynamic_cast<engine::skeleton::SkeletonNode*>(c.get())) {
        ++n;
        EXPECT_TRUE(s->boneWorldPosition("anchorl") && s->boneWorldPosition("anchorr"));
      }
    return n;
  };
  b.PlayOccupyEffect();
  // Asserted before time runs, so that the zero below means the banner was removed and not that it
  // never appeared.
  ASSERT_EQ(effects(), 1) << "the banner is there";
  frames(2.0f);
  EXPECT_EQ(effects(), 0) << "gone once played";
}

}  // namespace
