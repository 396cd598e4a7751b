#include "app/models/warseason/seasonrules.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/common/serialize.hpp"
#include "core/table.hpp"

namespace {

using namespace warseason;

TEST(SeasonChoice, ASixteenthChoiceClosesTheCountriesHoldingAQuarter) {
  struct Case {
    bool destroyed;
    double amount, total;
    bool selectable;
  } cases[] = {
      {false, 15, 15, true},    // up to 15 choices every living country is open, however uneven
      {false, 0, 15, true},     //
      {true, 0, 15, false},     // destroyed: never
      {false, 4, 16, false},    // 4 is not below 4.0
      {false, 3, 16, true},     //
      {false, 0, 16, true},     // a country nobody chose yet
      {true, 0, 16, false},     //
      {false, 25, 100, false},  //
      {false, 24, 100, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(countrySelectable(c.destroyed, c.amount, c.total), c.selectable)
        << c.destroyed << " " << c.amount << "/" << c.total;
}

TEST(SeasonChoice, TheDefaultIsTheLeastChosenFirstMetOnATie) {
  EXPECT_EQ(leastChosen({{1, 5}, {2, 3}, {3, 3}, {4, 9}}), 2);
  EXPECT_EQ(leastChosen({}), std::nullopt);
  EXPECT_EQ(totalChoices({{1, 5}, {2, 3}}), 8);
  // A country without a count has made no choice.
  EXPECT_EQ(choicesOf({{1, 5}}, 7), 0);
}

// 2026-03-10 00:00:00 at the server's midnight stands for any day.
constexpr double kMidnight = 1773100800;

TEST(SeasonWait, TheNextAllocationIsTheEarliestHourStillToCome) {
  const std::vector<double> hours{12, 20};
  struct Case {
    double now;
    double expected;
  } cases[] = {
      {kMidnight + 13 * 3600, kMidnight + 20 * 3600},          // 13:00: tonight
      {kMidnight + 21 * 3600, kMidnight + 86400 + 12 * 3600},  // 21:00: tomorrow noon
      {kMidnight + 12 * 3600, kMidnight + 12 * 3600},          // exactly 12:00:00: now
      {kMidnight + 12 * 3600 + 1, kMidnight + 20 * 3600},
  };
  for (const Case& c : cases) EXPECT_EQ(nextAllocationTime(c.now, kMidnight, hours), c.expected) << c.now;
  EXPECT_EQ(nextAllocationTime(kMidnight, kMidnight, {}), std::nullopt);
}

std::vector<WarLevelTmpl> levels() { return {{1, 1, 1000, "新兵"}, {2, 20, 2000, "精兵"}, {3, 35, 0, "勇士"}}; }

TEST(SeasonWait, TheWarLevelShownRisesByLevelOrByWaiting) {
  struct Case {
    WaitingPlayer player;
    std::optional<double> next;
    const char* shown;
  } cases[] = {
      {{1, 500, 25}, 600, "精兵"},    // the level reached a higher war level, whatever the time
      {{1, 500, 25}, 99999, "精兵"},  //
      {{1, 500, 10}, 1501, "精兵"},   // rises by waiting: the next allocation lies beyond 500 + 1000
      {{1, 500, 10}, 1500, "新兵"},   // not beyond
      {{3, 0, 40}, 99999, "勇士"},    // the highest war level stays
      {{2, 0, 1}, 100, "精兵"},       // a level below its own war level's keeps it
      {{1, 500, 10}, std::nullopt, "新兵"},
  };
  const std::vector<WarLevelTmpl> table = levels();  // the answer points into it
  for (const Case& c : cases) {
    const WarLevelTmpl* shown = shownWarLevel(table, c.player, c.next);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, c.shown) << c.player.warLevel << " " << c.player.level;
  }
  // A war level without a template and no level to fit: nothing to show.
  EXPECT_EQ(shownWarLevel(table, {9, 0, 0}, 5), nullptr);
}

TEST(SeasonWait, TheLevelTableReadsInFileOrder) {
  const core::Value t = app::Serialize::unserialize(
      "{ {id = 2, playerLv = 20, lastTime = 5, name = \"b\"}, {playerLv = 1}, {id = 1, playerLv = 20, name = \"a\"} }");
  const std::vector<WarLevelTmpl> read = warLevelsOf(t);
  ASSERT_EQ(read.size(), 2u) << "a row without an id is left out";
  // Two templates of equal playerLv: the one met first stays.
  const WarLevelTmpl* shown = shownWarLevel(read, {7, 0, 30}, std::nullopt);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->name, "b");
  EXPECT_TRUE(warLevelsOf(core::Value()).empty());
}

TEST(SeasonTarget, TheHeldTimeStaysWithinHalfAnHour) {
  EXPECT_EQ(heldSeconds(1000, 1600), 1200);  // 600 s left: 00:20:00 held
  EXPECT_EQ(heldSeconds(1000, 1000), 1800);
  EXPECT_EQ(heldSeconds(1000, 900), 1800);  // past the end
  EXPECT_EQ(heldSeconds(1000, 5000), 0);    // more than 1800 left: never negative
  EXPECT_STREQ(trucePattern(30 * 3600), "ddhhmmss");
  EXPECT_STREQ(trucePattern(86400), "ddhhmmss");
  EXPECT_STREQ(trucePattern(86399), "hhmmss");
}

TEST(SeasonTarget, DestroyedCountriesRankLastTheLaterDestroyedFirst) {
  std::vector<CountryEntry> c = {
      {1, 500, 1, true, 100},  // destroyed early, strongest
      {2, 100, 2},             //
      {3, 300, 3, true, 200},  // destroyed later
      {4, 100, 4},             // ties with 2 on force: the greater dataId first
      {5, 200, 5},
  };
  sortCountries(c);
  std::vector<double> order;
  for (const CountryEntry& e : c) order.push_back(e.countryId);
  EXPECT_EQ(order, (std::vector<double>{5, 4, 2, 3, 1}));
  EXPECT_EQ(countryRank(c, 2), 3);
  EXPECT_EQ(countryRank(c, 9), 0);
}

DevoteRow row(double id) { return DevoteRow{id, "p" + std::to_string(static_cast<int>(id)), 10, 0, id * 2, {}}; }

TEST(SeasonRanking, TheOwnRowIsAppendedAtRank101WhenNotReceived) {
  const DevoteRow own{7, "me", 30, 0, 55, {{1, 2}}};
  struct Case {
    int received;
    bool among;
    std::size_t rows;
    std::optional<double> ownRank;
    double position;
  } cases[] = {
      {0, false, 1, std::nullopt, 1},  // nothing received: the own row alone, at position 1
      {2, false, 3, std::nullopt, 3},  // fewer than three, the own row behind them
      {100, false, 101, std::nullopt, 101},
      {5, true, 5, 3, 3},  // ranked third
      {100, true, 100, 3, 3},
  };
  for (const Case& c : cases) {
    std::vector<DevoteRow> rows;
    for (int i = 1; i <= c.received; ++i) rows.push_back(row(i == 3 && c.among ? 7 : 100 + i));
    const DevoteList list = devoteList(rows, own);
    EXPECT_EQ(list.rows.size(), c.rows);
    EXPECT_EQ(list.received, static_cast<std::size_t>(c.received));
    EXPECT_EQ(list.ownRank, c.ownRank);
    EXPECT_EQ(openingPosition(list), c.position);
    if (!c.among) {
      EXPECT_EQ(list.rows.back().rank, kOwnRank);
      EXPECT_EQ(list.rows.back().devote, 55);
      EXPECT_TRUE(list.rows.back().heroes.empty());
    }
  }
  EXPECT_EQ(rankText(100), "100");
  EXPECT_EQ(rankText(101), "100+");
  EXPECT_EQ(rankText(3), "3");
}

TEST(SeasonRanking, TheListOpensWithTheRowAtThePositionLowestVisible) {
  // 54 high rows in a 378 high list: seven fit.
  EXPECT_EQ(openingOffset(3, 54, 378), 0);
  EXPECT_EQ(openingOffset(7, 54, 378), 0);
  EXPECT_EQ(openingOffset(8, 54, 378), 54);
  EXPECT_EQ(openingOffset(101, 54, 378), 101 * 54 - 378);
}

TEST(SeasonRanking, TheDailyCountDownRunsToTheNext22Hundred) {
  const double ten = kMidnight + 22 * 3600;
  EXPECT_EQ(dailyRankTarget(ten, kMidnight), ten);  // exactly 22:00:00: that very second
  EXPECT_EQ(dailyRankTarget(ten + 1, kMidnight), ten + 86400);
  EXPECT_EQ(dailyRankTarget(kMidnight + 3600, kMidnight), ten);
}

}  // namespace

namespace {

using namespace warseason;

TEST(SeasonTaskRules, OrderTakeabilityAndProgress) {
  // untaken before taken, takeable first, then remainder, title, id
  const TaskOrder takeable{false, true, 5, 3, 9};
  const TaskOrder near{false, false, 0, 1, 1};
  const TaskOrder over{false, false, -2, 1, 1};
  const TaskOrder lowTitle{false, false, 2, 1, 8};
  const TaskOrder lowId{false, false, 2, 2, 3};
  const TaskOrder taken{true, false, -9, 0, 0};
  std::vector<TaskOrder> v{taken, lowId, lowTitle, near, over, takeable};
  std::sort(v.begin(), v.end(), taskBefore);
  std::vector<double> ids;
  for (const auto& t : v) ids.push_back(t.id * 100 + t.workerlimit * 10 + (t.taken ? 1 : 0));
  EXPECT_EQ(ids, (std::vector<double>{930, 110, 110, 810, 320, 1}));
  EXPECT_TRUE(taskBefore(over, near)) << "a negative remainder before zero";

  struct Take {
    bool taken;
    double value, parama, workId, limit;
    bool ok;
  } takes[] = {{false, 10, 10, 2, 2, true},
               {false, 9, 10, 2, 2, false},
               {false, 10, 10, 1, 2, false},
               {true, 10, 10, 2, 2, false}};
  for (const Take& t : takes) EXPECT_EQ(taskTakeable(t.taken, t.value, t.parama, t.workId, t.limit), t.ok);

  struct Bar {
    double value, parama, percent;
  } bars[] = {{0, 10, 0}, {3, 7, 42}, {25, 10, 100}, {1, 0, 100}, {0, -3, 100}};
  for (const Bar& b : bars) EXPECT_EQ(taskPercent(b.value, b.parama), b.percent) << b.value << "/" << b.parama;
}

TEST(TreasureRules, PositionTrailAndRefresh) {
  struct Case {
    double smallNum, maxgetbox, p, percent;
  } cases[] = {{0, 5, 1, 0}, {4, 5, 5, 100}, {5, 5, 5, 100}, {2, 5, 3, 50}, {0, 1, 1, 100}, {0, 0, 0, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(treasurePosition(c.smallNum, c.maxgetbox), c.p) << c.smallNum;
    EXPECT_EQ(trailPercent(c.p, c.maxgetbox), c.percent) << c.smallNum << " of " << c.maxgetbox;
  }
  const double instant = kTreasureRefreshBase + 400 * 86400.0;
  EXPECT_EQ(nextTreasureRefresh(instant), instant) << "at the instant itself";
  EXPECT_EQ(nextTreasureRefresh(instant + 1), instant + 86400);
  EXPECT_EQ(nextTreasureRefresh(instant - 1), instant);
}

}  // namespace
