// The registry: items, groups, and the configuration file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json.hpp"
#include "tests/packages/resource/res_fixture.hpp"

namespace app::testing {
namespace {

using Keys = std::vector<std::string>;

// The file name only serves to label error messages. A text that does not parse fails the test but
// yields an empty document, so the caller can go on.
core::Document json(std::string_view text, std::string file = "t.json") {
  auto doc = core::readJson(text, std::move(file));
  EXPECT_TRUE(doc.ok()) << doc.errorText();
  return doc.ok() ? std::move(doc).value() : core::Document{};
}

class ResConfigTest : public ResTest {
 protected:
  app::ResConfig& config() { return res().ResConfig; }
  // Gives names in the group's own iteration order. A null group and an empty one both give an
  // empty list, so tests that care about the difference check the pointer as well.
  static Keys namesOf(const ResGroup* group) {
    Keys out;
    if (group)
      for (const auto& [name, item] : *group) out.push_back(name);
    return out;
  }
};

TEST_F(ResConfigTest, ThePackageRegistersItsLoadersInOrder) {
  // The fixture has already built one Res, whose registrations would otherwise be logged ahead of
  // those of the fresh one.
  testsupport::clearLog();
  Res fresh;
  const std::vector<std::string> expected = {
      "set analyzer image ImageAnalyzer", "set analyzer spritesheet SpriteSheetAnalyzer",
      "set analyzer skeleton SkeletonAnalyzer", "set analyzer bgmusic SoundAnalyzer",
      "set analyzer soundeffect SoundAnalyzer"};
  EXPECT_EQ(testsupport::infoLines(), expected);
  // Music and sound effects share one analyzer object, not two of the same class.
  EXPECT_EQ(fresh.ResLoader.getAnalyzer("bgmusic"), fresh.ResLoader.getAnalyzer("soundeffect"));
  // No loader is registered for particles, so the lookup gives null.
  EXPECT_EQ(fresh.ResLoader.getAnalyzer("particle"), nullptr);
  // init runs once; the first loader of a kind stays.
  auto image = fresh.ResLoader.getAnalyzer("image");
  fresh.init();
  fresh.ResLoader.setAnalyzer("image", std::make_shared<ImageAnalyzer>());
  EXPECT_EQ(fresh.ResLoader.getAnalyzer("image"), image);
}

TEST_F(ResConfigTest, CreateGroupRefusesATakenNameUnlessOverriddenAndAnEmptyList) {
  config().createCustomItem("x", "image", "x.png");
  config().createCustomItem("y", "image", "y.png");
  ASSERT_TRUE(res().createGroup("g", {"x"}));
  // A refused call leaves the group as it was: "g" still holds x and not y.
  EXPECT_FALSE(res().createGroup("g", {"y"}));
  EXPECT_EQ(namesOf(res().getGroupByName("g")), Keys{"x"});
  EXPECT_TRUE(res().createGroup("g", {"y"}, true));
  EXPECT_EQ(namesOf(res().getGroupByName("g")), Keys{"y"});

  EXPECT_FALSE(res().createGroup("empty", {}));
  EXPECT_EQ(res().getGroupByName("empty"), nullptr);
  // The empty list is refused even with the override flag, so overriding cannot be used to clear
  // or delete a group.
  EXPECT_FALSE(res().createGroup("g", {}, true));
  EXPECT_EQ(namesOf(res().getGroupByName("g")), Keys{"y"});
}

TEST_F(ResConfigTest, CreateGroupMergesGroupsAndItemsAndReportsUnknownKeys) {
  auto x = config().createCustomItem("x", "image", "x.png");
  config().createCustomItem("y", "image", "y.png");
  ASSERT_TRUE(res().createGroup("gx", {"x"}));
  // x arrives twice, through the group gx and by its own name, and ends up in the merged group
  // once.
  ASSERT_TRUE(res().createGroup("both", {"gx", "x", "y"}));
  EXPECT_EQ(namesOf(res().getGroupByName("both")), (Keys{"x", "y"}));
  // Groups share the registered record rather than a copy of it, so pointers are compared.
  EXPECT_EQ(res().getGroupByName("both")->at("x"), x);

  // Unknown keys log one error each but do not fail the call. Unlike an empty key list, a list of
  // unknown keys creates a group, which is then empty.
  EXPECT_TRUE(res().createGroup("nothing", {"nope", "gone"}));
  EXPECT_EQ(testsupport::takeErrors(), (Keys{"add item failed!", "add item failed!"}));
  ASSERT_NE(res().getGroupByName("nothing"), nullptr);
  EXPECT_TRUE(res().getGroupByName("nothing")->empty());

  // A key that names a group and an item takes the group.
  config().createCustomItem("gx", "image", "gx_item.png");
  ASSERT_TRUE(res().createGroup("pick", {"gx"}));
  EXPECT_EQ(namesOf(res().getGroupByName("pick")), Keys{"x"});

  res().removeGroup("gx");
  EXPECT_EQ(res().getGroupByName("gx"), nullptr);
  // Removing a group leaves its items registered. The name gx also still resolves, because an item
  // of that name was created above.
  EXPECT_TRUE(res().hasRes("x"));
  EXPECT_TRUE(res().hasRes("gx"));
  EXPECT_FALSE(res().hasRes("nope"));
}

TEST_F(ResConfigTest, ReplacingAnItemLeavesEarlierGroupsWithTheFormerRecord) {
  auto first = config().createCustomItem("x", "image", "old.png");
  ASSERT_TRUE(res().createGroup("g", {"x"}));
  // Creating an item under a taken name puts a new record in the registry instead of changing the
  // old one. Group g therefore keeps pointing to the record it was built with.
  auto second =
      config().createCustomItem("x", "skeleton", "new/skeleton.json", "new/skeleton.png", "new/skeleton.atlas");
  EXPECT_NE(first, second);
  EXPECT_EQ(config().getResItemInfo("x"), second);
  EXPECT_EQ(config().getResItemInfo("x")->atlas, "new/skeleton.atlas");
  EXPECT_EQ(res().getGroupByName("g")->at("x"), first);
  EXPECT_EQ(res().getGroupByName("g")->at("x")->url, "old.png");
}

TEST_F(ResConfigTest, LoadConfigRegistersItemsAndGroupsKeepingEarlierItems) {
  // The configuration file also lists bg_city in its groups; this earlier record is the one that
  // must end up in them.
  auto mine = config().createCustomItem("bg_city", "image", "mine.png");
  config().createCustomItem("old", "image", "old.png");
  // Unlike items, a group made earlier gives way: city holds old now and bg_city and chain after
  // the load.
  ASSERT_TRUE(res().createGroup("city", {"old"}));
  testsupport::clearLog();
  // The path is relative and is found through the search folders set up by the fixture.
  res().loadConfig("resource/resource.json");

  // An item registered earlier stays; the group of that name is replaced.
  EXPECT_EQ(config().getResItemInfo("bg_city"), mine);
  auto chain = config().getResItemInfo("chain");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->type, "skeleton");
  EXPECT_EQ(chain->url, kSkeletonJson);
  EXPECT_EQ(chain->textures, kSkeletonPng);
  EXPECT_EQ(chain->atlas, kSkeletonAtlas);
  EXPECT_EQ(namesOf(res().getGroupByName("city")), (Keys{"bg_city", "chain"}));
  EXPECT_EQ(res().getGroupByName("city")->at("bg_city"), mine);
  // " chain" keeps its space and so names nothing.
  EXPECT_EQ(namesOf(res().getGroupByName("spaced")), Keys{"bg_city"});

  // There is no parse line for bg_city, because the earlier item was kept. Items are logged before
  // groups, and the unknown " chain" leaves no line under spaced.
  const std::vector<std::string> expected = {"parse resource chain url resource/skeletons/chain/skeleton.json",
                                             "parse resource blip url resource/audio/blip.wav",
                                             "parse group city",
                                             "group city contains item: bg_city",
                                             "group city contains item: chain",
                                             "parse group spaced",
                                             "group spaced contains item: bg_city"};
  EXPECT_EQ(testsupport::infoLines(), expected);
}

TEST_F(ResConfigTest, ParseConfigTakesEachItemOnceAndLeavesGroupNamesOut) {
  config().createCustomItem("a", "image", "a.png");
  ASSERT_TRUE(res().createGroup("ga", {"a"}));
  // The keys are a comma-separated text. Of "a,a,ga,,a" only a remains: repeats collapse, the
  // empty part adds nothing, and ga is not expanded although it names a group, which createGroup
  // would do.
  res().parseConfig(json(R"({"groups": [{"name": "g", "keys": "a,a,ga,,a"}]})"));
  EXPECT_EQ(namesOf(res().getGroupByName("g")), Keys{"a"});
  // Members are optional.
  res().parseConfig(json("{}"));
  // Covers both calls above: neither the group name, the empty part nor the missing members may
  // log an error.
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

// Each bad file is refused as a whole with an error that names it.
TEST_F(ResConfigTest, MalformedConfigurationsAreReportedNamingTheFile) {
  struct Case {
    const char* text;
    // The expected message without the file name, which is put in front when comparing.
    const char* says;
  };
  // Positions in messages count from 1, so resources[1] is the first entry. The number after the
  // colon is the line in the text: the entry without a url follows a line break and is reported at
  // ":2".
  const Case cases[] = {
      {"", ":1: the text is empty; a JSON value was expected"},
      {"{\"resources\": [", ":1: resources[1]: a value was expected, found the end of the text"},
      {"[1, 2]", ":1: expected an object, found a list"},
      {"{\"resources\": {}}", ":1: resources: expected a list, found an empty table"},
      {"{\"resources\": [7]}", ":1: resources[1]: expected an object, found a number"},
      {"{\"resources\": [{\"name\": \"a\", \"type\": \"image\", \"url\": \"a.png\"},\n {\"name\": \"b\", \"type\": "
       "\"image\"}]}",
       ":2: resources[2].url: missing (required)"},
      {"{\"resources\": [{\"name\": 3, \"type\": \"image\", \"url\": \"a.png\"}]}",
       ":1: resources[1].name: expected a text, found a number"},
      {"{\"resources\": [{\"name\": \"a\", \"type\": \"image\", \"url\": \"a.png\", \"textures\": [\"t.png\"]}]}",
       ":1: resources[1].textures: expected a text, found a list"},
      {"{\"groups\": \"g\"}", ":1: groups: expected a list, found a text"},
      {"{\"groups\": [{\"name\": \"g\"}]}", ":1: groups[1].keys: missing (required)"},
      {"{\"groups\": [{\"name\": \"g\", \"keys\": [\"a\"]}]}", ":1: groups[1].keys: expected a text, found a list"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A file of its own for each case, config0.json onwards, so a message that named the wrong
    // file would fail the comparison.
    const std::string file = "bad/config" + std::to_string(n++) + ".json";
    write(file, c.text);
    res().loadConfig(file);
    const std::vector<std::string> errors = testsupport::takeErrors();
    // Exactly one error per file, so reading stops at the first problem found.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0], file + c.says);
  }
  // Nothing of a refused file is registered, not even its good first item.
  EXPECT_FALSE(res().hasRes("a"));
  EXPECT_TRUE(config().groups().empty());

  // A file that cannot be found has no text to point into, so the message carries no line number.
  res().loadConfig("bad/none_such.json");
  EXPECT_EQ(testsupport::takeErrors(), Keys{"bad/none_such.json: resource config not found"});

  // Without a file, the label given to the document takes the place of the name. An empty list is
  // described as "an empty table", whereas [1, 2] above is called a list.
  res().parseConfig(json("[]", "resource config"));
  EXPECT_EQ(testsupport::takeErrors(), Keys{"resource config:1: expected an object, found an empty table"});
}

}  // namespace
}  // namespace app::testing
