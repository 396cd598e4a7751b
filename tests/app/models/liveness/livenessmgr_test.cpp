// The liveness manager over the shipped tables and over tables a test
// gives: the value, the chests' functions, the drop rows, the activities,
// the force tiers and the bonus hours.

#include "app/models/liveness/livenessmgr.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/models/liveness/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using core::Value;
using liveness::LivenessMgr;

// 2026-03-10 00:00:00 at the server's midnight stands for any day.
constexpr double kMidnight = 1773100800;

// The thresholds need not be sorted: {100, 1000, 500} gives a maximum of 1000. The first row takes
// the larger field, 300 of 250 and 300, and the second caps 1200 at 1000. The result is a pair of
// value and maximum, so without thresholds both are 0.
TEST(LivenessRules, TheValueIsTheLargerFieldCappedAtTheLargestThreshold) {
  struct Case {
    std::optional<std::pair<double, double>> record;
    std::vector<double> thresholds;
    std::pair<double, double> shown;
  } cases[] = {
      {std::make_pair(250.0, 300.0), {100, 1000, 500}, {300, 1000}},
      {std::make_pair(1200.0, 0.0), {1000}, {1000, 1000}},
      {std::nullopt, {100, 600}, {0, 600}},     // no record: 0 of the maximum
      {std::make_pair(50.0, 0.0), {}, {0, 0}},  // no thresholds: nothing to fill
  };
  for (const Case& c : cases) EXPECT_EQ(liveness::livenessValue(c.record, c.thresholds), c.shown);
}

// The three rows stand before the first hour, exactly on an hour and after the last one. At 10:00
// no hour of today has come yet, so the current bonus is yesterday's last: midnight - 24 h + 20 h,
// which is midnight - 4 h. At 12:00:00 that hour already counts as current, and the next must be
// strictly later, 20:00. After 20:00 the next wraps to tomorrow's first hour, midnight + 86400 +
// 12 h.
TEST(LivenessRules, TheBonusTimesAreTheHoursAroundNow) {
  const std::vector<double> hours{12, 20};
  const double h = 3600;
  struct Case {
    double now, current, next;
  } cases[] = {
      {kMidnight + 10 * h, kMidnight - 4 * h, kMidnight + 12 * h},           // 10:00: yesterday 20:00, today 12:00
      {kMidnight + 12 * h, kMidnight + 12 * h, kMidnight + 20 * h},          // at 12:00:00 exactly
      {kMidnight + 21 * h, kMidnight + 20 * h, kMidnight + 86400 + 12 * h},  // 21:00
  };
  for (const Case& c : cases) {
    EXPECT_EQ(liveness::forceBonusTime(c.now, kMidnight, hours), c.current) << c.now;
    EXPECT_EQ(liveness::forceNextBonusTime(c.now, kMidnight, hours), c.next) << c.now;
  }
  // An empty hour list has nothing to step to, so both times are 0 and not a time near now.
  EXPECT_EQ(liveness::forceBonusTime(kMidnight, kMidnight, {}), 0);
  EXPECT_EQ(liveness::forceNextBonusTime(kMidnight, kMidnight, {}), 0);
}

class Liveness : public ::testing::Test {
 protected:
  // The reset comes first, so the search path and the registrations belong to this test alone. The
  // log is cleared last: a test that counts errors then sees only those its own body caused.
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    liveness::registerLivenessModels();
    testsupport::clearLog();
  }
  // The test's own reference and the global pointer are dropped before the singletons are reset,
  // so this fixture does not keep the app alive beyond them.
  void TearDown() override {
    app_ = nullptr;
    app::AppStatic = nullptr;
    testsupport::resetAppSingletons();
  }
  // The manager over the given files only ("config/..." to text).
  LivenessMgr& over(std::map<std::string, std::string> files) {
    // The files are captured by value, here and again in the reader, because both lambdas outlive
    // this call and its parameter. The factory is put in place before shipped() creates the app,
    // so a test that wants its own tables calls over() first.
    standIns_.manager(LivenessMgr::kKey, [files](app::MyApp& app, const std::string& key) {
      LivenessMgr::Options o;
      o.reader = [files](std::string_view name) -> std::optional<std::string> {
        auto it = files.find(std::string(name));
        // A name missing from the map reads as an unreadable file. over({}) relies on this to make
        // every table fail to load.
        if (it == files.end()) return std::nullopt;
        return it->second;
      };
      return core::Ref<app::ManagerBase>(core::make<LivenessMgr>(app, key, std::move(o)));
    });
    return shipped();
  }
  // Creates the app on the first call and reuses it after that, so repeated calls in one test work
  // on the same app.
  LivenessMgr& shipped() {
    if (!app_) app_ = app::MyApp::create();
    return *app_->manager<LivenessMgr>();
  }
  // Anything that is not a number becomes -1, so a missing field cannot pass for a real 0.
  static double number(const Value& v) { return v.numberOr(-1); }

  core::Ref<app::MyApp> app_;
  testsupport::StandIns standIns_;
};

TEST_F(Liveness, TheValueReadsThePlayersRecord) {
  LivenessMgr& m = shipped();
  EXPECT_EQ(m.GetLivenessValue(), std::make_pair(0.0, 500.0)) << "no record yet";
  testsupport::syncRecords(*app_->manager<playerdata::PlayerDataMgr>(), "liveness",
                           {{1, {{"liveValue", Value(250)}, {"guideLiveValue", Value(300)}}}});
  EXPECT_EQ(m.GetLivenessValue(), std::make_pair(300.0, 500.0));
  // The call by name gives the same pair as the C++ call, packed into a table under the keys 1 and
  // 2.
  const Value byName = m.invoke("GetLivenessValue");
  ASSERT_TRUE(byName.isTable());
  EXPECT_EQ(byName.asTable().get(Value(1)).numberOr(0), 300);
  EXPECT_EQ(byName.asTable().get(Value(2)).numberOr(0), 500);
}

TEST_F(Liveness, TheChestFunctionsGiveTheLimitsAndDropsOfTheTable) {
  LivenessMgr& m = shipped();
  // The record holds functions, not numbers, so each is fetched by its field name and called with
  // one argument. A missing function gives -1, which no row expects.
  auto call = [&](int chest, const char* fn, double arg) {
    const Value f = app::recordField(m.GetLiveBonusTmpls(chest), fn);
    return f.isCallable() ? f.asCallable().invoke(arg).numberOr(-1) : -1;
  };
  // Neighbouring arguments pin the edges. Chest 2 opens 0 times at 2, 10 at 3 and 40 at 6, but 50
  // at 9, where ten more a step would give 70. The drop id steps from 85000 at 30 to 85001 at 31,
  // and critical changes exactly at 400 and 950.
  struct Case {
    int chest;
    const char* fn;
    double arg, result;
  } cases[] = {
      {1, "openAmt", 0, 99},    {2, "openAmt", 2, 0},     {2, "openAmt", 3, 10},    {2, "openAmt", 6, 40},
      {2, "openAmt", 9, 50},    {3, "openAmt", 5, 0},     {3, "openAmt", 6, 5},     {3, "openAmt", 8, 15},
      {1, "dropId", 30, 85000}, {2, "dropId", 30, 85100}, {1, "dropId", 31, 85001}, {1, "dropId", 61, 85004},
      {2, "dropId", 61, 85104}, {3, "dropId", 45, 85202}, {1, "critical", 950, 10}, {2, "critical", 949, 5},
      {3, "critical", 400, 2},  {1, "critical", 399, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(call(c.chest, c.fn, c.arg), c.result) << c.chest << " " << c.fn << " " << c.arg;
  EXPECT_EQ(number(app::recordField(m.GetLiveBonusTmpls(3), "keyAmt")), 3);
  EXPECT_EQ(m.GetLiveBonusTmpls().asTable().size(), 3u);
  for (double id : {85000.0, 85004.0, 85100.0, 85104.0, 85200.0, 85204.0})
    EXPECT_TRUE(m.GetLiveBonusDropList(id).isTable()) << id;
  // 85004 is the last drop list of the first chest, so the id after it must give nil and not a
  // neighbour's list.
  EXPECT_TRUE(m.GetLiveBonusDropList(85005).isNil());
}

TEST_F(Liveness, TheActivitiesAreListedInOrderAndAMissingOneIsLogged) {
  LivenessMgr& m = shipped();
  core::Ref<core::Table> list = m.GetLiveActivityList();
  ASSERT_EQ(list->size(), 4u);
  EXPECT_NE(list.get(), m.GetLiveActivityList().get()) << "a fresh list each time";
  EXPECT_EQ(app::textField(list->get(Value(2)), "acTime"), "每日13：00-14：00");
  EXPECT_EQ(number(app::recordField(list->get(Value(4)), "acType")), 3);
  // acInfo is a function in some rows and plain text in others, so whoever reads it has to check
  // which one it got.
  EXPECT_TRUE(app::recordField(list->get(Value(2)), "acInfo").isCallable());
  EXPECT_TRUE(app::recordField(list->get(Value(3)), "acInfo").isCallable());
  EXPECT_TRUE(app::recordField(list->get(Value(1)), "acInfo").isText());
  EXPECT_TRUE(m.GetLiveActivityTmpls(5).isNil());
  // Exactly one error means that listing the four activities logged nothing and that the lookup of
  // 5 logged once.
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cant find liveness activity"), std::string::npos);
}

// The lookup takes the first row, from the highest force down, that the given force reaches. 499
// misses both rows of 500 and gets the row of 100, tag 1; 99 falls through to the row of 0, tag 4.
// Sorting has to keep the file's order among equals, or 500 would give tag 3 instead of 2.
TEST_F(Liveness, ForceTiersGoHighestFirstTheFirstOfATieWinning) {
  LivenessMgr& m =
      over({{"config/war/forcebonusdrop",
             "{ {force = 100, tag = 1}, {force = 500, tag = 2}, {force = 500, tag = 3}, {force = 0, tag = 4} }"}});
  const Value all = m.GetForceBonusDropTmpl();
  ASSERT_TRUE(all.isTable());
  std::vector<double> tags;
  for (int i = 1; i <= 4; ++i) tags.push_back(number(app::recordField(all.asTable().get(Value(i)), "tag")));
  EXPECT_EQ(tags, (std::vector<double>{2, 3, 1, 4}));
  struct Case {
    double force, tag;
  } cases[] = {{500, 2}, {499, 1}, {100, 1}, {99, 4}, {9999, 2}};
  for (const Case& c : cases) EXPECT_EQ(number(app::recordField(m.GetForceBonusDropTmpl(c.force), "tag")), c.tag);
}

// With no file readable, each getter still answers with its own kind of nothing: zeros, an empty
// list or nil.
TEST_F(Liveness, UnreadableTablesGiveEmptyListsAndZeros) {
  LivenessMgr& m = over({});
  EXPECT_EQ(m.GetLivenessValue(), std::make_pair(0.0, 0.0));
  EXPECT_EQ(m.GetLiveActivityList()->size(), 0u);
  EXPECT_TRUE(m.GetLiveBonusDropList(85000).isNil());
  EXPECT_TRUE(m.GetForceBonusDropTmpl(1000).isNil());
  EXPECT_EQ(m.GetForceBonusTime(), 0) << "an empty hour table";
  EXPECT_EQ(m.GetForceNextBonusTime(), 0);
  EXPECT_TRUE(m.GetLiveBonusTmpls(1).isNil());
}

}  // namespace
