// The quest catalogue as shipped: every record loads with its rewards in
// order, the war tutorial quests' refusal and client guides, and the
// country-war go-to lists reaching the main bar's country check.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/guide/datamodules.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/scene_app_test.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

core::Value field(const core::Value& t, const char* name) {
  return t.isTable() ? t.asTable().get(name) : core::Value();
}

// A view that records its creations.
class MadeView final : public app::ViewBase {
 public:
  // Views are made by the app from their names, so a test has no pointer to them; recording the
  // name on construction is how it learns that one was opened.
  MadeView(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    made.push_back(getName());
  }
  // Shared by all instances and living across tests, so SetUp and the looping tests clear it.
  static inline std::vector<std::string> made;
};

class CatalogueTest : public testsupport::SceneAppTest {
 protected:
  void SetUp() override {
    freshStart();
    MadeView::made.clear();
    task::registerTaskMgr();
    guide::registerGuideMgr();
    guide::defineGuideDataModules();
    // The data reaches the scene's views through viewUtil.
    app::ViewUtil::registerViewUtilBinding();
    app::ViewUtil::registerViewUtilNodes();
    standIns_.view<MadeView>("task.uitask").service<app::Toasts>(toasts);
    makeApp();
  }
  task::TaskMgr& tasks() { return *app_->manager<task::TaskMgr>(); }
  guide::GuideMgr& guides() { return *app_->manager<guide::GuideMgr>(); }
  // Takes the go-to list out of the quest's template and runs it as the task manager does; a quest
  // without one passes nil on.
  void goTo(double quest) { tasks().DoTaskTmplGoTo(field(tasks().GetTaskTmpl(quest), "goto")); }

  testsupport::RecordingToasts toasts;
  testsupport::StandIns standIns_;
};

// Rewards as (type, param, value) triples in order.
std::vector<std::vector<double>> rewards(const core::Value& tmpl) {
  std::vector<std::vector<double>> out;
  const core::Value list = field(tmpl, "reward");
  // Walks keys from 1 to the first nil, which keeps the file's order. A template without a reward
  // list gives an empty result, and a missing field counts as 0.
  for (double i = 1; list.isTable() && !list.asTable().get(i).isNil(); ++i) {
    const core::Value r = list.asTable().get(i);
    out.push_back({field(r, "type").numberOr(0), field(r, "param").numberOr(0), field(r, "value").numberOr(0)});
  }
  return out;
}

TEST_F(CatalogueTest, EveryRecordLoadsWithItsRewardsInOrder) {
  // The currencies that a reward of type 1 names in its param.
  constexpr double kCoin = 2, kWood = 3, kStone = 4, kHonor = 11;
  struct Case {
    double id, prevId, sort;
    std::vector<std::vector<double>> reward;
  };
  const Case cases[] = {
      {50023, 50016, 1, {{1, kCoin, 1000}, {1, kStone, 750}, {1, kWood, 500}}},
      {50120, 50107, 1, {{1, kCoin, 1200}, {1, kStone, 900}, {1, kWood, 600}}},
      {50130, 50122, 1, {{1, kCoin, 1300}, {1, kStone, 975}, {1, kWood, 650}}},
      {50140, 50133, 1, {{1, kWood, 1400}, {4, 2101, 1}}},
      {61102, 65004, 16, {{1, kStone, 2000}}},
      {62001, 0, 21, {{1, kCoin, 1000}, {1, kStone, 1000}, {8, 62003, 0}}},
      {65000, 0, 2, {{1, kHonor, 500}}},
      {65001, 0, 13, {{1, kHonor, 500}}},
      {65002, 65001, 13, {{1, kHonor, 500}}},
      {65003, 65025, 2, {{1, kHonor, 500}}},
      {65004, 61101, 16, {{1, kHonor, 500}}},
      {65006, 65002, 17, {{1, kHonor, 1000}}},
      {65007, 65006, 17, {{1, kHonor, 1000}}},
      {65021, 61102, 16, {{1, kHonor, 500}}},
      {65022, 65026, 16, {{1, kHonor, 1000}}},
      {65023, 65022, 16, {{1, kCoin, 2000}}},
      {65025, 65000, 2, {{1, kCoin, 1000}}},
      {65026, 65021, 16, {{1, kCoin, 1000}}},
      {65108, 65007, 17, {{1, kHonor, 500}}},
      {65109, 65108, 17, {{1, kHonor, 1000}}},
      {65110, 65109, 17, {{1, kHonor, 1500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const core::Value tmpl = tasks().GetTaskTmpl(c.id);
    ASSERT_TRUE(tmpl.isTable());
    // The fallback is -1 because 0 is a real value here, as in quest 62001's prevId; a missing
    // field must not pass for it.
    EXPECT_EQ(field(tmpl, "prevId").numberOr(-1), c.prevId);
    EXPECT_EQ(field(tmpl, "sort").numberOr(-1), c.sort);
    EXPECT_EQ(rewards(tmpl), c.reward);
    // Compares two truth values, so it fails both when 62001 has a desc and when another quest
    // lacks one.
    EXPECT_EQ(field(tmpl, "desc").isNil(), c.id == 62001) << "only 62001 has no desc";
  }
  // The quest names a guide that the guide manager cannot find, which must come back as nil and
  // not as an error; 50023 shows that the lookup does work.
  EXPECT_EQ(field(tasks().GetTaskTmpl(50130), "guide"), core::Value(50130));
  EXPECT_TRUE(guides().GetGuideTmpl(50130).isNil()) << "no guide file 50130";
  EXPECT_TRUE(guides().GetGuideTmpl(50023).isTable());
}

TEST_F(CatalogueTest, TheWarTutorialQuestsRefuseWhileAnArmyMarchesOrFights) {
  // army holds the fields of the warguidearmy record, where an empty list means no record at all;
  // refused expects the toast, and reopens expects the task window to be made again.
  struct Case {
    double quest;
    std::vector<std::pair<std::string, core::Value>> army;
    bool refused, reopens;
  };
  // A marching army (an end time of 100) and a fighting one (status -1) refuse. An army that
  // merely has a city does not, nor does having none.
  const Case cases[] = {
      {50120, {{"moveEndTime", core::Value(100)}}, true, true},
      {50130, {{"status", core::Value(-1)}}, true, false},
      {50120, {{"cityId", core::Value(3003)}}, false, false},
      {50130, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    // The cases share one app, so records, toasts and made views of the case before are cleared
    // first.
    data().resetData();
    toasts.shown.clear();
    MadeView::made.clear();
    guides().AddClientGuide(core::Value(9999));  // none installed
    if (!c.army.empty()) testsupport::syncRecord(data(), "warguidearmy", 1, c.army);
    goTo(c.quest);
    if (c.refused) {
      ASSERT_EQ(toasts.shown.size(), 1u);
      EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("正在攻城，可先做其他任务"), false));
      EXPECT_TRUE(guides().clientGuide().isNil()) << "the list ended";
    } else {
      EXPECT_TRUE(toasts.shown.empty());
      const core::Value g = guides().clientGuide();
      ASSERT_TRUE(g.isTable());
      // The installed guide leads from the task window through the city and the war map to the
      // city popup, so a step must exist for all four views.
      for (const char* view : {"task.uitask", "city.uicity", "campaignmap.mapscene", "war.uihintcitywar"})
        EXPECT_FALSE(field(g, view).isNil()) << view;
      EXPECT_EQ(field(field(g, "war.uihintcitywar"), "sortId"), core::Value(2));
      const core::Value hole = field(field(g, "city.uicity"), "rect");
      // The two quests share the hole's width but not its place: x is -110 for 50120 and -125 for
      // 50130.
      EXPECT_EQ(field(hole, "x"), core::Value(c.quest == 50120 ? -110.0 : -125.0)) << "the city step's hole";
      EXPECT_EQ(field(hole, "width"), core::Value(115));
    }
    EXPECT_EQ(MadeView::made, c.reopens ? std::vector<std::string>{"task.uitask"} : std::vector<std::string>{});
  }
}

TEST_F(CatalogueTest, TheTreasureBoxQuestTriesItsTwoWarMapAlternativesInOrder) {
  goTo(50140);
  // For this quest the war map's entry is a list of two steps and not a single one. The order is
  // part of the data, since the first step that fits is taken.
  const core::Value map = field(guides().clientGuide(), "campaignmap.mapscene");
  ASSERT_TRUE(map.isTable());
  ASSERT_EQ(map.asTable().length(), 2u);
  EXPECT_EQ(field(field(map.asTable().get(1.0), "rect"), "y"), core::Value(35)) << "the higher hole first";
  EXPECT_EQ(field(field(map.asTable().get(2.0), "rect"), "y"), core::Value(-80));
}

TEST_F(CatalogueTest, CountryWarGoToListsAskTheCountryCheckFirst) {
  // The world map function is closed: every one of them stops at the toast.
  for (double quest : {65000.0, 65003.0, 65025.0, 65108.0, 61102.0, 62001.0, 65021.0}) {
    SCOPED_TRACE(quest);
    toasts.shown.clear();
    goTo(quest);
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("需要开启世界地图"), false));
  }
}

}  // namespace

namespace {

// The battle manager as the delayed trigger reads it by name: its current
// battle's source and rules, or no battle.
class BattleStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  // The app makes the manager by name, so the test sets the battle through this static and needs
  // no pointer. It outlives a test and must be set back to nil after use.
  static inline core::Value field;
  core::Value member(std::string_view name) override { return name == "field" ? field : ManagerBase::member(name); }
};

class DelayedTriggerFiles : public CatalogueTest {
 protected:
  // The base SetUp has already made the app here, so these names are added to a running one,
  // before anything asks for them.
  void SetUp() override {
    CatalogueTest::SetUp();
    more_.manager<BattleStandIn>("combat.combatmanager").view<MadeView>("combat.uimultiprepare");
  }
  // Calls the trigger function of a shipped file without arguments, as a yes or no question. The
  // file must exist; an id without a file fails the expectation first.
  bool test(double id) {
    const core::Value file = guides().GetLsTempGuideTriggerTmpl(id);
    EXPECT_TRUE(file.isTable()) << id;
    return field(file, "triggerFunc").asCallable().call({}).truthy();
  }
  testsupport::StandIns more_;
};

TEST_F(DelayedTriggerFiles, TheMonsterBattlePlotWaitsForTheBestOfThreePrepareScreen) {
  struct Case {
    const char* what;
    bool prepare;
    double source, rules;  // source 0: no battle
    bool fires;
  };
  // The first case meets every condition, and the others spoil one each, so a condition left out
  // of the file would make its case fire.
  const Case cases[] = {
      {"monster, best of three, prepare open", true, 4, 1, true},
      {"no prepare screen", false, 4, 1, false},
      {"no battle", true, 0, 0, false},
      {"another source", true, 3, 1, false},
      {"elimination", true, 4, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the prepare screen of the case before, which would otherwise still count as open.
    scene_->removeAllChildren();
    if (c.prepare) scene_->addChild(core::Ref<engine::Node>(app_->createView("combat.uimultiprepare").get()));
    // A source of 0 stands for no battle, and the manager then answers nil instead of a table.
    BattleStandIn::field =
        c.source > 0 ? core::Value(core::Table::map({{"m_source", c.source}, {"m_rules", c.rules}})) : core::Value();
    EXPECT_EQ(test(2), c.fires);
  }
  BattleStandIn::field = core::Value();
}

TEST_F(DelayedTriggerFiles, APlayerOutsideTheWarMeetsNoWarConditionAndTheEmptyFilesNeverFire) {
  EXPECT_FALSE(test(1)) << "no warjoiner record: the war managers are not asked";
  EXPECT_FALSE(test(101));
  EXPECT_FALSE(test(102));
  // Asked directly and not through test, which expects the file to be there.
  EXPECT_TRUE(guides().GetLsTempGuideTriggerTmpl(103).isNil()) << "no file 103 ships";
}

}  // namespace

namespace {

// The war map's view: the markers in use by key, and the camera moves.
class WarMapViewStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  // Keyed as the map view names its cities, for example campaignmap.uiwarcity_3003; a city without
  // an entry has no marker in use.
  std::map<std::string, core::Ref<engine::Node>> markers;
  std::vector<double> moves;
  core::Value member(std::string_view name) override {
    if (name != "m_tUsedCity") return ViewBase::member(name);
    // Builds a new table on every read, so markers added later are seen by the next read.
    auto t = core::Table::make();
    for (const auto& [key, m] : markers) t->set(core::Value(key), core::Value(m));
    return core::Value(t);
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "MoveCameraToCity") return ViewBase::call(method, args);
    // Notes the city that the camera was sent to, by its first argument; nothing really moves.
    moves.push_back(core::arg(args, 0).numberOr(0));
    return {};
  }
};

// "campaignmap.mapscene" with its map view; "war.uihintcitywar" with its
// seven operation buttons.
class WarSceneStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  // Null until warMap fills it; up to then mapView is answered by the base class.
  core::Ref<WarMapViewStandIn> map;
  core::Value member(std::string_view name) override {
    return name == "mapView" && map ? core::Value(core::Ref<engine::Node>(map.get())) : ViewBase::member(name);
  }
};
class CityWarPopupStandIn final : public app::ViewBase {
 public:
  CityWarPopupStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    // The buttons are not added to the popup; the tests only compare their addresses with the node
    // that a step points at.
    for (int i = 0; i < 7; ++i) buttons.push_back(engine::Node::create());
  }
  std::vector<core::Ref<engine::Node>> buttons;
  core::Value member(std::string_view name) override {
    if (name != "Button") return ViewBase::member(name);
    auto t = core::Table::make();
    // Keys count from 1 as the data files expect, so buttons[4] is found under 5.
    for (std::size_t i = 0; i < buttons.size(); ++i) t->set(static_cast<double>(i + 1), core::Value(buttons[i]));
    return core::Value(t);
  }
};

class WarClientGuides : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    more_.view<WarSceneStandIn>("campaignmap.mapscene")
        .view<WarMapViewStandIn>("campaignmap.campaignmap")
        .view<CityWarPopupStandIn>("war.uihintcitywar");
    guide::registerGuideWarMgr();
  }
  // Puts a war scene with its map view on the running scene, with a marker for the given cities.
  // The reference stays good because the scene holds the view, until its children are removed.
  WarSceneStandIn& warMap(std::vector<double> markedCities) {
    auto scene = core::Ref<app::ViewBase>(app_->createView("campaignmap.mapscene").get());
    auto* s = dynamic_cast<WarSceneStandIn*>(scene.get());
    s->map = core::Ref<WarMapViewStandIn>(
        dynamic_cast<WarMapViewStandIn*>(app_->createView("campaignmap.campaignmap").get()));
    for (double c : markedCities)
      s->map->markers["campaignmap.uiwarcity_" + std::to_string(static_cast<int>(c))] = engine::Node::create();
    scene_->addChild(core::Ref<engine::Node>(scene.get()));
    return *s;
  }
  // Asks the guide manager which step of the installed client guide fits the views now on screen;
  // empty when none does.
  std::optional<guide::Match> match() { return guides()._triggerGuideInfoByTmpl(guides().clientGuide()); }
  testsupport::StandIns more_;
};

TEST_F(WarClientGuides, TheWarMapStepsMoveTheCameraAndPointAtTheTutorialCitysMarker) {
  struct Case {
    double quest, city;
    bool marked, army;
    std::optional<double> holeY;  // none: no step
  };
  // Without a marker there is no step to show. For 50140 the army's record decides between the two
  // alternatives: with it the hole is at 35, without it at -80.
  const Case cases[] = {
      {50120, 3003, true, false, -80}, {50120, 3003, false, false, std::nullopt},
      {50130, 3004, true, false, -60}, {50140, 3005, true, true, 35},
      {50140, 3005, true, false, -80}, {50140, 3005, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.quest)) + (c.army ? " army" : "") + (c.marked ? " marked" : ""));
    // Drops the war scene of the case before, so that its markers cannot be matched in this one.
    scene_->removeAllChildren();
    data().resetData();
    if (c.army) testsupport::syncRecord(data(), "warguidearmy", 1, {{"cityId", core::Value(3005)}});
    // The guide is installed first and the map appears after it, the order in which a player would
    // meet them.
    goTo(c.quest);
    WarSceneStandIn& map = warMap(c.marked ? std::vector<double>{c.city} : std::vector<double>{});
    const std::optional<guide::Match> m = match();
    EXPECT_FALSE(map.map->moves.empty()) << "the camera goes to the city";
    // The expectation above does not stop the test, so the list is checked again before front(),
    // which is undefined on an empty one.
    if (!map.map->moves.empty()) {
      EXPECT_EQ(map.map->moves.front(), c.city) << "no mapping yet: the id itself";
    }
    if (!c.holeY) {
      EXPECT_FALSE(m.has_value());
      continue;
    }
    ASSERT_TRUE(m.has_value());
    // At most one marker is set in a case, so the first entry is the tutorial city's.
    EXPECT_EQ(m->view.get(), map.map->markers.begin()->second.get());
    EXPECT_EQ(field(field(m->info, "rect"), "y"), core::Value(*c.holeY));
  }
}

TEST_F(WarClientGuides, ThePopupStepPointsAtTheCityBattleOrTheDispatchButton) {
  // The second number is the button's key in the popup's table, counted from 1; it is lowered by
  // one for the vector below.
  for (const auto& [quest, button] : std::vector<std::pair<double, std::size_t>>{{50120, 5}, {50130, 5}, {50140, 1}}) {
    SCOPED_TRACE(quest);
    scene_->removeAllChildren();
    goTo(quest);
    auto popup = core::Ref<app::ViewBase>(app_->createView("war.uihintcitywar").get());
    scene_->addChild(core::Ref<engine::Node>(popup.get()));
    // Matched after the popup is on the scene, since a step is found through the view it belongs
    // to.
    const std::optional<guide::Match> m = match();
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->view.get(), dynamic_cast<CityWarPopupStandIn&>(*popup).buttons[button - 1].get());
    EXPECT_EQ(field(m->info, "sortId"), core::Value(2));
  }
}

}  // namespace
