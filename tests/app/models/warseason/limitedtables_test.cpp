// The limited-hero event's tables as the game ships them: the event rows,
// every tier file's ids, reward numbers and ranks, and a template for every
// hero the events name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/serialize.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace {

// Reads the config files straight from the source tree under GAME_SOURCE_DIR and checks their
// fields one by one. table() turns a file into a value, rows() lifts its list entries into a
// vector and num() reads a number from an entry. A file that does not open becomes nil and then an
// empty list, so it shows up as a failed row count. The counts are therefore asserted before
// anything is indexed.
core::Value table(const std::string& rel) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/config/" + rel);
  std::stringstream text;
  text << in.rdbuf();
  // Copying through rdbuf() leaves the state of `in` as opening left it, so this tells whether the
  // file opened, not whether it held anything.
  return in ? app::Serialize::unserialize(text.str()) : core::Value();
}

std::vector<core::Value> rows(const core::Value& t) {
  std::vector<core::Value> out;
  if (!t.isTable()) return out;
  // Walks the keys 1, 2, 3 and stops at the first nil, so rows behind a gap in the numbering are
  // not seen.
  for (int k = 1;; ++k) {
    core::Value row = t.asTable().get(core::Value(k));
    if (row.isNil()) break;
    out.push_back(std::move(row));
  }
  return out;
}
double num(const core::Value& row, const char* name) { return app::numberField(row, name); }

TEST(LimitedHeroTables, TheFirstAndLastEventsAreTheGamesAndEveryRowFollowsTheRule) {
  const std::vector<core::Value> events = rows(table("activity/limitedhero/limitedhero"));
  ASSERT_EQ(events.size(), 8u);
  struct Row {
    double id, first, second;
  } telling[] = {{1, 431, 511}, {8, 442, 519}};
  for (const Row& r : telling) {
    // Ids start at 1 and the vector at 0: event 8 is events[7].
    const core::Value& e = events[static_cast<std::size_t>(r.id) - 1];
    EXPECT_EQ(num(e, "firsthero"), r.first);
    EXPECT_EQ(num(e, "secondhero"), r.second);
  }
  // One set for both hero fields of all events, so a repeat within a row or between rows is
  // caught.
  std::set<double> heroes;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const core::Value& e = events[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(num(e, "id"), static_cast<double>(i + 1)) << "the id is the row's position";
    EXPECT_EQ(num(e, "gropId"), num(e, "id"));
    EXPECT_EQ(num(e, "firsttimes"), 20);
    EXPECT_EQ(num(e, "secondtimes"), 60);
    EXPECT_EQ(num(e, "mintimes"), 6);
    EXPECT_GE(num(e, "firsthero"), 400);
    EXPECT_LT(num(e, "firsthero"), 500);
    EXPECT_GE(num(e, "secondhero"), 500);
    EXPECT_LT(num(e, "secondhero"), 600);
    for (const char* f : {"firsthero", "secondhero"}) {
      EXPECT_TRUE(heroes.insert(num(e, f)).second) << "hero named twice: " << num(e, f);
      // The id becomes a file name, so hero 431 is looked up as heros/431.
      const std::string id = core::formatNumber(num(e, f));
      EXPECT_TRUE(table("heros/" + id).isTable()) << "no template for hero " << id;
    }
    // The picture is named after the second hero: event 1 needs 511.png.
    const std::string image =
        std::string(GAME_SOURCE_DIR) + "/res/icon/activity/" + core::formatNumber(num(e, "secondhero")) + ".png";
    EXPECT_TRUE(std::filesystem::exists(image)) << image;
  }
}

TEST(LimitedHeroTables, EveryTierFileHoldsTheFourTiersWithTheirIdsAndRewardNumbers) {
  // The rank ranges join without a gap or an overlap: 1, 2 to 3, 4 to 20, then 21 and up.
  struct Tier {
    double from, to, crystal, soldierium;
  } tiers[] = {{1, 1, 20000, 3000}, {2, 3, 10000, 1500}, {4, 20, 5000, 750}, {21, 1000000, 2000, 300}};
  for (int group = 1; group <= 8; ++group) {
    SCOPED_TRACE(group);
    const std::vector<core::Value> file = rows(table("activity/limiteddrop/" + std::to_string(group)));
    ASSERT_EQ(file.size(), 4u);
    for (int pos = 1; pos <= 4; ++pos) {
      const core::Value& t = file[static_cast<std::size_t>(pos) - 1];
      const Tier& want = tiers[pos - 1];
      // Ids run on through the files, four to a group: group 3, position 2 is 2 * 4 + 2 = 10.
      EXPECT_EQ(num(t, "id"), (group - 1) * 4 + pos);
      EXPECT_EQ(num(t, "gid"), group);
      // Group 3, position 2 gives 5300000 + 300 + 2 = 5300302.
      EXPECT_EQ(num(t, "dropId"), 5300000 + 100 * group + pos);
      EXPECT_EQ(num(t, "fromrank"), want.from);
      EXPECT_EQ(num(t, "torank"), want.to);
      const std::vector<core::Value> drops = rows(app::recordField(t, "dropList"));
      // Asserted, as the checks below index both drops; their order matters too, crystal first and
      // soldierium second.
      ASSERT_EQ(drops.size(), 2u);
      EXPECT_EQ(num(drops[0], "type"), 1);
      EXPECT_EQ(num(drops[0], "param"), 6);
      EXPECT_EQ(num(drops[0], "amount"), want.crystal);
      EXPECT_EQ(num(drops[1], "param"), 10);
      EXPECT_EQ(num(drops[1], "amount"), want.soldierium);
      EXPECT_TRUE(app::recordField(drops[1], "const").truthy());
    }
  }
}

}  // namespace
