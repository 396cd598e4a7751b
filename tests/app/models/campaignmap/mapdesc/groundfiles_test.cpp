// The war map's decoration and road files: good files decode, references
// lead to their obstacle through chains, and bad files are refused naming
// the file and what is wrong.

#include "app/models/campaignmap/mapdesc/groundfiles.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/table.hpp"

namespace campaignmap {
namespace {

// Area 2_0 refers to 1_0, which refers to 0_0, where the only real obstacle lies; following the
// chain takes two steps.
const std::string kDeco = R"({"obsArea": {"0_0": [{"gid": 1, "x": 1, "y": 2, "width": 3, "height": 4}],
 "1_0": [{"refAreaTag": "0_0", "refAreaIdx": 1}], "2_0": [{"refAreaTag": "1_0", "refAreaIdx": 1}]},
 "obsTmpl": {"1": {"image": [{"image": "11.png", "x": 0, "y": 0}]}}})";
// An area lists its roads as texts, which are the keys under "road"; each road is a list of [x, y]
// pairs.
const std::string kRoad = R"({"area": {"0_0": ["7"]}, "road": {"7": [[1, 2], [3, 4]]}})";

TEST(WarMapGroundFiles, GoodFilesDecodeAndReferencesLeadToTheirObstacle) {
  EXPECT_EQ(decorationFile(1), "campaignmap/map1.json");
  EXPECT_EQ(roadFile(1), "campaignmap/map1_road.json");
  auto d = decodeDecorations(kDeco, "campaignmap/map1.json");
  ASSERT_TRUE(d) << d.errorText();
  const core::Value areas = d->asTable().get("obsArea");
  const core::Value first = resolveObstacle(areas, "0_0", 1);
  ASSERT_TRUE(first.isTable());
  EXPECT_EQ(first.asTable().get("x").numberOr(0), 1);
  // Addresses are compared, not contents: the reference must lead to the very same table, so a
  // copy with equal members would fail.
  EXPECT_EQ(&resolveObstacle(areas, "2_0", 1).asTable(), &first.asTable()) << "shared, through a chain";
  // Area 0_0 holds one obstacle, so position 2 is past its end and gives nil.
  EXPECT_TRUE(resolveObstacle(areas, "0_0", 2).isNil());
  EXPECT_TRUE(resolveObstacle(areas, "0_0", 0).isNil()) << "positions count from 1";
  EXPECT_TRUE(decodeRoads(kRoad, "campaignmap/map1_road.json")) << "a road";
}

// One of the references points at itself. It must be refused like one to a missing area, so
// following a chain has to end even when the chain is a loop.
TEST(WarMapGroundFiles, BadFilesAreRefusedByName) {
  struct Case {
    bool roads;
    std::string text, says;
  } cases[] = {
      {false, "", "campaignmap/map1.json"},
      {false, R"({"obsArea": {}})", "obsTmpl"},
      {false, R"({"obsArea": {"zero": []}, "obsTmpl": {}})", "zero"},
      {false, R"({"obsArea": {"0_0": [{"gid": 1, "x": 1, "y": 2, "width": 3}]}, "obsTmpl": {}})", "height"},
      {false, R"({"obsArea": {"0_0": [{"refAreaTag": "9_9", "refAreaIdx": 1}]}, "obsTmpl": {}})", "no obstacle"},
      {false, R"({"obsArea": {"0_0": [{"refAreaTag": "0_0", "refAreaIdx": 1}]}, "obsTmpl": {}})", "no obstacle"},
      {false, R"({"obsArea": {}, "obsTmpl": {"1": {"image": [{"x": 0, "y": 0}]}}})", "image"},
      {true, "[]", "campaignmap/map1_road.json"},
      {true, R"({"area": {"0_0": [7]}, "road": {}})", "text"},
      {true, R"({"area": {}, "road": {"7": [[1, 2, 3]]}})", "pair"},
      {true, R"({"area": {}, "road": {"7": [["a", 2]]}})", "number"},
  };
  for (const Case& c : cases) {
    const std::string file = c.roads ? "campaignmap/map1_road.json" : "campaignmap/map1.json";
    auto d = c.roads ? decodeRoads(c.text, file) : decodeDecorations(c.text, file);
    // Stops the test here when a bad file is accepted, because the error text is read next.
    ASSERT_FALSE(d) << c.text;
    // A match at position 0 means that the message begins with the file's name; the next check
    // looks for the detail anywhere in it.
    EXPECT_EQ(d.errorText().rfind(file, 0), 0u) << d.errorText();
    EXPECT_NE(d.errorText().find(c.says), std::string::npos) << d.errorText();
  }
}

}  // namespace
}  // namespace campaignmap
