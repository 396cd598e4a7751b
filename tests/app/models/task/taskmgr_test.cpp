/*
 * Runs the quest manager inside a small app with fixture templates, real player data, and
 * recorders in place of reward flights, toasts, scene entries and reports. Task rows go in through
 * row() and server pushes through clientOpt(), and the tests then read what the recorders kept.
 * Go-to lists and condition records are mostly written as script text and parsed by read(), with
 * C++ callables put in where a run has to be counted. The recorders are partly static and partly
 * fixture fields, so SetUp clears the static ones before it makes the app. An empty scene is
 * running in each test and serves as the place where views are looked up and as the fallback
 * anchor for rewards.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/models/task/task_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/session_stand_in.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using task::TaskMgr;

// A node with one method, Hit, that keeps its arguments.
class Probe final : public engine::Node {
 public:
  std::string_view typeName() const override { return "Probe"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "Hit") return Node::call(method, args);
    // The arguments are copied into a vector of their own, so a test can look at them after the
    // run, including how many were passed.
    hits.emplace_back(args.begin(), args.end());
    return {};
  }
  std::vector<std::vector<core::Value>> hits;
};

// A manager with one method, Note, that keeps its first argument.
class NoteMgr final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::vector<std::string> notes;
  std::string_view typeName() const override { return "NoteMgr"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "Note") return ManagerBase::call(method, args);
    // Kept as display text, so the tests can compare with plain strings.
    notes.push_back(core::toDisplayText(core::arg(args, 0)));
    return {};
  }
};

// A view made by name that the run can reach before it is on screen.
class MadeView final : public app::ViewBase {
 public:
  MadeView(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    // Only the arguments reach the record, not the view's name, so a test can see what the go-to
    // entry passed on after taking the name off.
    made.emplace_back(args.begin(), args.end());
    last = this;
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "Hit") return ViewBase::call(method, args);
    // Hits are counted in a static because the view may be gone when the test looks. Only the view
    // made last counts, so a call that reached an older one would not.
    if (this == last) ++lastHits;
    return {};
  }
  static inline std::vector<std::vector<core::Value>> made;
  // The last one made, compared only: the run may have let it go.
  static inline const MadeView* last = nullptr;
  static inline int lastHits = 0;
};

// One reward flight as the manager asked for it. The anchor is a plain pointer that keeps nothing
// alive and is only compared with nodes the test still holds.
struct Flown {
  double type, param, amount;
  engine::Node* anchor;
};

class TaskMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    native::NetWork::instance().reset();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    flown.clear();
    NoteMgr::notes.clear();
    MadeView::made.clear();
    MadeView::last = nullptr;
    MadeView::lastHits = 0;
    testsupport::ReportsStandIn::gameData.clear();
    standIns_
        .manager(TaskMgr::kKey,
                 [this](app::MyApp& app, const std::string& key) {
                   // The manager gets its fixture reader and its flight recorder through its
                   // options, so no template is read from the shipped config and no reward is
                   // really animated.
                   TaskMgr::Options o;
                   o.reader = tasktest::fixtureReader();
                   o.flight = [this](const app::DropFlight& e, engine::Node* anchor) {
                     flown.push_back({e.droptype, e.dropparam, e.dropamount, anchor});
                   };
                   return core::Ref<app::ManagerBase>(new TaskMgr(app, key, std::move(o)));
                 })
        .manager<NoteMgr>("note.notemgr")
        .view<MadeView>("probe.madeview")
        .service<app::Session>(session_)
        .service<app::Toasts>(toasts);
    app_ = app::MyApp::create();
    // An entry is only noted by name; no scene is built. A test that needs the entered scene to be
    // open has to add a node with that name itself.
    app_->setSceneEntry([this](std::string_view name, core::Args) {
      entered.emplace_back(name);
      return core::Value();
    });
    data().setDataStruct(native::playerdata::parseSchema(testsupport::shippedSchema(), "schema"));
    data().resetData();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    testsupport::clearLog();
  }
  // The scene and the app go before the network and the singletons are reset. The flight and scene
  // entry callbacks capture this fixture, so the app must not outlive it.
  void TearDown() override {
    engine::Director::instance().reset();
    app_ = nullptr;
    app::AppStatic = nullptr;
    native::NetWork::instance().reset();
    testsupport::resetAppSingletons();
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  TaskMgr& tasks() { return *app_->manager<TaskMgr>(); }
  // One row of "task".
  void row(double dataId, double tmplId, double value, double complete = 0) {
    // Writing the same dataId again changes that row, which is how a test lets a quest advance. A
    // complete value other than 0 names the quest whose reward still waits to be claimed.
    testsupport::syncRecord(
        data(), "task", dataId,
        {{"tmplId", core::Value(tmplId)}, {"value", core::Value(value)}, {"completeTmplId", core::Value(complete)}});
  }
  // Builds the push as the network would deliver it and polls at once, so its handler has run when
  // this returns. The fields are read in the order they are written: the type, then param, then a
  // second number that is 0 here.
  void clientOpt(double param) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Base_ClientOpt);
    m->Write(param);
    m->Write(0.0);
    native::NetWork::instance().injectReceived(m);
    native::NetWork::instance().poll();
  }
  static core::Value read(const char* text) { return script::readDocument(text, false).value(); }

  std::vector<Flown> flown;
  std::vector<std::string> entered;
  testsupport::RecordingToasts toasts;
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;

 private:
  testsupport::ReportsStandIn session_;
  testsupport::StandIns standIns_;
};

TEST_F(TaskMgrTest, TemplatesAreReadOnceAndMissingOnesAgain) {
  const core::Value a = tasks().GetTaskTmpl(101);
  ASSERT_TRUE(a.isTable());
  // The addresses are compared, not the contents: a second read that built an equal table would
  // fail here.
  EXPECT_EQ(&a.asTable(), &tasks().GetTaskTmpl(101).asTable()) << "the HUD compares templates by identity";
  EXPECT_TRUE(tasks().GetTaskTmpl(4242).isNil());
  // A file that appears later is found: nothing was kept for the miss.
  const std::string dir = testsupport::tempDir();
  std::string late = dir + "/tasks";
  std::filesystem::create_directories(late);
  TaskMgr::Options o;
  // A second manager with its own reader on an empty folder, so the miss and the later hit cannot
  // be answered from templates the first one has already kept.
  o.reader = app::configFolderReader(dir);
  auto fresh = core::Ref<TaskMgr>(new TaskMgr(*app_, "task.fresh", std::move(o)));
  EXPECT_TRUE(fresh->GetTaskTmpl(7).isNil());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next lookup reads it.
  std::ofstream(late + "/7") << "{id = 7, name = \"迟到\"}";
  EXPECT_TRUE(fresh->GetTaskTmpl(7).isTable());
}

TEST_F(TaskMgrTest, AdvancesReportTheLeftQuestAndFlyInGrantedRewards) {
  // The manager is fetched before any row arrives, so that it is there to see the first change.
  tasks();
  row(1, 101, 2);
  EXPECT_TRUE(testsupport::ReportsStandIn::gameData.empty()) << "the first change only records";
  // Row 1 jumps from 101 straight to 103. That is one report, for the quest left, but two rewards,
  // because 102 was passed on the way and its item is granted too.
  row(1, 103, 0);
  ASSERT_EQ(testsupport::ReportsStandIn::gameData.size(), 1u);
  EXPECT_EQ(testsupport::ReportsStandIn::gameData[0], "8,nil,【主线】招募士兵,101");
  // 102's item, then 101's currency; no HUD: the running scene anchors.
  ASSERT_EQ(flown.size(), 2u);
  EXPECT_EQ(flown[0].type, 4);
  EXPECT_EQ(flown[0].param, 3001);
  EXPECT_EQ(flown[1].type, 1);
  EXPECT_EQ(flown[1].anchor, scene_.get());
  // A player reset: the next change only records again.
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  row(1, 101, 0);
  // The row moves on to 102 while 101 is still named as complete. Leaving 101 is reported, which
  // makes two reports in all, but the flights stay at the two from before.
  row(1, 102, 0, 101);
  EXPECT_EQ(testsupport::ReportsStandIn::gameData.size(), 2u) << "101 left with its reward waiting";
  EXPECT_EQ(flown.size(), 2u) << "a waiting reward flies in at the claim";
}

// The anchor is narrowed step by step: no HUD, a HUD with an unnamed child, a child with the right
// name, and at last the bound field. Only the last step moves it away from the running scene.
TEST_F(TaskMgrTest, FlyInsStartAtTheHudsBoundTaskButton) {
  tasks();
  EXPECT_EQ(TaskMgr::rewardAnchor(), scene_.get()) << "no HUD: the running scene";
  auto hud = engine::Node::create();
  hud->setName(TaskMgr::kHudView);
  auto bg = engine::Node::create();
  hud->addChild(bg);
  scene_->addChild(hud);
  EXPECT_EQ(TaskMgr::rewardAnchor(), scene_.get()) << "a node merely named btTaskBg is not the field";
  bg->setName("btTaskBg");
  EXPECT_EQ(TaskMgr::rewardAnchor(), scene_.get());
  // Binding the field is what counts; the node's name has no part in the lookup.
  app::ViewUtil::SetBoundField(*hud, "btTaskBg", app::nodebits::nodeValue(bg.get()));
  EXPECT_EQ(TaskMgr::rewardAnchor(), bg.get());
}

TEST_F(TaskMgrTest, GlowAndViewClosers) {
  row(17, 103, 0);
  row(23, 1500, 0);
  EXPECT_EQ(tasks().checkHighlight(), std::make_pair(false, true));
  // The same answer as the pair above, but through the call scripts use, where the two flags come
  // back in a table at positions 1 and 2.
  const core::Value glow = tasks().invoke("checkHighlight");
  EXPECT_EQ(glow.asTable().get(1.0), core::Value(false));
  EXPECT_EQ(glow.asTable().get(2.0), core::Value(true));
  auto top = core::Ref<engine::Node>(new Probe);
  top->setName("popup");
  auto deep = core::Ref<engine::Node>(new Probe);
  deep->setName("deep");
  scene_->addChild(top);
  top->addChild(deep);
  // Scripts may name a view that sits inside another one. The call must then leave it alone and
  // not search the tree, unlike type 3 entries, which do find deeper views.
  TaskMgr::CloseView("deep");
  EXPECT_EQ(deep->getParent(), top.get()) << "only direct children are closed";
  TaskMgr::CloseView("popup");
  EXPECT_EQ(top->getParent(), nullptr);
}

TEST_F(TaskMgrTest, QuickTaskFieldsAreWritableAndNeverSetByTheManager) {
  row(1, 101, 0);
  row(1, 102, 0);
  // Two rows have come in by now, one of them on 102, and the field is still nothing: task changes
  // do not fill it.
  EXPECT_TRUE(tasks().member("quickTaskTmpl").isNil());
  // Written by name and read back through the C++ field, which shows that both reach the same
  // value.
  tasks().setMember("quickTaskComplete", core::Value(true));
  EXPECT_EQ(tasks().quickTaskComplete, core::Value(true));
}

TEST_F(TaskMgrTest, ClientOptPushesRunScriptsOrNothing) {
  tasks();
  clientOpt(0);
  // A pushed id without a script is logged and the poll goes on, while the 0 before it is passed
  // over without a log line. That is why exactly one error is expected.
  clientOpt(4242);
  EXPECT_TRUE(toasts.shown.empty());
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("can't find client opt tmpl 4242"), std::string::npos);
  clientOpt(9001);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "操作已执行");
  // From content a missing script stays a script error.
  EXPECT_THROW(tasks().TriggerOpt(core::Value(4242)), core::ScriptError);
}

TEST_F(TaskMgrTest, ActionListsRunToTheFirstHoleAndOnlyFalseEnds) {
  int calls = 0;
  auto count = core::function([&](core::Args) {
    ++calls;
    return core::Value();
  });
  // The stopping function does not count itself, so the case with it in the middle ends at 1: the
  // entry before it ran and the one after it did not.
  auto stop = core::function([&](core::Args) { return core::Value(false); });
  auto truthy = core::function([&](core::Args) {
    ++calls;
    // 0 is returned on purpose: only a real false ends the list, so 0 has to let it go on just as
    // nothing does.
    return core::Value(0);
  });
  struct Case {
    const char* name;
    core::Ref<core::Table> list;
    int calls;
  };
  // Position 3 stays empty. The run ends at that hole, so the function at 4 is not reached and two
  // calls are expected, not three.
  auto holes = core::Table::make();
  holes->set(core::Value(1), core::Value(count));
  holes->set(core::Value(2), core::Value(count));
  holes->set(core::Value(4), core::Value(count));
  const Case cases[] = {
      {"nothing and 0 go on", core::Table::list({core::Value(count), core::Value(truthy), core::Value(count)}), 3},
      {"false ends", core::Table::list({core::Value(count), core::Value(stop), core::Value(count)}), 1},
      {"positions 1, 2 and 4: two run", holes, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    tasks().DoTaskTmplGoTo(core::Value(c.list));
    EXPECT_EQ(calls, c.calls);
  }
  // A template without a go-to passes nothing here, and this must simply return.
  tasks().DoTaskTmplGoTo(core::Value());
}

TEST_F(TaskMgrTest, TypedEntries) {
  auto probe = core::Ref<Probe>(new Probe);
  probe->setName("probe.view");
  auto holder = engine::Node::create();
  holder->setName("holder");
  // This view hangs below a holder and not directly in the scene, so it is reached only if the
  // lookup goes down the tree.
  auto deep = core::Ref<Probe>(new Probe);
  deep->setName("deep.view");
  holder->addChild(deep);
  scene_->addChild(probe);
  scene_->addChild(holder);
  // One list mixes entries that work with entries that cannot. The later ones only leave their
  // marks if each failing entry is passed over, so the order is part of the test: the made view
  // has to exist before the last entry calls it.
  tasks().DoTaskTmplGoTo(read(R"({
    {type = 3, viewName = "probe.view", funcName = "Hit", param = {[1] = 7, [3] = {"x"}}},
    {type = 3, viewName = "deep.view", funcName = "Hit"},
    {type = 3, viewName = "probe.view", funcName = "Missing"},
    {type = 3, viewName = "nowhere", funcName = "Hit"},
    {type = 4, param = {"好", true}},
    {type = 5, mgrName = "note.notemgr", funcName = "Note", param = {"hello"}},
    {type = 5, mgrName = "none.nonemgr", funcName = "Note"},
    {type = 5, mgrName = "note.notemgr", funcName = "Gone"},
    {type = 6, viewName = "probe.view", param = {"shown while closed"}},
    {type = 6, viewName = "closed.view", param = {"未开启"}},
    {type = 6, viewName = "closed.view"},
    {type = 9, param = {"ignored"}},
    {type = 2, param = {"probe.view"}},
    {type = 2, param = {"probe.madeview", 5}},
    {type = 3, viewName = "probe.madeview", funcName = "Hit"}
  })"));
  // The entry for the method Missing also reaches this probe but is not recorded, so one hit is
  // the whole count.
  ASSERT_EQ(probe->hits.size(), 1u);
  ASSERT_EQ(probe->hits[0].size(), 3u) << "holes pass as nothing up to the largest position";
  EXPECT_EQ(probe->hits[0][0], core::Value(7));
  EXPECT_TRUE(probe->hits[0][1].isNil());
  EXPECT_TRUE(probe->hits[0][2].isTable());
  EXPECT_EQ(deep->hits.size(), 1u) << "found deeper in the scene";
  EXPECT_EQ(NoteMgr::notes, std::vector<std::string>{"hello"});
  // Type 6 speaks only for a closed view and only if it has a text: the open probe.view and the
  // closed.view without param add no toast. That leaves the type 4 toast and one type 6 toast.
  ASSERT_EQ(toasts.shown.size(), 2u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("好"), true));
  // The second value is the flag after the text; it is false when the entry leaves it out, as
  // here, and true in the toast above, which sets it.
  EXPECT_EQ(toasts.shown[1], std::make_pair(std::string("未开启"), false));
  ASSERT_EQ(MadeView::made.size(), 1u) << "an open view is not made again";
  // The first param is the view's name and is taken off; only the 5 after it reaches the
  // constructor.
  EXPECT_EQ(MadeView::made[0], std::vector<core::Value>{core::Value(5)});
  ASSERT_NE(MadeView::last, nullptr);
  EXPECT_EQ(MadeView::lastHits, 1) << "reached through the run's views";
  const std::vector<std::string> errors = testsupport::takeErrors();
  // Just the two manager entries write errors. An unknown view, a method the view does not have
  // and the unknown type 9 are passed over without one.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("can't find mgr none.nonemgr at task goto"), std::string::npos);
  EXPECT_NE(errors[1].find("can't find mgr note.notemgr function Gone at task goto"), std::string::npos);
}

TEST_F(TaskMgrTest, SceneEntriesKeepTheListForTheResume) {
  int before = 0;
  auto count = core::function([&](core::Args) {
    ++before;
    return core::Value();
  });
  auto list = read(R"({
    [2] = {type = 1, param = {"city.uicity"}},
    [3] = {type = 3, viewName = "city.uicity", funcName = "Hit"}
  })");
  // Position 1 is filled with a C++ function, so that entries in front of the scene entry can be
  // counted.
  list.asTable().set(core::Value(1), core::Value(count));
  // The run stops at the scene entry: the city is noted as entered, the type 3 entry behind it
  // does not run yet, and the list is kept for later.
  tasks().DoTaskTmplGoTo(list);
  EXPECT_EQ(entered, std::vector<std::string>{"city.uicity"});
  EXPECT_TRUE(tasks().hasResumeList());
  // The door change ends: the city runs.
  auto city = core::Ref<Probe>(new Probe);
  city->setName("city.uicity");
  scene_->addChild(city);
  // The resume starts the list again at position 1 and not behind the scene entry. The city is
  // open now, so its entry is passed over and the Hit entry is reached.
  tasks().ResumeGoTo();
  EXPECT_EQ(entered.size(), 1u) << "the open city is not entered again";
  EXPECT_EQ(city->hits.size(), 1u);
  EXPECT_EQ(before, 2) << "entries before the scene entry run in both runs";
  EXPECT_FALSE(tasks().hasResumeList());
  // The list was used up by the first resume, so a second call must not hit the city again.
  tasks().ResumeGoTo();
  EXPECT_EQ(city->hits.size(), 1u);

  struct Case {
    const char* name;
    const char* list;
    bool kept;
  };
  // The city node added above is still in the scene, which is what makes the third case an open
  // scene. A list is kept only if its scene entry really starts a scene change and has something
  // behind it.
  const Case cases[] = {
      {"last entry is never kept", R"({{type = 1, param = {"worldmap.mapscene"}}})", false},
      {"no root scene", R"({{type = 1, param = {"hero.uihero"}}, {type = 4, param = {"x"}}})", false},
      {"open scene: nothing entered or kept", R"({{type = 1, param = {"city.uicity"}}, {type = 4, param = {"x"}}})",
       false},
      {"war map", R"({{type = 1, param = {"campaignmap.mapscene"}}, {type = 4, param = {"x"}}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tasks().DoTaskTmplGoTo(read(c.list));
    EXPECT_EQ(tasks().hasResumeList(), c.kept);
    // Uses up a kept list, so that what one case leaves behind is not mistaken for the result of
    // the next.
    tasks().ResumeGoTo();
  }
}

TEST_F(TaskMgrTest, ConditionScripts) {
  // These two rows feed the checks on the name task below: a count of 2, and a sum over value of 3
  // + -1 = 2.
  row(11, 101, 3);
  row(42, 201, -1);
  // An id of 0 means there is no condition, and the answer is nothing rather than false.
  EXPECT_TRUE(tasks().TriggerCondition(core::Value(0)).isNil());
  // 9101: the first entry fails, the second passes without opt, the third
  // runs 9001.
  EXPECT_EQ(tasks().TriggerCondition(core::Value(9101)), core::Value(true));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "操作已执行");
  EXPECT_THROW(tasks().TriggerCondition(core::Value(4242)), core::ScriptError);

  struct Case {
    const char* name;
    const char* record;
    core::Value want;
  };
  // Without an operator the count must be at least the value: 0 rows against 0 passes, 2 rows
  // against 3 does not. With > the sum 2 beats 1. An unknown filter operator lets no row through,
  // so that count is 0 and fails against 1.
  const Case cases[] = {
      {"no check passes", "{opt = 0}", core::Value(true)},
      {"count without operator, value 0, no rows",
       R"({check = {type = 2, param = {name = "plot"}, value = 0}, opt = 0})", core::Value(true)},
      {"count of two rows at least 3", R"({check = {type = 2, param = {name = "task"}, value = 3}, opt = 0})",
       core::Value(false)},
      {"sum of value > 2",
       R"({check = {type = 2, param = {name = "task", value = "value"}, value = 1, opt = ">"}, opt = 0})",
       core::Value(true)},
      {"& with 0 fails", R"({check = {type = 2, param = {name = "task"}, value = 0, opt = "&"}, opt = 0})",
       core::Value(false)},
      {"unknown operator fails", R"({check = {type = 2, param = {name = "task"}, value = 0, opt = "~"}, opt = 0})",
       core::Value(false)},
      {"filter operator unknown: no row",
       R"({check = {type = 2, param = {name = "task", filter = {value = {opt = "!", value = 0}}}, value = 1}, opt = 0})",
       core::Value(false)},
      {"table check of another type fails", R"({check = {{type = 3}}, opt = 0})", core::Value(false)},
      {"check function false", "{check = {function() return false end}, opt = 0}", core::Value(false)},
      {"check function nothing", "{check = function() end, opt = 0}", core::Value(false)},
      {"check function 0 passes", "{check = {function() return 0 end}, opt = 0}", core::Value(true)},
      {"passing entry without opt goes on", "{{}, {check = {function() return false end}, opt = 0}}",
       core::Value(false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A check function has to return something truthy, and 0 counts as such, but nothing fails. In
    // an action list, by contrast, nothing lets the run go on. In the last case the empty entry
    // passes without ending the search, so the failing second entry decides and the answer is
    // false.
    EXPECT_EQ(tasks().TriggerCondition(read(c.record)), c.want);
  }
}

}  // namespace
