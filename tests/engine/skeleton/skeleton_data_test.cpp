/*
 * Checks the two parsers behind skeleton loading: parseAtlas turns atlas text into pages and
 * regions, and parseSkeleton joins JSON and atlas text into shared SkeletonData. Most tests pass
 * short inline JSON with the common kAtlas text, so line numbers and geometry can be worked out by
 * hand. Failures are checked by their text, which gives the file, the line and, for JSON, the path
 * of the key. The last tests read the skeletons shipped with the game.
 */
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
  auto read = parseAtlas(kAtlas, "a.atlas");
  ASSERT_TRUE(read) << read.errorText();
  const Atlas& atlas = *read;
  ASSERT_EQ(atlas.pages.size(), 1u);
  EXPECT_EQ(atlas.pages[0].name, "page.png");
  EXPECT_EQ(atlas.pages[0].width, 32);
  EXPECT_EQ(atlas.pages[0].height, 16);
  const AtlasRegion* turned = atlas.findRegion("turned");
  ASSERT_NE(turned, nullptr);
  EXPECT_TRUE(turned->rotated);
  EXPECT_EQ(turned->x, 8);
  // Width and height stay as written, for the unturned picture. On the page the region takes 4 x
  // 16, not 16 x 4.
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
  // A cut-off region is blamed on the bad line if there is one, otherwise on the line of its name.
  // For the region outside the page, x 30 plus width 8 gives 38, past the page width of 32.
  const std::vector<Case> cases = {
      {"cut inside a region", head + "box\n  rotate: false\n  xy: 0,", "b.atlas:6: bad \"xy\" of region \"box\""},
      {"cut after the name", head + "box\n", "b.atlas:4: region \"box\" has no position or size"},
      {"page without regions", head, "b.atlas:3: page \"page.png\" has no regions"},
      {"empty", "", "b.atlas:1: no pages"},
      {"outside the page", head + "box\n  xy: 30, 0\n  size: 8, 8\n", "region \"box\" lies outside its page"},
      {"bad size", "\npage.png\nsize: a,b\n", "b.atlas:3: bad page size \"a,b\""},
      {"bad rotate", head + "box\n  rotate: maybe\n", "bad \"rotate\" of region \"box\""},
  };
  for (const Case& c : cases) {
    auto read = parseAtlas(c.text, "b.atlas");
    ASSERT_FALSE(read) << c.what;
    EXPECT_NE(read.errorText().find(c.expected), std::string::npos) << c.what << ": " << read.errorText();
  }
}

TEST(SkeletonData, ReadsTheChainFixture) {
  auto data = chainData();
  ASSERT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[1].parent, 0);
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_FLOAT_EQ(data->bones[0].rotation, 90);
  ASSERT_EQ(data->slots.size(), 2u);
  // The alpha byte 128 is read as a fraction of 255, about 0.502, not as a half.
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
  // The last argument is the scale, here 2. The arm's x goes from 20 to 40, its length from 10 to
  // 20 and the box width from 8 to 16, while angles must stay as they are.
  auto parsed = parseSkeleton(readText(fixture("chain/skeleton.json")), "chain.json",
                              readText(fixture("chain/skeleton.atlas")), "chain.atlas", 2);
  ASSERT_TRUE(parsed) << parsed.errorText();
  auto data = *parsed;
  EXPECT_FLOAT_EQ(data->bones[1].x, 40);
  EXPECT_FLOAT_EQ(data->bones[1].length, 20);
  EXPECT_FLOAT_EQ(data->attachments[0].width, 16);
  // Animated moves have to scale along with the bones, or a scaled skeleton would move too little:
  // the root's move by (10, 20) must give 40 in b, the y part.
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
  auto parsed = parseSkeleton(json, "r.json", kAtlas, "a.atlas", 1);
  ASSERT_TRUE(parsed) << parsed.errorText();
  auto data = *parsed;
  const RegionAttachment& box = data->attachments[static_cast<std::size_t>(data->findAttachment(0, "box"))];
  // Corners run bottom-left, bottom-right, top-left, top-right as x, y pairs. The box is centred
  // on x 10 with half its 8 x 8 size on each side, which gives x 6 to 14 and y -4 to 4.
  const float corners[8] = {6, -4, 14, -4, 6, 4, 14, 4};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(box.offsets[i], corners[i], 1e-5) << i;
  // Bottom-left of the picture is at v = 8/16 (rows counted from the top).
  const float uvs[8] = {0, 0.5f, 0.25f, 0.5f, 0, 0, 0.25f, 0};
  // The right edge is at u = 8/32 = 0.25. The pairs follow the same corner order as the offsets,
  // so a corner and its texture point share an index.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(box.uvs[i], uvs[i], 1e-6) << i;
  // The trimmed, turned region: 16 x 4 of a 20 x 6 picture, offset (2, 1);
  // packed as 4 x 16 at (8, 0), its picture's bottom-left at the top-left.
  const RegionAttachment& t = data->attachments[static_cast<std::size_t>(data->findAttachment(1, "turned"))];
  // The full 20 x 6 picture is centred on the bone, so its bottom-left is (-10, -3). The trim
  // offset (2, 1) moves the kept part to (-8, -2), and its 16 x 4 size ends it at (8, 2).
  const float tc[8] = {-8, -2, 8, -2, -8, 2, 8, 2};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(t.offsets[i], tc[i], 1e-5) << i;
  // On the page the region spans u 8/32 to 12/32 and v 0 to 16/16. Going along the picture's
  // bottom edge goes down the page, so from the first corner to the second v changes and u does
  // not.
  const float tuv[8] = {0.25f, 0, 0.25f, 1, 0.375f, 0, 0.375f, 1};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(t.uvs[i], tuv[i], 1e-6) << i;
}

TEST(SkeletonData, BezierCurveEasesAndSteppedHolds) {
  Curve c;
  // The control points (0.25, 0) and (0.75, 1) mirror each other about the middle, so the halfway
  // time gives half the value.
  c.setBezier(0.25f, 0, 0.75f, 1);
  EXPECT_NEAR(c.apply(0), 0, 1e-3);
  EXPECT_NEAR(c.apply(0.5f), 0.5f, 1e-3);
  EXPECT_LT(c.apply(0.2f), 0.2f);  // slow in
  EXPECT_GT(c.apply(0.8f), 0.8f);  // slow out
  EXPECT_NEAR(c.apply(1), 1, 1e-5);
  Curve stepped;
  stepped.kind = Curve::Stepped;
  // A stepped curve stays at 0 even at 0.9 of the way, so the earlier key's value holds until the
  // next key.
  EXPECT_EQ(stepped.apply(0.9f), 0);
}

TEST(SkeletonData, DrawOrderOffsetsMoveSlots) {
  const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"a","bone":"root"},{"name":"b","bone":"root"},
      {"name":"c","bone":"root"}],"animations":{"swap":{"drawOrder":[{"time":0,"offsets":[{"slot":"a","offset":2}]},
      {"time":1}]}}})";
  auto parsed = parseSkeleton(json, "d.json", kAtlas, "a.atlas", 1);
  ASSERT_TRUE(parsed) << parsed.errorText();
  auto data = *parsed;
  const Animation* swap = data->findAnimation("swap");
  ASSERT_EQ(swap->drawOrder.size(), 2u);
  // Each entry is the index of the slot drawn at that place. Slot a moves two places later, which
  // turns a, b, c into b, c, a, or 1, 2, 0.
  EXPECT_EQ(swap->drawOrder[0].order, (std::vector<int>{1, 2, 0}));
  // A key without offsets is kept as an empty list rather than written out as 0, 1, 2, so code
  // reading the order has to accept an empty one.
  EXPECT_TRUE(swap->drawOrder[1].order.empty());
}

TEST(SkeletonData, BadJsonGivesAnErrorNamingFileLineAndKey) {
  struct Case {
    const char* what;
    std::string json;
    std::string expected;  // the error's text after "x.json:"
  };
  const std::string slots = R"("slots":[{"name":"s","bone":"root","attachment":"box"}],
      "skins":{"default":{"s":{"box":{"width":8,"height":8}}}})";
  const std::vector<Case> cases = {
      {"missing bones", R"({"slots":[]})", "1: bones: no bones"},
      {"empty bones", R"({"bones":[]})", "1: bones: no bones"},
      {"not JSON", "{\"bones\": [", "1: bones[1]: a value was expected, found the end of the text"},
      {"not an object", "[1, 2]", "1: a skeleton must be a JSON object, found a list"},
      {"unknown parent", "{\"bones\":[{\"name\":\"root\"},\n{\"name\":\"a\",\"parent\":\"nope\"}]}",
       "2: bones[2].parent: parent \"nope\" is not an earlier bone"},
      {"second root", R"({"bones":[{"name":"root"},{"name":"a"}]})", "1: bones[2]: bone \"a\" has no parent"},
      {"bone twice", R"({"bones":[{"name":"root"},{"name":"root","parent":"root"}]})",
       "1: bones[2].name: bone \"root\" is defined twice"},
      {"number as text", R"({"bones":[{"name":"root","x":"ten"}]})", "1: bones[1].x: must be a number, found a text"},
      {"slot on no bone", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"leg"}]})",
       "1: slots[1].bone: slot \"s\": no bone \"leg\""},
      {"region not in atlas",
       R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"gone":{}}}}})",
       "1: skins.default.s.gone: attachment \"gone\": region \"gone\" is not in the atlas"},
      {"setup attachment unknown",
       R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"q"}]})",
       "1: slots[1].attachment: slot \"s\": no attachment \"q\""},
      {"keys out of order",
       "{\"bones\":[{\"name\":\"root\"}],\"animations\":{\"a\":{\"bones\":{\"root\":{\"rotate\":[{\"time\":1},\n\n"
       "{\"time\":0.5}]}}}}}",
       "3: animations.a.bones.root.rotate[2].time: keys out of time order"},
      {"unknown timeline", R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"spin":[]}}}}})",
       "1: animations.a.bones.root.spin: unknown timeline \"spin\""},
      {"animated unknown bone", R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"leg":{}}}}})",
       "1: animations.a.bones.leg: animation \"a\": no bone \"leg\""},
      {"unknown event", R"({"bones":[{"name":"root"}],"animations":{"a":{"events":[{"time":0,"name":"boom"}]}}})",
       "1: animations.a.events[1].name: no event \"boom\""},
      {"bad colour", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","color":"red"}]})",
       "1: slots[1].color: bad colour \"red\""},
      {"bad curve",
       R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":0,"curve":[1,2]}]}}}}})",
       "1: animations.a.bones.root.rotate[1].curve: a curve needs four numbers"},
      {"attachment key unknown",
       R"({"bones":[{"name":"root"}],)" + slots +
           R"(,"animations":{"a":{"slots":{"s":{"attachment":[{"time":0,"name":"zz"}]}}}}})",
       "2: animations.a.slots.s.attachment[1].name: no attachment \"zz\" in slot \"s\""},
  };
  for (const Case& c : cases) {
    auto parsed = parseSkeleton(c.json, "x.json", kAtlas, "a.atlas", 1);
    ASSERT_FALSE(parsed) << c.what;
    // The JSON is named even when the trouble is a region that the atlas lacks, because the JSON
    // is what asks for it.
    EXPECT_EQ(parsed.error().file, "x.json") << c.what;
    // Only the start of the message is fixed: file, line, path and the given words must match
    // exactly, and more text may follow.
    EXPECT_EQ(parsed.errorText().rfind("x.json:" + c.expected, 0), 0u) << c.what << ": " << parsed.errorText();
  }
}

TEST(SkeletonData, AMapOfSkinsGoesByNameAfterTheDefault) {
  // Two skins give the slot an attachment of one name: the one looked in
  // first (default, then by name, whatever the file order) is shown.
  const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"box"}],
      "skins":{"zeta":{"s":{"box":{"x":3}}},"alpha":{"s":{"box":{"x":2}}},"default":{"s":{"other":{"path":"box"}}}}})";
  // The default skin holds only an attachment called other, which takes its picture from the
  // region box through its path. The search for box therefore goes on to alpha, with x 2, and must
  // stop before zeta, with x 3, though zeta comes first in the text.
  auto parsed = parseSkeleton(json, "k.json", kAtlas, "a.atlas", 1);
  ASSERT_TRUE(parsed) << parsed.errorText();
  // The first star opens the parse result, the second the shared pointer in it.
  const SkeletonData& data = **parsed;
  ASSERT_EQ(data.skins.size(), 3u);
  EXPECT_EQ(data.skins[0].name, "default");
  EXPECT_EQ(data.skins[1].name, "alpha");
  EXPECT_EQ(data.skins[2].name, "zeta");
  const int shown = data.slots[0].setupAttachment;
  ASSERT_GE(shown, 0);
  EXPECT_FLOAT_EQ(data.attachments[static_cast<std::size_t>(shown)].x, 2);
}

TEST(SkeletonData, OtherAttachmentKindsAreSkippedNotRefused) {
  const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"m"}],
      "skins":{"default":{"s":{"m":{"type":"mesh","uvs":[],"vertices":[]}}}}})";
  auto parsed = parseSkeleton(json, "m.json", kAtlas, "a.atlas", 1);
  ASSERT_TRUE(parsed) << parsed.errorText();
  auto data = *parsed;
  Skeleton skeleton(data);
  // The slot names m as its setup attachment, and m exists but is a mesh. The slot is then left
  // showing nothing, -1, whereas a name found in no skin is a parse error.
  EXPECT_EQ(skeleton.slots()[0].attachment, -1);
}

TEST(SkeletonData, NewerSkinListAndCurveShapesAreRead) {
  // Here the skins are a list with their slots under attachments, the key uses value, and the
  // curve is a bare number with c3 beside it. The parts c2 and c4 are left out, and the key must
  // still read as a Bezier curve.
  const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"box"}],
      "skins":[{"name":"default","attachments":{"s":{"box":{"width":8,"height":8}}}}],
      "animations":{"a":{"bones":{"root":{"rotate":[{"value":10,"curve":0.25,"c3":0.75},{"time":1,"value":20}]}}}}})";
  auto parsed = parseSkeleton(json, "n.json", kAtlas, "a.atlas", 1);
  ASSERT_TRUE(parsed) << parsed.errorText();
  auto data = *parsed;
  const auto& keys = data->findAnimation("a")->bones[0].keys;
  EXPECT_FLOAT_EQ(keys[0].a, 10);
  EXPECT_EQ(keys[0].curve.kind, Curve::Bezier);
  EXPECT_GE(data->findAttachment(0, "box"), 0);
}

TEST(SkeletonData, ShippedPlaceholderMatchesTheBuiltInOne) {
  const std::string dir = std::string(GAME_SOURCE_DIR) + "/res/skeleton/placeholder/";
  // readText opens files in binary mode, so this compares every byte, line ends included. The
  // built-in text and the shipped file have to be changed together.
  EXPECT_EQ(readText(dir + "skeleton.json"), placeholderSkeletonJson());
  EXPECT_EQ(readText(dir + "skeleton.atlas"), placeholderSkeletonAtlas());
}

TEST(SkeletonData, ShippedSkeletonsParse) {
  // The names are listed by hand, so another shipped skeleton is checked only once it is added
  // here.
  for (const char* name : {"placeholder", "walker"}) {
    const std::string dir = std::string(GAME_SOURCE_DIR) + "/res/skeleton/" + name + "/";
    auto parsed = parseSkeleton(readText(dir + "skeleton.json"), name, readText(dir + "skeleton.atlas"), name, 1);
    ASSERT_TRUE(parsed) << parsed.errorText();
    EXPECT_FALSE((*parsed)->animations.empty()) << name;
  }
}

}  // namespace
}  // namespace engine::skeleton
