// The shipped operation and condition scripts against recording stand-ins
// of the guide, plot, soldier and war-tutorial managers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/scripthosts.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using task::TaskMgr;

// "guide.guidemgr": AddClientGuide keeps the guide it was given.
class GuideStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  // Static, so the tests can read the guides without holding the manager instance, which the app
  // makes. It outlives a single test, so SetUp has to clear it.
  static inline std::vector<core::Value> guides;
  std::string_view typeName() const override { return "GuideMgr"; }
  core::Value call(std::string_view method, core::Args a) override {
    // Only the one method is replaced; other names keep the base manager's behaviour.
    if (method != "AddClientGuide") return ManagerBase::call(method, a);
    guides.push_back(core::arg(a, 0));
    return {};
  }
};

// "plot.plotmgr": ForceOpenPlot keeps the plot ids.
class PlotStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::vector<double> plots;
  std::string_view typeName() const override { return "PlotMgr"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "ForceOpenPlot") return ManagerBase::call(method, a);
    // An id that is not a number is kept as 0, so a bad call still leaves a trace and fails a
    // comparison with the expected ids.
    plots.push_back(core::arg(a, 0).numberOr(0));
    return {};
  }
};

// "soldier.soldiermanager": HaveSoldierCanUpgrade answers canUpgrade; a
// stack's power is 100 per level plus 1000 per star.
class SoldierStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  // The tests flip this while the app is running; the next call reads the new value, so no manager
  // has to be made again.
  static inline bool canUpgrade = false;
  std::string_view typeName() const override { return "SoldierManager"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method == "HaveSoldierCanUpgrade") return core::Value(canUpgrade);
    // The first argument is the level and the second the star: level 10 with star 2 gives 1000 +
    // 2000 = 3000.
    if (method == "GetSoldierFightPower")
      return core::Value(100 * core::arg(a, 0).numberOr(0) + 1000 * core::arg(a, 1).numberOr(0));
    return ManagerBase::call(method, a);
  }
};

// "guide.guidewarmgr": isGuide, and the cities of the own country.
class WarStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline bool guiding = false;
  static inline std::vector<double> own;
  std::string_view typeName() const override { return "GuideWarMgr"; }
  // The flag is answered as a member rather than through call(), so a script reads isGuide as a
  // field and checkCityOwnCountry as a method.
  core::Value member(std::string_view name) override {
    if (name == "isGuide") return core::Value(guiding);
    return ManagerBase::member(name);
  }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "checkCityOwnCountry") return ManagerBase::call(method, a);
    const double id = core::arg(a, 0).numberOr(0);
    // With an empty list no city belongs to the own country, which is the state SetUp leaves
    // behind.
    return core::Value(std::find(own.begin(), own.end(), id) != own.end());
  }
};

class TaskScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    // The search path is the game's source folder, so the operation and condition scripts under
    // test are the real ones and not fixtures.
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    app::registerScriptHosts();
    playerdata::registerPlayerDataMgr();
    task::registerTaskMgr();
    GuideStandIn::guides.clear();
    PlotStandIn::plots.clear();
    SoldierStandIn::canUpgrade = false;
    WarStandIn::guiding = false;
    WarStandIn::own.clear();
    standIns_.manager<GuideStandIn>("guide.guidemgr")
        .manager<PlotStandIn>("plot.plotmgr")
        .manager<SoldierStandIn>("soldier.soldiermanager")
        .manager<WarStandIn>("guide.guidewarmgr");
    app_ = app::MyApp::create();
    // The schema comes before resetData and before any test adds rows, so both work on the shipped
    // record layout.
    data().setDataStruct(native::playerdata::parseSchema(testsupport::shippedSchema(), "schema"));
    data().resetData();
    testsupport::clearLog();
  }
  // The app is let go and the global pointer to it cleared before the singletons are reset, so the
  // next test starts without a pointer to this app.
  void TearDown() override {
    app_ = nullptr;
    app::AppStatic = nullptr;
    testsupport::resetAppSingletons();
  }
  // The manager pointer is dereferenced unchecked, so this and tasks() may only be used while app_
  // is set, between SetUp and TearDown.
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  TaskMgr& tasks() { return *app_->manager<TaskMgr>(); }
  // A step's filter run on nothing (the team filter reads only records).
  static core::Value step(const core::Value& guide, const char* screen) {
    // A screen's entry may be a single step or a list of steps. If position 1 holds a table, that
    // first step is returned; otherwise the entry itself is, which may be nothing. No filter is
    // run here.
    const core::Value s = guide.asTable().get(screen);
    return s.isTable() && s.asTable().get(1.0).isTable() ? s.asTable().get(1.0) : s;
  }

  core::Ref<app::MyApp> app_;

 private:
  testsupport::StandIns standIns_;
};

TEST_F(TaskScriptsTest, CityGuideOf205) {
  // The operation script runs within this call, so the guide it adds can be checked straight away.
  tasks().TriggerOpt(core::Value(205));
  ASSERT_EQ(GuideStandIn::guides.size(), 1u);
  const core::Value s = step(GuideStandIn::guides[0], "city.uicity");
  ASSERT_TRUE(s.isTable());
  EXPECT_EQ(s.asTable().get("direction"), core::Value("LEFT"));
  EXPECT_EQ(s.asTable().get("sortId"), core::Value(1));
  EXPECT_TRUE(s.asTable().get("hideMask").isNil()) << "the mask shows";
  const core::Value filters = s.asTable().get("filter");
  ASSERT_TRUE(filters.isTable());
  // The two filters are only checked to be callable; they are not run, as this test sets up no
  // city for them.
  EXPECT_TRUE(filters.asTable().get(1.0).isCallable());
  EXPECT_TRUE(filters.asTable().get(2.0).isCallable());
}

TEST_F(TaskScriptsTest, WarMapAndTeamGuideOf226) {
  tasks().TriggerOpt(core::Value(226));
  ASSERT_EQ(GuideStandIn::guides.size(), 1u);
  const core::Value& guide = GuideStandIn::guides[0];
  const core::Value war = step(guide, "campaignmap.mapscene");
  EXPECT_EQ(war.asTable().get("direction"), core::Value("UP"));
  EXPECT_EQ(war.asTable().get("sortId"), core::Value(1));
  const core::Value team = step(guide, "team.uiteam");
  EXPECT_EQ(team.asTable().get("sortId"), core::Value(2));
  const core::Value filter = team.asTable().get("filter");
  ASSERT_TRUE(filter.isCallable());
  // The filter is called without arguments and reads the player data anew each time. The same
  // callable therefore goes from false to true to false as the rows below arrive.
  EXPECT_FALSE(filter.asCallable().call({}).truthy()) << "no team at position 2";
  testsupport::syncRecord(data(), "team", 71, {{"pos", core::Value(2)}});
  EXPECT_TRUE(filter.asCallable().call({}).truthy()) << "the team has no soldiers";
  // The row belongs to the team through teamId 71, the data id of the team row above. Its amount
  // of 10 gives the team soldiers, so there is nothing left to point at.
  testsupport::syncRecord(data(), "teamsoldier", 5, {{"teamId", core::Value(71)}, {"amount", core::Value(10)}});
  EXPECT_FALSE(filter.asCallable().call({}).truthy());
}

TEST_F(TaskScriptsTest, PlotOf6017OnlyWhileASoldierCanBeUpgraded) {
  // The first run, with canUpgrade still false, must record nothing. Only then does the single
  // 6017 at the end prove that the second run opened it.
  tasks().TriggerOpt(core::Value(6017));
  EXPECT_TRUE(PlotStandIn::plots.empty());
  SoldierStandIn::canUpgrade = true;
  tasks().TriggerOpt(core::Value(6017));
  EXPECT_EQ(PlotStandIn::plots, std::vector<double>{6017});
}

TEST_F(TaskScriptsTest, ConditionsOpenTheirPlotOnlyInTheirCase) {
  // An empty plots list stands for a condition that does not hold: the expected answer is derived
  // from it, so each row states the outcome only once.
  struct Case {
    const char* name;
    double condition;
    bool guiding;
    std::vector<double> own;
    std::vector<double> plots;
  };
  const Case cases[] = {
      {"2020012 outside the war tutorial", 2020012, false, {}, {}},
      {"2020012 with 3003 not ours", 2020012, true, {3002}, {6044}},
      {"2020012 with 3003 ours", 2020012, true, {3003}, {}},
      {"2051001 with 3002 not ours", 2051001, true, {3003}, {6043}},
      {"2051001 with 3002 ours", 2051001, true, {3002}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotStandIn::plots.clear();
    WarStandIn::guiding = c.guiding;
    // Each war case owns just one of the cities 3002 and 3003, so a condition that looked at the
    // wrong one would give the opposite result.
    WarStandIn::own = c.own;
    EXPECT_EQ(tasks().TriggerCondition(core::Value(c.condition)), core::Value(!c.plots.empty()));
    EXPECT_EQ(PlotStandIn::plots, c.plots);
  }
}

TEST_F(TaskScriptsTest, WeakTeamsConditionOf2051019) {
  // Team 71: one stack of 3001 at level 10, star 2 (from the soldier row).
  testsupport::syncRecord(data(), "team", 71, {{"pos", core::Value(1)}});
  // The star is given only here and not in the teamsoldier row below. The script has to find it
  // through the shared tmplId 3001; without it a soldier would count 1000 instead of 3000.
  testsupport::syncRecord(data(), "soldier", 9, {{"tmplId", core::Value(3001)}, {"star", core::Value(2)}});
  struct Case {
    double amount;
    bool weak;
  };
  // 100 * 10 + 1000 * 2 = 3000 a soldier.
  const Case cases[] = {{3, true}, {4, false}};
  // Three soldiers make 3 * 3000 = 9000, which is weak, and four make 12000, which is not, so the
  // script's limit lies between the two. Writing the same teamsoldier id 5 again changes the one
  // stack rather than adding a second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    PlotStandIn::plots.clear();
    testsupport::syncRecord(data(), "teamsoldier", 5,
                            {{"teamId", core::Value(71)},
                             {"tmplId", core::Value(3001)},
                             {"level", core::Value(10)},
                             {"amount", core::Value(c.amount)}});
    EXPECT_EQ(tasks().TriggerCondition(core::Value(2051019)), core::Value(c.weak));
    EXPECT_EQ(PlotStandIn::plots, c.weak ? std::vector<double>{5025} : std::vector<double>{});
  }
}

TEST_F(TaskScriptsTest, EveryOutpostArrivalConditionHasItsRecord) {
  for (const double id : {1051001.0, 2051002.0, 9051035.0, 17051054.0}) {
    SCOPED_TRACE(id);
    // A condition id without a record throws a script error, so a plain false shows that the
    // record was found and that its checks did not pass.
    EXPECT_EQ(tasks().TriggerCondition(core::Value(id)), core::Value(false)) << "present, and runs nothing";
  }
}

}  // namespace
