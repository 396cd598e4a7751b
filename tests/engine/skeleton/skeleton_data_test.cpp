#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "tests/engine/skeleton/skeleton_test_util.hpp"

namespace engine::skeleton {
namespace {

using testing::chainData;
using testing::fixture;
using testing::readText;

const char* kAtlas = R"(
page.png
size: 32,16
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
turned
  rotate: true
  xy: 8, 0
  size: 16, 4
  orig: 20, 6
  offset: 2, 1
  index: -1
)";

TEST(Atlas, ReadsPagesAndRegions) {
  Atlas atlas;
  std::string error;
  ASSERT_TRUE(parseAtlas(kAtlas, "a.atlas", atlas, error)) << error;
  ASSERT_EQ(atlas.pages.size(), 1u);
  EXPECT_EQ(atlas.pages[0].name, "page.png");
  EXPECT_EQ(atlas.pages[0].width, 32);
  EXPECT_EQ(atlas.pages[0].height, 16);
  const AtlasRegion* turned = atlas.findRegion("turned");
  ASSERT_NE(turned, nullptr);
  EXPECT_TRUE(turned->rotated);
  EXPECT_EQ(turned->x, 8);
  EXPECT_EQ(turned->width, 16);
  EXPECT_EQ(turned->height, 4);
  EXPECT_EQ(turned->originalWidth, 20);
  EXPECT_EQ(turned->offsetX, 2);
  EXPECT_EQ(atlas.findRegion("none"), nullptr);
}

TEST(Atlas, BadTextGivesAnErrorNamingTheFileAndLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  const std::string head = "\npage.png\nsize: 32,16\n";
  const std::vector<Case> cases = {
      {"cut inside a region", head + "box\n  rotate: false\n  xy: 0,", "b.atlas: line 6: bad \"xy\" of region \"box\""},
      {"cut after the name", head + "box\n", "b.atlas: line 4: region \"box\" has no position or size"},
      {"page without regions", head, "b.atlas: line 3: page \"page.png\" has no regions"},
      {"empty", "", "b.atlas: line 1: no pages"},
      {"outside the page", head + "box\n  xy: 30, 0\n  size: 8, 8\n", "region \"box\" lies outside its page"},
      {"bad size", "\npage.png\nsize: a,b\n", "b.atlas: line 3: bad page size \"a,b\""},
      {"bad rotate", head + "box\n  rotate: maybe\n", "bad \"rotate\" of region \"box\""},
  };
  for (const Case& c : cases) {
    Atlas atlas;
    std::string error;
    EXPECT_FALSE(parseAtlas(c.text, "b.atlas", atlas, error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(atlas.pages.empty()) << c.what;
  }
}

TEST(SkeletonData, ReadsTheChainFixture) {
  auto data = chainData();
  ASSERT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[1].parent, 0);
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_FLOAT_EQ(data->bones[0].rotation, 90);
  ASSERT_EQ(data->slots.size(), 2u);
  EXPECT_NEAR(data->slots[1].colour.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(data->slots[1].colour.g, 0);
  const Animation* swing = data->findAnimation("swing");
  ASSERT_NE(swing, nullptr);
  EXPECT_FLOAT_EQ(swing->duration, 1);
  ASSERT_EQ(swing->events.size(), 2u);
  EXPECT_EQ(swing->events[0].stringValue, "ding");  // from the event's defaults
  EXPECT_EQ(swing->events[1].intValue, 7);
  EXPECT_FLOAT_EQ(swing->events[1].floatValue, 2.5f);
  EXPECT_GE(data->findAttachment(0, "box"), 0);
}

TEST(SkeletonData, ScaleMultipliesLengthsAndPositions) {
  std::string error;
  auto data = parseSkeleton(readText(fixture("chain/skeleton.json")), "chain.json",
                            readText(fixture("chain/skeleton.atlas")), "chain.atlas", 2, error);
  ASSERT_TRUE(data) << error;
  EXPECT_FLOAT_EQ(data->bones[1].x, 40);
  EXPECT_FLOAT_EQ(data->bones[1].length, 20);
  EXPECT_FLOAT_EQ(data->attachments[0].width, 16);
  for (const BoneTimeline& tl : data->findAnimation("swing")->bones)
    if (tl.type == BoneTimeline::Translate) {
      EXPECT_FLOAT_EQ(tl.keys[1].b, 40);
    }
  EXPECT_FLOAT_EQ(data->bones[0].rotation, 90);
}

TEST(SkeletonData, RegionCornersAndTextureCoordinates) {
  const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"box"},
      {"name":"t","bone":"root","attachment":"turned"}],
      "skins":{"default":{"s":{"box":{"x":10,"width":8,"height":8}},"t":{"turned":{"width":20,"height":6}}}}})";
  std::string error;
  auto data = parseSkeleton(json, "r.json", kAtlas, "a.atlas", 1, error);
  ASSERT_TRUE(data) << error;
  const RegionAttachment& box = data->attachments[static_cast<std::size_t>(data->findAttachment(0, "box"))];
  const float corners[8] = {6, -4, 14, -4, 6, 4, 14, 4};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(box.offsets[i], corners[i], 1e-5) << i;
  // Bottom-left of the picture is at v = 8/16 (rows counted from the top).
  const float uvs[8] = {0, 0.5f, 0.25f, 0.5f, 0, 0, 0.25f, 0};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(box.uvs[i], uvs[i], 1e-6) << i;
  // The trimmed, turned region: 16 x 4 of a 20 x 6 picture, offset (2, 1);
  // packed as 4 x 16 at (8, 0), its picture's bottom-left at the top-left.
  const RegionAttachment& t = data->attachments[static_cast<std::size_t>(data->findAttachment(1, "turned"))];
  const float tc[8] = {-8, -2, 8, -2, -8, 2, 8, 2};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(t.offsets[i], tc[i], 1e-5) << i;
  const float tuv[8] = {0.25f, 0, 0.25f, 1, 0.375f, 0, 0.375f, 1};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(t.uvs[i], tuv[i], 1e-6) << i;
}

TEST(SkeletonData, BezierCurveEasesAndSteppedHolds) {
  Curve c;
  c.setBezier(0.25f, 0, 0.75f, 1);
  EXPECT_NEAR(c.apply(0), 0, 1e-3);
  EXPECT_NEAR(c.apply(0.5f), 0.5f, 1e-3);
  EXPECT_LT(c.apply(0.2f), 0.2f);  // slow in
  EXPECT_GT(c.apply(0.8f), 0.8f);  // slow out
  EXPECT_NEAR(c.apply(1), 1, 1e-5);
  Curve stepped;
  stepped.kind = Curve::Stepped;
  EXPECT_EQ(stepped.apply(0.9f), 0);
}

TEST(SkeletonData, DrawOrderOffsetsMoveSlots) {
  const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"a","bone":"root"},{"name":"b","bone":"root"},
      {"name":"c","bone":"root"}],"animations":{"swap":{"drawOrder":[{"time":0,"offsets":[{"slot":"a","offset":2}]},
      {"time":1}]}}})";
  std::string error;
  auto data = parseSkeleton(json, "d.json", kAtlas, "a.atlas", 1, error);
  ASSERT_TRUE(data) << error;
  const Animation* swap = data->findAnimation("swap");
  ASSERT_EQ(swap->drawOrder.size(), 2u);
  EXPECT_EQ(swap->drawOrder[0].order, (std::vector<int>{1, 2, 0}));
  EXPECT_TRUE(swap->drawOrder[1].order.empty());
}

TEST(SkeletonData, BadJsonGivesAnErrorNamingTheFile) {
  struct Case {
    const char* what;
    std::string json;
    std::string expected;
  };
  const std::string slots = R"("slots":[{"name":"s","bone":"root","attachment":"box"}],
      "skins":{"default":{"s":{"box":{"width":8,"height":8}}}})";
  const std::vector<Case> cases = {
      {"missing bones", R"({"slots":[]})", "x.json: no bones"},
      {"empty bones", R"({"bones":[]})", "x.json: no bones"},
      {"not JSON", "{\"bones\": [", "x.json: bad JSON"},
      {"not an object", "[1, 2]", "x.json: not a JSON object"},
      {"unknown parent", R"({"bones":[{"name":"root"},{"name":"a","parent":"nope"}]})",
       "x.json: bone \"a\": parent \"nope\" is not an earlier bone"},
      {"second root", R"({"bones":[{"name":"root"},{"name":"a"}]})", "bone \"a\" has no parent"},
      {"bone twice", R"({"bones":[{"name":"root"},{"name":"root","parent":"root"}]})", "bone \"root\" is defined twice"},
      {"number as text", R"({"bones":[{"name":"root","x":"ten"}]})", "bone \"root\": \"x\" is not a number"},
      {"slot on no bone", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"leg"}]})",
       "slot \"s\": no bone \"leg\""},
      {"region not in atlas",
       R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"gone":{}}}}})",
       "attachment \"gone\": region \"gone\" is not in the atlas"},
      {"setup attachment unknown", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"q"}]})",
       "slot \"s\": no attachment \"q\""},
      {"keys out of order",
       R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":1},{"time":0.5}]}}}}})",
       "animation \"a\", bone \"root\", rotate: keys out of time order"},
      {"unknown timeline", R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"spin":[]}}}}})",
       "bone \"root\", spin: unknown timeline"},
      {"animated unknown bone", R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"leg":{}}}}})",
       "animation \"a\": no bone \"leg\""},
      {"unknown event", R"({"bones":[{"name":"root"}],"animations":{"a":{"events":[{"time":0,"name":"boom"}]}}})",
       "no event \"boom\""},
      {"bad colour", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","color":"red"}]})",
       "bad colour \"red\""},
      {"bad curve",
       R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":0,"curve":[1,2]}]}}}}})",
       "a curve needs four numbers"},
      {"attachment key unknown", R"({"bones":[{"name":"root"}],)" + slots +
                                     R"(,"animations":{"a":{"slots":{"s":{"attachment":[{"time":0,"name":"zz"}]}}}}})",
       "no attachment \"zz\""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto data = parseSkeleton(c.json, "x.json", kAtlas, "a.atlas", 1, error);
    EXPECT_FALSE(data) << c.what;
    EXPECT_EQ(error.rfind("x.json: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST(SkeletonData, OtherAttachmentKindsAreSkippedNotRefused) {
  const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"m"}],
      "skins":{"default":{"s":{"m":{"type":"mesh","uvs":[],"vertices":[]}}}}})";
  std::string error;
  auto data = parseSkeleton(json, "m.json", kAtlas, "a.atlas", 1, error);
  ASSERT_TRUE(data) << error;
  Skeleton skeleton(data);
  EXPECT_EQ(skeleton.slots()[0].attachment, -1);
}

TEST(SkeletonData, NewerSkinListAndCurveShapesAreRead) {
  const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"box"}],
      "skins":[{"name":"default","attachments":{"s":{"box":{"width":8,"height":8}}}}],
      "animations":{"a":{"bones":{"root":{"rotate":[{"value":10,"curve":0.25,"c3":0.75},{"time":1,"value":20}]}}}}})";
  std::string error;
  auto data = parseSkeleton(json, "n.json", kAtlas, "a.atlas", 1, error);
  ASSERT_TRUE(data) << error;
  const auto& keys = data->findAnimation("a")->bones[0].keys;
  EXPECT_FLOAT_EQ(keys[0].a, 10);
  EXPECT_EQ(keys[0].curve.kind, Curve::Bezier);
  EXPECT_GE(data->findAttachment(0, "box"), 0);
}

TEST(SkeletonData, ShippedPlaceholderMatchesTheBuiltInOne) {
  const std::string dir = std::string(GAME_SOURCE_DIR) + "/res/skeleton/placeholder/";
  EXPECT_EQ(readText(dir + "skeleton.json"), placeholderSkeletonJson());
  EXPECT_EQ(readText(dir + "skeleton.atlas"), placeholderSkeletonAtlas());
}

TEST(SkeletonData, ShippedSkeletonsParse) {
  for (const char* name : {"placeholder", "walker"}) {
    const std::string dir = std::string(GAME_SOURCE_DIR) + "/res/skeleton/" + name + "/";
    std::string error;
    auto data = parseSkeleton(readText(dir + "skeleton.json"), name, readText(dir + "skeleton.atlas"), name, 1, error);
    ASSERT_TRUE(data) << error;
    EXPECT_FALSE(data->animations.empty()) << name;
  }
}

}  // namespace
}  // namespace engine::skeleton
