// The events manager's tables and lookups on an injected clock and zone:
// the page order with its override, the month card's end, daily-sale bands
// and groups, aim days, the dinner watch, date texts and the missing-table
// road.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/activity/activityrules.hpp"
#include "tests/app/models/activity/activity_fixture.hpp"

namespace {

using activitytest::kMidnight;

// 2018-01-25 00:00:00 UTC.
constexpr std::int64_t kDay2018 = 1516838400;
constexpr std::int64_t kZone8 = 8 * 3600;

class ActivityMgrTest : public activitytest::ActivityFixture {};

// Reduces the pages to their names in list order, so that one comparison checks both the order and
// that no page is lost or doubled.
std::vector<std::string> acnames(const std::vector<activity::PageDef>& pages) {
  std::vector<std::string> out;
  for (const auto& p : pages) out.push_back(p.acname);
  return out;
}

TEST_F(ActivityMgrTest, ThePageListFollowsTheIndexWithTheOverrideAppliedOnce) {
  const std::vector<std::string> configured{"sign", "firstblood", "dinner", "dailysell", "aim",      "growup",
                                            "card", "code",       "notice", "recharge",  "bigwheel", "jingdongcard"};
  // Set before the first acts(), which takes the copy. The configured pages are numbered from 1,
  // so index 0 moves "code" from place 8 to the front while the others keep their numbers. That is
  // why page 8 has no definition afterwards.
  pageIndex = std::map<std::string, double>{{"code", 0}};
  std::vector<std::string> expected = configured;
  expected.erase(expected.begin() + 7);
  expected.insert(expected.begin(), "code");
  EXPECT_EQ(acnames(acts().GetActivityList()), expected);
  ASSERT_TRUE(acts().GetActivityPageDef(0));
  EXPECT_EQ(acts().GetActivityPageDef(0)->pageview, "activity.uiactivitycode");
  EXPECT_FALSE(acts().GetActivityPageDef(8)) << "the old place of the moved page is empty";

  // A caller numbering its copies changes nothing here.
  core::Value list = acts().call("GetActivityList", {});
  // The call by name returns a table counted from 1. Writing 99 into its first page must change a
  // copy only, so the list read next still has the same order.
  list.asTable().get(1).asTable().set("index", core::Value(99));
  EXPECT_EQ(acnames(acts().GetActivityList()), expected);
}

TEST_F(ActivityMgrTest, TheShippedOverridePutsTheFirstPaymentOfferFirst) {
  // Without a value here the shipped override applies, and it puts "firstblood" before "sign".
  pageIndex.reset();
  EXPECT_EQ(acts().GetActivityList().front().acname, "firstblood");
  EXPECT_EQ(acts().GetActivityList()[1].acname, "sign");
}

TEST_F(ActivityMgrTest, AMonthCardCountsOnlyWhileNowIsBeforeItsEnd) {
  // Two cards are offered so that an ended first card can't hide a running second one. The values
  // of a row are the template id, the end time and the refresh time.
  files["config/payment/payment.json"] =
      "[" + activitytest::paymentTmpl(103, 1, 2500) + "," + activitytest::paymentTmpl(102, 1, 2500) + "]";
  clockAt(kMidnight);
  struct Case {
    const char* name;
    std::vector<native::playerdata::SyncRow> rows;
    bool card;
  } cases[] = {
      {"no record", {}, false},
      {"ends now", {{1, {core::Value(102), core::Value(kMidnight), core::Value(0)}}}, false},
      {"ends a second later", {{1, {core::Value(102), core::Value(kMidnight + 1), core::Value(0)}}}, true},
      {"ended", {{1, {core::Value(102), core::Value(kMidnight - 5), core::Value(0)}}}, false},
      {"second card active",
       {{1, {core::Value(102), core::Value(kMidnight - 5), core::Value(0)}},
        {2, {core::Value(103), core::Value(kMidnight + 60), core::Value(0)}}},
       true},
      {"a record of no card", {{1, {core::Value(7), core::Value(kMidnight + 60), core::Value(0)}}}, false},
  };
  for (auto& c : cases) {
    // The records of the previous case are removed first. Without this the case with an empty
    // list, which syncs nothing, would test the leftovers. Both the direct method and the call by
    // name are checked.
    drop("paydailyreward");
    if (!c.rows.empty()) sync("paydailyreward", c.rows);
    EXPECT_EQ(acts().HaveMonthlyCard(), c.card) << c.name;
    EXPECT_EQ(acts().call("HaveMonthlyCard", {}).truthy(), c.card) << c.name;
  }
}

TEST_F(ActivityMgrTest, DailySalePacksComeFromTheGreatestBandNotAbove) {
  files["config/activity/dailysell/dailysell"] =
      "{{id = 1, worldLevel = 0}, {id = 2, worldLevel = 30}, {id = 3, worldLevel = 0}, {id = 4, worldLevel = 60}}";
  // The bands are the different world levels in ascending order, with 0 listed once although two
  // packs use it.
  EXPECT_EQ(acts().m_tWorldLvNum(), (std::vector<double>{0, 30, 60}));
  struct Case {
    double worldLevel, pack;
    double id;  // 0: nothing
  } cases[] = {{35, 1, 2},  {29, 1, 1}, {29, 2, 3}, {29, 3, 0},   {30, 1, 2}, {60, 1, 4},
               {999, 1, 4}, {35, 2, 0}, {35, 0, 0}, {35, 1.5, 0}, {-1, 1, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(app::numberField(acts().GetDailySellTemplate(c.worldLevel, c.pack), "id"), c.id)
        << c.worldLevel << " pack " << c.pack;

  EXPECT_EQ(activity::dailySellBand({30, 60}, 10), 0) << "every band above: band 0";
}

TEST_F(ActivityMgrTest, WithoutABandZeroGroupALowWorldLevelGetsNoPack) {
  files["config/activity/dailysell/dailysell"] = "{{id = 1, worldLevel = 30}}";
  // Level 10 lies below the only band, so the lookup falls to band 0, which has no packs here. It
  // must not hand out the pack of band 30 early.
  EXPECT_TRUE(acts().GetDailySellTemplate(10, 1).isNil());
  EXPECT_FALSE(acts().GetDailySellTemplate(30, 1).isNil());
}

TEST_F(ActivityMgrTest, AimDaysListTheirQuestsAscendingAndADayPastTheTableNone) {
  struct Case {
    double day;
    std::vector<double> ids;
  } cases[] = {{1, {1101, 1102, 1103, 1104}}, {2, {1201}}, {3, {}}, {8, {}}, {0, {}}, {1.5, {}}};
  // Days count from 1. The first day is stored as 1104, 1101, 1103, 1102 and must come back
  // sorted. Day 0, days past the table's two rows and a fraction such as 1.5 give an empty list,
  // not an error.
  for (const Case& c : cases) EXPECT_EQ(acts().GetTaskList(c.day), c.ids) << c.day;
}

TEST_F(ActivityMgrTest, TheShippedAimTableHasSevenDaysAndDayEightIsEmpty) {
  files.erase("config/aimtask/aimtask");
  // Puts the game's own table in place of the short one before the manager reads it, so this test
  // also fails when the shipped data changes its days or quest ids.
  files["config/aimtask/aimtask"] = *app::gameFileReader()("config/aimtask/aimtask");
  EXPECT_EQ(acts().GetTaskList(7), (std::vector<double>{1701, 1702, 1703, 1704}));
  EXPECT_TRUE(acts().GetTaskList(8).empty());
}

// The watch over a sequence of server times; the chance after each run.
TEST_F(ActivityMgrTest, TheDinnerWatchGrantsOnATurnIntoACountedHourOnly) {
  // A chance is granted when the hour differs from the one remembered and the new hour is counted.
  // The first run only remembers the hour, so starting at 08:00:00 gives nothing. With the hours 8
  // to 24, midnight comes in as 0 and counts as 24, while 1:00 and 7:00 don't count. A chance
  // already held is not added to, so the value stays at most 1.
  struct Case {
    const char* name;
    std::vector<std::int64_t> seconds;  // since kMidnight
    double chance;
    double before = 0;
  } cases[] = {
      {"07:59:59 then 08:00:00", {8 * 3600 - 1, 8 * 3600}, 1},
      {"first run at 08:00:00", {8 * 3600}, 0},
      {"08:00:00 then 08:59:59", {8 * 3600, 9 * 3600 - 1}, 0},
      {"08:00:00 then 09:00:00", {8 * 3600, 9 * 3600}, 1},
      {"into midnight", {24 * 3600 - 1, 24 * 3600}, 1},
      {"into 1:00", {25 * 3600 - 1, 25 * 3600}, 0},
      {"into 7:00", {7 * 3600 - 1, 7 * 3600}, 0},
      {"into 23:00", {23 * 3600 - 1, 23 * 3600}, 1},
      {"already held", {8 * 3600 - 1, 8 * 3600, 9 * 3600 - 1, 9 * 3600}, 1, 1},
  };
  for (const Case& c : cases) {
    activity::DinnerWatch watch;
    watch.dinnerTimes = c.before;
    // Turns seconds into the hour of the day: 28799 gives 7, 28800 gives 8, and 86400 gives 24,
    // which wraps to 0.
    for (std::int64_t s : c.seconds) activity::stepDinnerWatch(watch, static_cast<int>((s / 3600) % 24), 8, 24);
    EXPECT_EQ(watch.dinnerTimes, c.chance) << c.name;
    EXPECT_LE(watch.dinnerTimes, 1) << c.name;
  }
}

TEST_F(ActivityMgrTest, TheWatchRemembersNothingWithoutTheDinnerRecordAndRunsOnTheServerZone) {
  clockAt(kMidnight);
  // Without the record the hour is not remembered: the first run with it
  // only starts the watch.
  acts().CheckHasDinnerTime(static_cast<double>(kMidnight + 7 * 3600));
  // The run at 7:00 came before this record and left no hour behind. If it had been remembered,
  // 8:00 would be a turn into a counted hour and would grant at once. So 8:00 only starts the
  // watch, and 9:00 grants.
  sync("activitydinner", {{1, {core::Value(0), core::Value(0), core::Value(0)}}});
  acts().CheckHasDinnerTime(static_cast<double>(kMidnight + 8 * 3600));
  EXPECT_EQ(acts().dinnerTimes, 0);
  acts().CheckHasDinnerTime(static_cast<double>(kMidnight + 9 * 3600));
  EXPECT_EQ(acts().dinnerTimes, 1);
  // The dinner page writes 0 after a take; the next turn grants again.
  acts().setMember("dinnerTimes", core::Value(0));
  acts().CheckHasDinnerTime(static_cast<double>(kMidnight + 10 * 3600));
  EXPECT_EQ(acts().member("dinnerTimes"), core::Value(1));

  // On a zone of +8 h, 23:00 UTC is 07:00 there: not a counted hour.
  clockAt(kMidnight, kZone8);
  // The chance is set back by hand because the same manager goes on. With the new zone the two
  // runs fall at 6:00 and 7:00, both before the first counted hour.
  acts().dinnerTimes = 0;
  acts().CheckHasDinnerTime(static_cast<double>(kMidnight + 22 * 3600));
  acts().CheckHasDinnerTime(static_cast<double>(kMidnight + 23 * 3600));
  EXPECT_EQ(acts().dinnerTimes, 0);
}

TEST_F(ActivityMgrTest, TakesTodayCountOnlyOnTheRecordsDay) {
  clockAt(kMidnight + 10 * 3600);
  EXPECT_EQ(acts().ReturnHasDinnerTime(), 0) << "no record";
  // The record holds three takes in each case, and only its refresh time changes. One second
  // before midnight is already another day. The case a year earlier has the same month and day, so
  // comparing those two without the year would wrongly give 3.
  struct Case {
    const char* name;
    double refresh;
    double taken;
  } cases[] = {
      {"today", static_cast<double>(kMidnight + 3600), 3},
      {"yesterday", static_cast<double>(kMidnight - 1), 0},
      {"same day a year before", static_cast<double>(kMidnight + 3600 - 365 * 86400), 0},
  };
  for (const Case& c : cases) {
    sync("activitydinner", {{1, {core::Value(3), core::Value(0), core::Value(c.refresh)}}});
    EXPECT_EQ(acts().ReturnHasDinnerTime(), c.taken) << c.name;
  }
}

TEST_F(ActivityMgrTest, DateTextsParseOnlyTheCalendarFormInTheServerZone) {
  struct Case {
    const char* text;
    std::int64_t zone;
    double time;
  } cases[] = {
      {"2018-01-25 00:00:00", 0, kDay2018},
      {"2018-01-25 00:00:00", kZone8, kDay2018 - kZone8},
      {"2018-01-25  00:00:00", 0, kDay2018},
      {" 2018-01-25 00:00:00 ", 0, kDay2018},
      {"2018-01-29 23:59:59", 0, kDay2018 + 5 * 86400 - 1},
      {"2018-01-25T00:00:00", 0, 0},
      {"2018-01-25 00:00", 0, 0},
      {"2018-01 00:00:00", 0, 0},
      {"2018-01-2x 00:00:00", 0, 0},
      {"2018-01-25 00:00:00 1", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    clockAt(kMidnight, c.zone);
    EXPECT_EQ(activity::FormatTime2Time_t(c.text), c.time) << '"' << c.text << "\" zone " << c.zone;
  }
  // The fallback of -1 tells a real 0 from no number at all, so this shows that a call without an
  // argument still answers 0.
  EXPECT_EQ(acts().call("FormatTime2Time_t", core::Args()).numberOr(-1), 0);
}

TEST_F(ActivityMgrTest, TimeTextsGiveTheZonesMonthDayAndClock) {
  struct Case {
    std::int64_t time, zone;
    const char* text;
  } cases[] = {
      {kDay2018 + 8 * 3600 + 5 * 60, 0, "1月25日08:05:00"},
      {kDay2018, 0, "1月25日00:00:00"},
      {kDay2018, kZone8, "1月25日08:00:00"},
      {kDay2018 - 1, 0, "1月24日23:59:59"},
  };
  for (const Case& c : cases) {
    clockAt(kMidnight, c.zone);
    EXPECT_EQ(activity::getTimeStr(static_cast<double>(c.time)), c.text) << c.time;
  }
}

TEST_F(ActivityMgrTest, AMissingTableIsAnErrorLineAndAnEmptyCache) {
  // Emptied before the manager is first asked for, so every one of its table reads fails. The page
  // list still has its 12 entries because it does not come from these files.
  files.clear();
  EXPECT_TRUE(acts().GetActivityList().size() == 12) << "the manager is still made";
  EXPECT_TRUE(acts().GetGrowupPlanlist().empty());
  EXPECT_TRUE(acts().GetDailySellTemplate(0, 1).isNil());
  EXPECT_TRUE(acts().GetTaskList(1).empty());
  EXPECT_FALSE(acts().HaveMonthlyCard());
  EXPECT_TRUE(acts().GetPaymentAry().empty());
  EXPECT_TRUE(acts().activitydinnerTmpl.isNil());
  int errors = 0;
  // Takes the error lines out of the log and counts those about unreadable tables. The eight match
  // the fixture's eight files, so the lookups above, which ask for several tables again, must not
  // report the same table twice.
  for (const std::string& line : testsupport::takeErrors())
    if (line.find("can't read the table") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 8);
}

// Callers by name see tables counted from 1, where the C++ side has vectors counted from 0. The
// dinner table is the exception: only its first row is published, not a list of rows.
TEST_F(ActivityMgrTest, TheBindingPublishesWhatCallersReadByName) {
  EXPECT_TRUE(acts().member("m_tSignTemplate").asTable().get(2).isTable());
  EXPECT_EQ(app::numberField(acts().member("actTimeDropAry").asTable().get(1), "from"), 12);
  EXPECT_EQ(app::numberField(acts().member("activitydinnerTmpl"), "fromhour"), 8) << "the first row only";
  EXPECT_TRUE(acts().member("rechargeTimeTmpl").asTable().get(1).isTable());
  EXPECT_EQ(acts().call("GetGrowupPlanlist", {}).asTable().length(), 2u);
  // The arguments are passed as a pointer and a count, so the value needs a name and must live
  // until the call returns.
  const core::Value day(1);
  EXPECT_EQ(acts().call("GetTaskList", core::Args(&day, 1)).asTable().get(1), core::Value(1101));
  // The first argument is left nil and the second asks for type 1. That skips payment 1, which is
  // of type 3, and makes 102 the first result.
  const core::Value cardArgs[] = {core::Value(), core::Value(1)};
  EXPECT_EQ(app::numberField(acts().call("GetPaymentTmpl", core::Args(cardArgs, 2)).asTable().get(1), "id"), 102);
  EXPECT_EQ(app::textField(acts().call("GetActivityList", {}).asTable().get(1), "acname"), "sign");
}

}  // namespace
