// The forge manager: tiers from the shipped list, the rate-up windows the
// smithy level selects on the server calendar, and what a level brings.

#include <gtest/gtest.h>

#include <limits>

#include "app/controls/common/mergeinfo.hpp"
#include "core/format.hpp"
#include "tests/app/models/forge/forge_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using forgetest::at;

// Drives the forge manager through the fixture, which sets the smithy's level, the server clock
// and the player's pieces, and checks the tiers, the rate-up windows and the red dot that follow.
// The level picks a group, the group and the weekday pick a table of day windows, and the clock
// decides which window is open or coming. Level, clock and pieces may change between calls on the
// same manager. Tunables and replaced files must be set before the first forgeMgr() call, because
// that call creates the manager with a copy of the tunables.
class ForgeManagerTest : public forgetest::ForgeFixture {
 protected:
  std::string name(const core::Value& w) { return core::toDisplayText(app::recordField(w, "name")); }
};

TEST_F(ForgeManagerTest, TiersAreThePlacesOfTheShippedList) {
  forge::ForgeManager& f = forgeMgr();
  ASSERT_EQ(f.GetTotal(), 4);
  EXPECT_EQ(name(f.GetForgeTemplate(1)), "粗铁锻造");
  // Tiers count from 1, so with four of them 0 and 5 are the nearest places outside the list; both
  // give nil instead of an error.
  EXPECT_TRUE(f.GetForgeTemplate(0).isNil());
  EXPECT_TRUE(f.GetForgeTemplate(5).isNil());
  smithLevel(2);
  EXPECT_TRUE(f.CheckAvailable(2));
  EXPECT_FALSE(f.CheckAvailable(3)) << "tier 3 needs smithy level " << f.GetSmithLevel(3);
}

// The smithy's level is clamped into an int: 1e300 opens every tier, where
// a raw cast read the lowest int; NaN is no level.
TEST_F(ForgeManagerTest, SmithyLevelsBeyondAnIntAreClamped) {
  // The one manager serves the whole loop: each smithLevel() rewrites the record, and the next
  // call must see the new value.
  forge::ForgeManager& f = forgeMgr();
  // 2.5 is cut to 2, not rounded. 2147483648 is one above the largest int, the closest case that
  // needs the upper clamp. Negative levels stop at 0.
  const struct {
    double stored;
    int level;
  } cases[] = {
      {2, 2},
      {2.5, 2},
      {1e300, std::numeric_limits<int>::max()},
      {2147483648.0, std::numeric_limits<int>::max()},
      {-1e300, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    smithLevel(c.stored);
    EXPECT_EQ(f.GetCurSmithLevel(), c.level);
    EXPECT_EQ(f.CheckAvailable(4), c.level >= f.GetSmithLevel(4));
  }
}

TEST_F(ForgeManagerTest, AMissingTierListIsLoggedAndHoldsNoTiers) {
  // Has to come before forgeMgr(), which reads the tier list.
  file(forge::ForgeManager::kTierFile, "");
  EXPECT_EQ(forgeMgr().GetTotal(), 0);
  const auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("config/equipforge/equipforge data template not exist"), std::string::npos) << errors[0];
}

TEST_F(ForgeManagerTest, TheGroupIsTheLastValueAtKeysNotAboveTheLevel) {
  // For level 4 the highest key not above it is 2, giving group 7. Group 3 at key 9 is lower than
  // the 8 before it, so picking the largest group instead of the last key would fail from level 9
  // on.
  tunables().forgeLvGrpId = {{2, 7}, {5, 8}, {9, 3}};
  struct Case {
    int level;
    std::optional<int> group;
  } cases[] = {{0, std::nullopt}, {1, std::nullopt}, {2, 7}, {4, 7}, {5, 8}, {8, 8}, {9, 3}, {30, 3}};
  for (const Case& c : cases) EXPECT_EQ(forgeMgr().groupOf(c.level), c.group) << "level " << c.level;
}

// Group 1 of the shipped tables: every day 10-12 and 20-22.
TEST_F(ForgeManagerTest, AWindowIsOpenFromItsHourUpToButNotIncludingItsEnd) {
  struct Case {
    double time;
    bool open;
    const char* window;
    double end;
  } cases[] = {
      {at(0, 9, 59, 59), false, "暂无加成", 0},
      {at(0, 10), true, "武器概率提升", at(0, 12)},
      {at(0, 11, 59, 59), true, "武器概率提升", at(0, 12)},
      {at(0, 12), false, "暂无加成", 0},
      {at(0, 21, 30), true, "防具概率提升", at(0, 22)},
  };
  for (const Case& c : cases) {
    clock(c.time);
    const auto up = forgeMgr().getCurrentUp();
    EXPECT_EQ(up.open, c.open) << core::formatNumber(c.time);
    EXPECT_EQ(name(up.window), c.window);
    EXPECT_EQ(up.endTime, c.end);
  }
}

TEST_F(ForgeManagerTest, BelowEveryKeyNothingIsOpenOrComing) {
  smithLevel(0);
  // 11:00 lies inside group 1's 10 to 12 window, so only the missing group can keep it closed.
  clock(at(0, 11));
  const auto up = forgeMgr().getCurrentUp();
  EXPECT_FALSE(up.open);
  EXPECT_EQ(up.endTime, 0);
  EXPECT_TRUE(forgeMgr().getNextUp(3).empty());
}

TEST_F(ForgeManagerTest, AWindowOpenNowIsNotListedAsComing) {
  file("config/equipforgedrop/1",
       "{daytime = {[1] = {from = 10, to = 12, name = \"a\"}, [2] = {from = 11, to = 13, name = \"b\"},"
       " [3] = {from = 20, to = 22, name = \"c\"}}}");
  // At 10:30 window a is running, so it is passed over today. b at 11:00 is still to come although
  // it overlaps a; then c at 20:00, and a again the next day.
  clock(at(0, 10, 30));
  const auto next = forgeMgr().getNextUp(3);
  ASSERT_EQ(next.size(), 3u);
  EXPECT_EQ(next[0].startTime, at(0, 11));
  EXPECT_EQ(next[1].startTime, at(0, 20));
  EXPECT_EQ(next[2].startTime, at(1, 10)) << "tomorrow's 10:00, not today's";
}

TEST_F(ForgeManagerTest, LateInTheDayTheNextWindowIsOnTheNextDayThatHasOne) {
  // Wednesday (4) and Thursday (5) have no daytime table; Friday has one.
  file("config/equipforgeitem/1", "{week = {[3] = {key = 1}, [4] = {key = 99}, [6] = {key = 1}}}");
  clock(at(0, 23, 30));
  const auto next = forgeMgr().getNextUp(1);
  ASSERT_EQ(next.size(), 1u);
  // Weekdays count from Sunday as 1, so Tuesday is 3 and Friday 6. Today's windows are over at
  // 23:30 and the next two days have none, which leaves Friday, three days on, at 10:00.
  EXPECT_EQ(next[0].startTime, at(3, 10));
  EXPECT_EQ(forgeMgr().getNextUp(1)[0].startTime, at(3, 10)) << "the cached tables give the same";
}

TEST_F(ForgeManagerTest, FewerWindowsThanAskedGiveTheShorterList) {
  // Tuesdays only: today's two, next Tuesday's two (the last day scanned).
  file("config/equipforgeitem/1", "{week = {[3] = {key = 1}}}");
  clock(at(0, 9));
  const auto next = forgeMgr().getNextUp(5);
  // The scan runs from today through the same weekday next week, days 0 to 7. Tuesdays 0 and 7
  // give two windows each, so the list stops at four.
  ASSERT_EQ(next.size(), 4u);
  EXPECT_EQ(next[0].startTime, at(0, 10));
  EXPECT_EQ(next[3].startTime, at(7, 20));
  // At 21:00 the morning window is over and the 20 to 22 one is already open, so just next
  // Tuesday's two remain.
  clock(at(0, 21));
  EXPECT_EQ(forgeMgr().getNextUp(5).size(), 2u) << "the week after next Tuesday is not scanned";
}

TEST_F(ForgeManagerTest, ASmithyLevelBringsItsForgeLevelOrItsHighestShortenedTier) {
  // A forge level is reported only at a level that is itself a key: 1 and 5 here, not the levels
  // between.
  tunables().forgeLvGrpId = {{1, 1}, {5, 2}};
  // Each level's list is compared with that of the level below, and a tier counts only if both
  // lists hold it. At level 5, tier 2 goes from 0 to 3 while 1 and 3 stay at 5, and tier 4 has
  // nothing at level 4 to compare with.
  tunables().buildLvReduceTime = {
      {1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}}, {2, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {3, {{1, 5}, {2, 0}, {3, 5}, {4, 0}}}, {4, {{1, 5}, {2, 0}, {3, 5}}},
      {5, {{1, 5}, {2, 3}, {3, 5}, {4, 9}}},
  };
  struct Case {
    int level;
    std::optional<int> forgeLevel;
    int tier;
    double percent;
  } cases[] = {
      {1, 1, 0, 0},             // nothing at level 0 to compare with
      {2, std::nullopt, 0, 0},  // the same list as the level below
      {3, std::nullopt, 3, 5},  // tiers 1 and 3 grow: the higher
      {4, std::nullopt, 0, 0},  // tier 4 missing at this level
      {5, 2, 2, 3},             // tier 4 missing below: only tier 2 counts
      {6, std::nullopt, 0, 0},  // no list at this level
  };
  for (const Case& c : cases) {
    const auto e = forgeMgr().getSmithUpgradeEffect(c.level);
    EXPECT_EQ(e.forgeLevel, c.forgeLevel) << "level " << c.level;
    EXPECT_EQ(e.tier, c.tier) << "level " << c.level;
    EXPECT_EQ(e.percent, c.percent) << "level " << c.level;
  }
}

TEST_F(ForgeManagerTest, TheRedDotWantsASmithyThenAFinishedForgeOrAnOpenWindow) {
  player(3);
  clock(at(0, 9));
  smithLevel(0);
  // Ended at 8:00 with the clock at 9:00, so the piece is finished; the missing smithy alone holds
  // the dot back.
  piece(1, 501, 0, at(0, 8), 1);
  EXPECT_FALSE(forgeMgr().IsHaveDot()) << "no smithy, no dot";
  smithLevel(1);
  EXPECT_TRUE(forgeMgr().IsHaveDot()) << "a finished piece waits";
  // Same id, so this replaces the piece: it now ends at 9:30, half an hour ahead of the clock.
  piece(1, 501, 0, at(0, 9, 30), 1);
  EXPECT_FALSE(forgeMgr().IsHaveDot()) << "still forging, no window";
  clock(at(0, 9, 0, 0) + 3600);
  EXPECT_TRUE(forgeMgr().IsHaveDot()) << "10:00: the window is open (and the piece done)";
  // An end time of 0 means the piece isn't forging, which leaves the open window as the one reason
  // for the dot.
  piece(1, 501, 0, 0, 1);
  EXPECT_TRUE(forgeMgr().IsHaveDot()) << "the open window alone";
}

}  // namespace
