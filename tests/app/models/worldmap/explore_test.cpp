// The rules of the exploration map: chest bits of a signed 32-bit bonus (no
// bit past row 31), the big chest's offer and the all-taken test, the
// picture number, what a monster marker shows (no template, limits left,
// reviving, an old count), and the maps listed in transfer order with the
// current one first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/models/worldmap/explore.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"

namespace worldmaptest {
namespace {

using worldmap::MarkerLabel;

// Row n owns bit n - 1, so row 1 gives 1 and row 31 gives 1 << 30, the last bit below the sign.
// Rows 0 and 32 lie outside that range and have no chest.
TEST(ExploreChests, BitsOfASigned32BitSet) {
  EXPECT_EQ(worldmap::chestBit(1), 1);
  EXPECT_EQ(worldmap::chestBit(31), 1 << 30);
  EXPECT_FALSE(worldmap::chestBit(32)) << "bit 31 is the sign: no chest";
  EXPECT_FALSE(worldmap::chestBit(0));
  // A bonus of 5 is binary 101, so rows 1 and 3 are taken. The value -1 means everything is taken
  // and holds even for row 40, while -2, negative as well, takes nothing at row 32 because that
  // row has no bit.
  struct Case {
    double bonus;
    int row;
    bool taken;
  } cases[] = {
      {0, 1, false}, {1, 1, true},   {2, 1, false},       {2, 2, true},    {5, 3, true},
      {-1, 1, true}, {-1, 40, true}, {1 << 30, 31, true}, {-2, 32, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(worldmap::chestTaken(worldmap::bonusOf(core::Value(c.bonus)), c.row), c.taken) << c.bonus << " " << c.row;
  // What the record cannot hold counts as nothing taken.
  for (const core::Value& odd : {core::Value(1.5), core::Value(4294967296.0), core::Value("x"), core::Value()})
    EXPECT_EQ(worldmap::bonusOf(odd), 0);
}

TEST(ExploreChests, AllTakenAndTheBigChestsOffer) {
  // Each listed row must be held and have its bit set: 3 covers two held rows, 1 lacks the second
  // bit, and even under -1 a row that is not held makes the answer false. An empty list leaves
  // nothing to take, so it counts as all taken.
  struct Case {
    double bonus;
    std::vector<bool> held;
    bool all;
  } cases[] = {
      {3, {true, true}, true},  {1, {true, true}, false}, {3, {true, false}, false},
      {-1, {true, true}, true}, {-1, {false}, false},     {0, {}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(worldmap::allSmallChestsTaken(static_cast<std::int32_t>(c.bonus), c.held), c.all);
  // The second number, the rows explored, must reach the third, the total, so 1 of 2 gives no
  // offer. A bonus of -1 withdraws the offer even when both numbers match.
  EXPECT_TRUE(worldmap::bigChestOnOffer(false, 2, 2, 0)) << "every row explored, small chests or not";
  EXPECT_FALSE(worldmap::bigChestOnOffer(true, 2, 2, 3)) << "opened for an explored row";
  EXPECT_FALSE(worldmap::bigChestOnOffer(false, 1, 2, 1));
  EXPECT_FALSE(worldmap::bigChestOnOffer(false, 2, 2, -1)) << "taken";
}

TEST(ExploreChests, PictureOneUnlessListed) { EXPECT_EQ(worldmap::exploreMapPicture(7), 1); }

TEST(ExploreMarkers, WhatTheLabelSays) {
  auto t = [](const char* text) { return app::Serialize::unserialize(text); };
  const core::Value limited = t("{id = 5, param = 300, firstDropList = {{type = 1}}}");
  const core::Value free = t("{id = 5, param = 0}");
  const core::Value limit = t("{countLimit = 2}");
  // The refresh times are judged against this moment: 1773140000 is 4000 s earlier on the same
  // day, so its kills count, while 1773000000 is 40 hours earlier, so its two kills no longer do.
  const double now = static_cast<double>(kNoon);
  // The badge needs a first drop list and no kill record. A template whose param is not 0 also
  // needs its limit template, and without one the label is None. A revive time equal to now is
  // already over, as reviving lasts only while that time lies ahead.
  struct Case {
    const char* what;
    core::Value tmpl, kill, limitTmpl, count;
    double revive;
    bool badge;
    MarkerLabel label;
  } cases[] = {
      {"no template", {}, {}, limit, {}, 0, false, MarkerLabel::None},
      {"no limit, never killed", free, {}, {}, {}, 0, false, MarkerLabel::CanKill},
      {"first kill badge", limited, {}, limit, {}, 0, true, MarkerLabel::CanKill},
      {"one left, reviving", limited, t("{tmplId = 5}"), limit, t("{deadCount = 1, refreshTime = 1773140000}"),
       now + 60, false, MarkerLabel::Reviving},
      {"none left", limited, t("{tmplId = 5}"), limit, t("{deadCount = 2, refreshTime = 1773140000}"), 0, false,
       MarkerLabel::None},
      {"an old count is no count", limited, t("{tmplId = 5}"), limit, t("{deadCount = 2, refreshTime = 1773000000}"), 0,
       false, MarkerLabel::CanKill},
      {"a limit template that is missing", limited, t("{tmplId = 5}"), {}, {}, 0, false, MarkerLabel::None},
      {"revived just now", free, t("{tmplId = 5}"), {}, {}, now, false, MarkerLabel::CanKill},
  };
  for (const Case& c : cases) {
    const worldmap::MarkerState s = worldmap::markerState(c.tmpl, c.kill, c.limitTmpl, c.count, c.revive, now);
    EXPECT_EQ(s.firstBlood, c.badge) << c.what;
    EXPECT_EQ(s.label, c.label) << c.what;
  }
}

class ExploreMapsTest : public WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    // These tables are written empty, so each test starts without rows in them and adds just the
    // tables it needs.
    for (const char* t : {"treasuredesc", "explorepoint", "explorebox"})
      file(std::string("config/worldmap/") + t, "{}");
    building(1051001, "outpost");
  }
};

TEST_F(ExploreMapsTest, ReachedMapsWithATableInTransferOrder) {
  // The rows run 3, 1, 2, 4, so a result sorted by map id would put map 1 first and fail the
  // checks below.
  file("config/worldmap/transfer",
       "{{mapId = 3, buildId = 1, name = \"三\"}, {mapId = 1, buildId = 2, name = \"一\"}, "
       "{mapId = 2, buildId = 3, name = \"二\"}, {mapId = 4, buildId = 4, name = \"四\"}}");
  for (int m : {1, 2, 3}) file("config/worldmap/explore/" + std::to_string(m), "{{buildId = 1051001, icon = 1}}");
  occupation(1, 1051001, 1);
  // Map 2 is not reached; map 4 has no exploration.
  push("mapOpen",
       {{1, {{"mapId", core::Value(1)}}}, {3, {{"mapId", core::Value(3)}}}, {4, {{"mapId", core::Value(4)}}}});
  const std::vector<worldmap::ExploreMap> maps = worldmap::exploreMaps(*app_);
  // The checks below index the list, so a wrong size has to end the test here.
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].mapId, 3);
  EXPECT_EQ(maps[0].name, "三");
  EXPECT_EQ(maps[1].mapId, 1);
  EXPECT_EQ(maps[1].explored.size(), 1u);
  EXPECT_EQ(maps[1].total, 1);
  // The result is an index into the list and not a map id: map 1 stands second, which is index 1.
  EXPECT_EQ(worldmap::firstExploreMap(maps, 1), 1u);
  EXPECT_EQ(worldmap::firstExploreMap(maps, 2), 0u) << "not listed: the first";
  EXPECT_TRUE(worldmap::opensForExploredRow(maps[1], 1051001));
  EXPECT_FALSE(worldmap::opensForExploredRow(maps[1], 1030001));
  EXPECT_FALSE(worldmap::opensForExploredRow(maps[1], std::nullopt));
}

}  // namespace
}  // namespace worldmaptest
