// The event button's dot, page by page, over a stand-in events manager.

#include "app/models/task/taskmgr.hpp"
#include "app/views/city/eventdot.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/error.hpp"
#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

constexpr std::int64_t kNoon = economytest::kNoon;  // 2026-03-10 12:00 UTC
constexpr double kHour = 3600, kDay = 86400;

constexpr const char* kSchema = R"({
  "player": {"fields": [{"name": "payment", "type": "number"}, {"name": "level", "type": "number"},
                        {"name": "acpointGetTime", "type": "number"}]},
  "sign": {"fields": [{"name": "amount", "type": "number"}, {"name": "lastSignTime", "type": "number"}]},
  "firstpay": {"fields": [{"name": "amount", "type": "number"}]},
  "activitydinner": {"fields": [{"name": "times", "type": "number"}]},
  "paygrowplan": {"fields": [{"name": "taken", "type": "number"}]},
  "paydailyreward": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "endTime", "type": "number"},
                                {"name": "refreshTime", "type": "number"}]},
  "aimTask": {"fields": [{"name": "tmplId", "type": "number"}]},
  "task": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "value", "type": "number"},
                      {"name": "completeTmplId", "type": "number"}]}
})";

core::Value rows(std::initializer_list<std::map<std::string, double>> list) {
  auto t = core::Table::make();
  for (const auto& r : list) {
    auto row = core::Table::make();
    for (const auto& [k, v] : r) row->set(core::Value(k), core::Value(v));
    t->push(core::Value(row));
  }
  return core::Value(t);
}

class ActivityStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline core::Value signDays, windows, dinnerTmpl, tiers, cards, pages;
  static inline double dinnerTimes = 0, dinnerTaken = 0;
  std::string_view typeName() const override { return "ActivityManager"; }
  core::Value member(std::string_view name) override {
    if (name == "m_tSignTemplate") return signDays;
    if (name == "actTimeDropAry") return windows;
    if (name == "activitydinnerTmpl") return dinnerTmpl;
    if (name == "dinnerTimes") return core::Value(dinnerTimes);
    return ManagerBase::member(name);
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method == "GetActivityList") return pages;
    if (method == "ReturnHasDinnerTime") return core::Value(dinnerTaken);
    if (method == "GetGrowupPlanlist") return tiers;
    if (method == "GetPaymentTmpl") return cards;
    if (method == "GetTaskList")
      return core::arg(args, 0).numberOr(0) == 1
                 ? core::Value(
                       core::Table::list({core::Value(1101), core::Value(1102), core::Value(1103), core::Value(1104)}))
                 : core::Value(core::Table::make());
    return ManagerBase::call(method, args);
  }
};

// The quest manager over templates that all aim at 10.
core::Ref<app::ManagerBase> taskTemplates(app::MyApp& app, const std::string& key) {
  task::TaskMgr::Options o;
  o.reader = [](std::string_view) -> std::optional<std::string> { return "{value = 10}"; };
  return core::Ref<app::ManagerBase>(new task::TaskMgr(app, key, std::move(o)));
}

class EventDot : public economytest::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "event dot schema"));
    data().resetData();
    auto days = core::Table::make();
    for (double d : {1, 2, 3}) days->set(core::Value(d), core::Value(core::Table::make()));
    ActivityStandIn::signDays = core::Value(days);
    ActivityStandIn::windows = rows({{{"from", 12}, {"to", 14}}});
    ActivityStandIn::dinnerTmpl = core::Value(core::Table::map({{core::Value("fromhour"), core::Value(8)},
                                                                {core::Value("tohour"), core::Value(24)},
                                                                {core::Value("gettimes"), core::Value(2)}}));
    ActivityStandIn::tiers = rows({{{"playerLv", 5}}, {{"playerLv", 10}}, {{"playerLv", 15}}});
    ActivityStandIn::cards = rows({{{"id", 31}}});
    ActivityStandIn::pages = rows({});
    ActivityStandIn::dinnerTimes = ActivityStandIn::dinnerTaken = 0;
    standIns_.manager<ActivityStandIn>(city::eventdot::kActivityKey).manager(task::TaskMgr::kKey, taskTemplates);
    wire.serverClockAt(kNoon);
  }
  void player(double payment, double level, double acpointGetTime) {
    sync("player", {{1, {core::Value(payment), core::Value(level), core::Value(acpointGetTime)}}});
  }
  bool dot(const char* page, double now = kNoon) { return city::eventdot::PageHasDot(*app_, page, now); }

  testsupport::Wire wire;
  testsupport::StandIns standIns_;
};

TEST_F(EventDot, SignIn) {
  player(0, 1, kNoon);
  EXPECT_TRUE(dot("sign")) << "no row, a table from day 1";
  sync("sign", {{1, {core::Value(1), core::Value(kNoon - 28 * kDay)}}});  // the 10th of last month
  EXPECT_FALSE(dot("sign")) << "only the day of the month is compared";
  sync("sign", {{1, {core::Value(1), core::Value(kNoon - kDay)}}});
  EXPECT_TRUE(dot("sign"));
  auto gap = core::Table::make();
  for (double d : {1, 2, 4}) gap->set(core::Value(d), core::Value(core::Table::make()));
  ActivityStandIn::signDays = core::Value(gap);
  sync("sign", {{1, {core::Value(2), core::Value(0)}}});
  EXPECT_FALSE(dot("sign")) << "day 3 is missing and the walk stops there";
}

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

TEST_F(EventDot, TimedActionPointsAndDinner) {
  const double halfPastOne = kNoon + 1.5 * kHour;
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
    data().DeletePlayerDataAll("activitydinner");
    if (c.row) sync("activitydinner", {{1, {core::Value(0)}}});
    ActivityStandIn::dinnerTimes = c.dinnerTimes;
    EXPECT_EQ(dot("dinner", halfPastOne), c.dot) << c.lastTake - kNoon << " " << c.dinnerTimes;
  }
  ActivityStandIn::dinnerTaken = 2;
  ActivityStandIn::dinnerTimes = 1;
  EXPECT_FALSE(dot("dinner", halfPastOne)) << "today's takes are used up";
}

TEST_F(EventDot, SevenDayGoalsAndTheWholeButton) {
  struct Case {
    double value, completeTmplId;
    bool dot;
  } cases[] = {{-1, 0, false}, {-1, 1102, true}, {4, 1102, false}, {10, 1102, true}};
  for (const Case& c : cases) {
    sync("task", {{1, {core::Value(1102), core::Value(c.value), core::Value(c.completeTmplId)}}});
    EXPECT_EQ(dot("aim"), c.dot) << c.value << " " << c.completeTmplId;
  }
  player(6, 1, kNoon);
  EXPECT_FALSE(city::eventdot::AnyDot(*app_, kNoon)) << "no pages listed";
  ActivityStandIn::pages = core::Value(
      core::Table::list({core::Value(core::Table::map({{core::Value("acname"), core::Value("code")}})),
                         core::Value(core::Table::map({{core::Value("acname"), core::Value("firstblood")}}))}));
  EXPECT_TRUE(city::eventdot::AnyDot(*app_, kNoon));
}

// A method the events manager lacks answers nothing with an info line; an
// error inside one it has answers nothing too but reaches the error hook.
TEST(EventDotAsk, OnlyAMissingMethodIsQuiet) {
  struct Events final : core::HostObject {
    std::string_view typeName() const override { return "Events"; }
    core::Value call(std::string_view method, core::Args args) override {
      if (method == "Broken") core::raise("the list is damaged");
      return HostObject::call(method, args);
    }
  } events;
  struct Case {
    const char* method;
    std::vector<std::string> errors;
  } cases[] = {{"NoSuch", {}}, {"Broken", {"the list is damaged"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_TRUE(city::eventdot::Ask(events, c.method).isNil());
    EXPECT_EQ(testsupport::takeErrors(), c.errors);
  }
}

}  // namespace
