// The event button's dot, page by page, over the events manager on tables
// given as texts.

#include "app/controls/common/recordfamily.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/city/eventdot.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

constexpr std::int64_t kNoon = economytest::kNoon;  // 2026-03-10 12:00 UTC
constexpr double kHour = 3600, kDay = 86400;

// The value lists given to sync below are positional: they follow the field order declared here,
// so the third number of a "player" row lands in acpointGetTime. A field added or moved here has
// to be matched in player, dinner and every sync call of the table.
constexpr const char* kSchema = R"({
  "player": {"fields": [{"name": "payment", "type": "number"}, {"name": "level", "type": "number"},
                        {"name": "acpointGetTime", "type": "number"}]},
  "sign": {"fields": [{"name": "amount", "type": "number"}, {"name": "lastSignTime", "type": "number"}]},
  "firstpay": {"fields": [{"name": "amount", "type": "number"}]},
  "activitydinner": {"fields": [{"name": "times", "type": "number"}, {"name": "getTimes", "type": "number"},
                                {"name": "refreshTime", "type": "number"}]},
  "recharge": {"fields": [{"name": "actId", "type": "number"}, {"name": "gropId", "type": "number"},
                          {"name": "endTime", "type": "number"}, {"name": "rechargeParam", "type": "number"},
                          {"name": "bitGetReward", "type": "number"}, {"name": "refreshTime", "type": "number"}]},
  "paygrowplan": {"fields": [{"name": "taken", "type": "number"}]},
  "paydailyreward": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "endTime", "type": "number"},
                                {"name": "refreshTime", "type": "number"}]},
  "aimTask": {"fields": [{"name": "tmplId", "type": "number"}]},
  "task": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "value", "type": "number"},
                      {"name": "completeTmplId", "type": "number"}]}
})";

// The events manager over its tables given as texts: sign-in days 1 to 3,
// a noon drop window, dinner from 8 to 24 twice a day, growth tiers at 5,
// 10 and 15, month card 31, aim day 1 of four quests, and one recharge
// activity of a cumulative rule whose tiers are 30 and 150; the game's
// files for the rest.
std::map<std::string, std::string> eventTables() {
  // The keys are the exact names asked of the reader, so payment keeps its .json ending while the
  // others have none. Row 1 of activityrecharge is tied to its tiers by number: they sit in
  // config/activity/recharge/1.
  return {
      {"config/activity/sign/sign", "{{id = 1}, {id = 2}, {id = 3}}"},
      {"config/activity/acttimedrop/activitytimedrop", "{{actpoint = 50, from = 12, to = 14}}"},
      {"config/activity/activitydinner", "{{fromhour = 8, tohour = 24, gettimes = 2}}"},
      {"config/payment/paygrowplan", "{{playerLv = 5}, {playerLv = 10}, {playerLv = 15}}"},
      {"config/payment/payment.json",
       R"([{"id": 31, "type": 1, "title": "card", "costmoney": {}, "currencyValue": 1}])"},
      {"config/aimtask/aimtask", "{{tasks = {1101, 1102, 1103, 1104}}}"},
      {"config/activity/activityrecharge", "{{name = \"total\", type = 2}}"},
      {"config/activity/recharge/1", "{{id = 1, value = 30}, {id = 2, value = 150}}"},
  };
}

// The quest manager over templates that all aim at 10.
core::Ref<app::ManagerBase> taskTemplates(app::MyApp& app, const std::string& key) {
  // The reader ignores the name it is asked for, so quest 1102 aims at 10 like any other template.
  // That is why a value of 4 is short and 10 is enough in the seven-day goals test.
  task::TaskMgr::Options o;
  o.reader = [](std::string_view) -> std::optional<std::string> { return "{value = 10}"; };
  return core::Ref<app::ManagerBase>(new task::TaskMgr(app, key, std::move(o)));
}

// A test changes records through sync, or a table through the map, and then asks dot for one page.
// The answer comes from the real events manager, whose reader is wired to this fixture's map, so
// records, tables and the time passed in decide the result together.
class EventDot : public economytest::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    // The base fixture is set up first and its schema is then replaced by the small one above. The
    // reset after it leaves no rows, which the first check of SignIn counts on.
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "event dot schema"));
    data().resetData();
    tables = eventTables();
    standIns_
        .manager(activity::ActivityManager::kKey,
                 [this](app::MyApp& app, const std::string& key) {
                   activity::ActivityManager::Options o;
                   // The lambda holds the fixture and looks the name up on each read, so a test
                   // can replace a table after SetUp as long as the manager has not read it yet. A
                   // name that is not in the map falls back to the game's own file.
                   o.reader = [this](std::string_view name) -> std::optional<std::string> {
                     auto it = tables.find(std::string(name));
                     return it == tables.end() ? app::gameFileReader()(name) : std::optional<std::string>(it->second);
                   };
                   o.pageIndex = std::map<std::string, double>{};
                   return core::Ref<app::ManagerBase>(new activity::ActivityManager(app, key, std::move(o)));
                 })
        .manager(task::TaskMgr::kKey, taskTemplates);
    // The server clock stands at noon, while dot passes its own time. The dinner test asks about
    // 13:30 without moving this clock.
    wire.serverClockAt(kNoon);
  }
  // All three fields are written at once, so a test that wants to change one has to repeat the
  // other two.
  void player(double payment, double level, double acpointGetTime) {
    sync("player", {{1, {core::Value(payment), core::Value(level), core::Value(acpointGetTime)}}});
  }
  bool dot(const char* page, double now = kNoon) { return city::eventdot::PageHasDot(*app_, page, now); }
  // This is the app's own manager instance, so a field set through it, such as dinnerTimes, is
  // there when the dot is worked out.
  activity::ActivityManager& acts() { return *app_->manager<activity::ActivityManager>(); }
  void dinner(double times, double getTimes, double refreshTime) {
    sync("activitydinner", {{1, {core::Value(times), core::Value(getTimes), core::Value(refreshTime)}}});
  }

  std::map<std::string, std::string> tables;
  testsupport::Wire wire;
  testsupport::StandIns standIns_;
};

TEST_F(EventDot, SignIn) {
  player(0, 1, kNoon);
  EXPECT_TRUE(dot("sign")) << "no row, a table from day 1";
  // February 2026 has 28 days, so going back 28 days from 10 March gives 10 February. The same day
  // number reads as already signed today.
  sync("sign", {{1, {core::Value(1), core::Value(kNoon - 28 * kDay)}}});  // the 10th of last month
  EXPECT_FALSE(dot("sign")) << "only the day of the month is compared";
  sync("sign", {{1, {core::Value(1), core::Value(kNoon - kDay)}}});
  EXPECT_TRUE(dot("sign"));
  // Time 0 falls on another day of the month than the 10th, so the date would allow a sign-in. The
  // dot is missing because the amount of 3 has used up the table's three days.
  sync("sign", {{1, {core::Value(3), core::Value(0)}}});
  EXPECT_FALSE(dot("sign")) << "every day signed";
}

TEST_F(EventDot, SignInWalksTheDaysUpToTheFirstGap) {
  // With ids 1, 2 and 4 the walk ends at 2, and an amount of 2 has signed all of it. Counting the
  // rows instead would give 3 days and wrongly leave one open.
  tables["config/activity/sign/sign"] = "{{id = 1}, {id = 2}, {id = 4}}";
  player(0, 1, kNoon);
  sync("sign", {{1, {core::Value(2), core::Value(0)}}});
  EXPECT_FALSE(dot("sign")) << "day 3 is missing and the walk stops there";
}

// The cases build on each other: no rows are cleared between them, so their order matters. The
// third case still has the payment of 6 from the second, and the paygrowplan cases still have
// level 12 from the case before them.
TEST_F(EventDot, FirstTopUpGrowthPlanAndMonthCard) {
  struct Case {
    const char* page;
    std::function<void()> given;
    bool dot;
  } cases[] = {
      {"firstblood", [this] { player(0, 1, 0); }, false},
      {"firstblood", [this] { player(6, 1, 0); }, true},
      {"firstblood",
       [this] {
         sync("firstpay", {{1, {core::Value(6)}}});
       },
       false},
      {"growup", [this] { player(0, 12, 0); }, false},  // not bought
      {"growup",
       [this] {
         // The taken value is a set of bits, the lowest for tier 1. Level 12 reaches the tiers at
         // 5 and 10; a value of 1 marks the first as taken and leaves the second open. The next
         // case's 3 marks both.
         sync("paygrowplan", {{1, {core::Value(1)}}});
       },
       true},  // tier 2 at 10
      {"growup",
       [this] {
         sync("paygrowplan", {{1, {core::Value(3)}}});
       },
       false},
      {"card",
       [this] {
         // The three card cases change one time each. Here the card runs until tomorrow and was
         // last refreshed yesterday, so today's reward waits; a refresh one hour ago takes the dot
         // away.
         sync("paydailyreward", {{1, {core::Value(31), core::Value(kNoon + kDay), core::Value(kNoon - kDay)}}});
       },
       true},
      {"card",
       [this] {
         sync("paydailyreward", {{1, {core::Value(31), core::Value(kNoon + kDay), core::Value(kNoon - kHour)}}});
       },
       false},
      {"card",
       [this] {
         // The refresh is from yesterday again, so the end one second before now is what removes
         // the dot.
         sync("paydailyreward", {{1, {core::Value(31), core::Value(kNoon - 1), core::Value(kNoon - kDay)}}});
       },
       false},
      {"dailysell", [] {}, false},
      {"code", [] {}, false},
  };
  for (const Case& c : cases) {
    c.given();
    EXPECT_EQ(dot(c.page), c.dot) << c.page;
  }
}

// A taken set the client cannot read as a whole number reads as nothing
// taken, as the growth plan page reads it: the dot then shows the tiers the
// page offers (level 12 reaches tiers 1 and 2).
TEST_F(EventDot, GrowthPlanTakenPastAWholeNumber) {
  // 9.3e18 lies just above the largest signed 64-bit integer, about 9.22e18, so it is finite and
  // whole and still does not fit. The value 2 marks tier 2 alone, which leaves tier 1 to be
  // offered.
  struct Case {
    double taken;
    bool dot;
  } cases[] = {
      {1e300, true},
      {-1e300, true},
      {std::nan(""), true},
      {9.3e18, true},
      {std::numeric_limits<double>::infinity(), true},
      {-1, false},   // every bit set
      {3.5, false},  // tiers 1 and 2, the fraction dropped
      {2, true},
  };
  player(0, 12, 0);
  for (const Case& c : cases) {
    sync("paygrowplan", {{1, {core::Value(c.taken)}}});
    EXPECT_EQ(dot("growup"), c.dot) << c.taken;
  }
}

TEST_F(EventDot, TimedActionPointsAndDinner) {
  const double halfPastOne = kNoon + 1.5 * kHour;
  // Two things can light this page: timed action points and dinner. At 13:30 a last take at 12:10
  // is 4800 s old, too recent for the points, so in the later rows dinner alone decides.
  struct Case {
    double lastTake;
    double dinnerTimes;
    bool row;
    bool dot;
  } cases[] = {
      {kNoon - kHour, 0, false, true},  // 9000 s > 7200 s
      {kNoon + 600, 0, false, false},   // 12:10
      {kNoon + 600, 1, true, true},     // the dinner flag, takes left
      {kNoon + 600, 0, true, false},    // nothing to take
  };
  for (const Case& c : cases) {
    player(0, 1, c.lastTake);
    // A dinner record from an earlier case would otherwise stay, and the cases with row false need
    // none.
    data().DeletePlayerDataAll("activitydinner");
    if (c.row) dinner(0, 0, 0);
    acts().dinnerTimes = c.dinnerTimes;
    EXPECT_EQ(dot("dinner", halfPastOne), c.dot) << c.lastTake - kNoon << " " << c.dinnerTimes;
  }
  // The last case left the points take at 12:10, so the points stay quiet. Two takes refreshed at
  // 11:00 today reach the table's gettimes of 2, and the raised dinner flag no longer helps.
  dinner(0, 2, kNoon - kHour);
  acts().dinnerTimes = 1;
  EXPECT_FALSE(dot("dinner", halfPastOne)) << "today's takes are used up";
}

TEST_F(EventDot, SevenDayGoalsAndTheWholeButton) {
  // Quest 1102 belongs to aim day 1. A value of -1 gives a dot once completeTmplId names the
  // quest; otherwise the value has to reach the template's 10.
  struct Case {
    double value, completeTmplId;
    bool dot;
  } cases[] = {{-1, 0, false}, {-1, 1102, true}, {4, 1102, false}, {10, 1102, true}};
  for (const Case& c : cases) {
    sync("task", {{1, {core::Value(1102), core::Value(c.value), core::Value(c.completeTmplId)}}});
    EXPECT_EQ(dot("aim"), c.dot) << c.value << " " << c.completeTmplId;
  }
  // These lines silence one page after another: a quest at 4 of 10, all sign-in days used, action
  // points taken at this very moment, and no payment. The later change of the payment to 6 is then
  // the sole cause of the button's dot.
  sync("task", {{1, {core::Value(1102), core::Value(4), core::Value(1102)}}});
  sync("sign", {{1, {core::Value(3), core::Value(0)}}});
  player(0, 1, kNoon);
  sync("firstpay", {{1, {core::Value(0)}}});
  EXPECT_FALSE(city::eventdot::AnyDot(*app_, kNoon)) << "no page has a dot";
  player(6, 1, kNoon);
  EXPECT_TRUE(city::eventdot::AnyDot(*app_, kNoon)) << "the first payment waits";
}

// Every record counts, ended or not; a record of no calendar row never
// reaches.
TEST_F(EventDot, RechargeTiers) {
  // The tiers are 30 and 150, and taken is a bit set. At 149 with bit 1 set, tier 1 is gone and
  // tier 2 is one short; at 150 tier 2 is open. Activity 7 has passed both amounts but has no row
  // in the calendar table.
  struct Case {
    const char* what;
    double actId, endTime, progress, taken;
    bool dot;
  } cases[] = {
      {"nothing reached", 1, kNoon + kDay, 29, 0, false},  {"tier 1 reached", 1, kNoon + kDay, 30, 0, true},
      {"tier 1 taken", 1, kNoon + kDay, 149, 1, false},    {"an ended activity", 1, kNoon - kDay, 150, 1, true},
      {"no calendar row", 7, kNoon + kDay, 150, 0, false},
  };
  for (const Case& c : cases) {
    sync("recharge", {{1,
                       {core::Value(c.actId), core::Value(1), core::Value(c.endTime), core::Value(c.progress),
                        core::Value(c.taken), core::Value(kNoon)}}});
    EXPECT_EQ(dot("recharge"), c.dot) << c.what;
  }
}

}  // namespace
