// The quest window over loopback (tests/fixtures/task/scenario.json): a claim
// sends Task_Complete with the row's dataId and flies in after the reply; a
// refused claim toasts; the server moving a chain on by itself reports once
// and flies in each quest passed; Base_ClientOpt pushes run their script or
// nothing, and the connection stays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/task/uitask.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/app/models/task/task_fixture.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/session_stand_in.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using task::TaskMgr;
using taskview::UITask;
using taskview::UITinyTask;

// Runs the quest manager and quest window against an in-process server, with flights, toasts and
// reports caught by recorders instead of shown. The fixture connects and pushes five starting rows
// before each test body, so a test begins from a known record and sees its own changes on top.
// Data goes from a pushed row into the client's player data, from there to the manager, and on to
// the window's rows or the recorded flights. Replies are handled while the tests pump, so a check
// on a reply has to follow a wait for its visible effect.
struct Flown {
  double type, param;
};

class TaskOverLoopback : public loopback::ModelLoopback {
 protected:
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  void registerModules(testsupport::StandIns& standIns) override {
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyManager();
    cost::registerCostMgr();
    taskview::registerTaskViews();
    // The list is static and outlives a fixture. Left uncleared, reports from an earlier test
    // would break the check for exactly one report.
    testsupport::ReportsStandIn::gameData.clear();
    standIns
        .manager(TaskMgr::kKey,
                 [this](app::MyApp& app, const std::string& key) {
                   TaskMgr::Options o;
                   o.reader = tasktest::fixtureReader();
                   // Flights are noted in the order the manager asks for them, which is why the
                   // tests can check them by index. The callback holds this, so the manager must
                   // not start a flight after the fixture is gone.
                   o.flight = [this](const app::DropFlight& e, engine::Node*) {
                     flown.push_back({e.droptype, e.dropparam});
                   };
                   return core::Ref<app::ManagerBase>(new TaskMgr(app, key, std::move(o)));
                 })
        .service<app::Toasts>(toasts)
        .service<app::Session>(session);
  }
  void SetUp() override {
    ModelLoopback::SetUp();
    scene_ = engine::Node::create();
    scene_->setName("city.uicity");
    engine::Director::instance().runWithScene(scene_);
    // Asking for the manager here has it in place before the first row arrives. The rows below
    // then serve as its starting record, and a later push counts as progress.
    app_->manager<TaskMgr>();
    server = std::make_unique<localserver::LocalServer>(loopback::fixtureScenarioOptions("task/scenario.json"));
    data();
    // A failed connection ends SetUp here, and gtest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(connect(*server));
    // The scenario's rows, as the login would push them: the first change
    // only records.
    pushRow(1, 101, 2, 0);
    pushRow(2, 202, 3, 201);
    pushRow(3, 103, -1, 103);
    pushRow(4, 302, -1, 0);
    pushRow(5, 1500, 0, 0);
    // Drops what setup logged, so that a test counting errors sees just its own.
    testsupport::clearLog();
  }
  // Views and scene go first, then the director and the client network, and the server after the
  // network that was connected to it. The base fixture comes last because its own SetUp ran first.
  void TearDown() override {
    app::SecondaryView::Reset();
    scene_ = nullptr;
    engine::Director::instance().reset();
    native::NetWork::instance().reset();
    server.reset();
    ModelLoopback::TearDown();
  }
  // Twenty steps of 1/60 s give the window a third of a second to build its rows before a test
  // looks for them. The cast to a reference throws if the created view is of another type.
  UITask& open() {
    view_ = app_->createView(UITask::kViewName);
    for (int i = 0; i < 20; ++i) engine::Director::instance().step(1.0f / 60);
    return dynamic_cast<UITask&>(*view_);
  }
  // Searches depth first for the visible cell of a data row. A cell is known by the template it
  // shows, not by dataId, and a completeTmplId above 0 wins over tmplId: row 2 is pushed with
  // tmplId 202 and complete 201, so its cell is the one showing 201. Returns null if no visible
  // cell matches.
  UITinyTask* rowOf(UITask& w, double dataId) {
    std::function<UITinyTask*(engine::Node&)> walk = [&](engine::Node& n) -> UITinyTask* {
      if (auto* t = dynamic_cast<UITinyTask*>(&n); t && t->isVisible() && t->getParent()->isVisible()) {
        const auto& rows = w.shownRows();
        for (const task::TaskRow& r : rows)
          if (r.dataId == dataId && t->shownTemplate().isTable() &&
              t->shownTemplate().asTable().get("id").numberOr(0) ==
                  (r.completeTmplId > 0 ? r.completeTmplId : r.tmplId))
            return t;
      }
      for (const auto& c : n.getChildren())
        if (UITinyTask* hit = walk(*c)) return hit;
      return nullptr;
    };
    return walk(w);
  }
  // A push of one "task" row as the server makes it.
  void pushRow(double dataId, double tmplId, double value, double complete) {
    // The tag is read from the client's own struct table, so the pushed row matches the layout the
    // client decodes with. The values after dataId are positional: tmplId, value, complete and a
    // 0.
    const auto& st = *data().m_tDataStruct.at("task");
    native::playerdata::SyncTable t{
        "task",
        static_cast<double>(st.structtag),
        {{dataId, {core::Value(tmplId), core::Value(value), core::Value(complete), core::Value(0)}}},
        {}};
    server->push(*native::playerdata::encodeSyncData({t}, {}));
    // The wait looks at tmplId alone, so it holds a test back only when the push changes that
    // field, as from 101 to 103 on row 1.
    loopback::pumpUntil([&] {
      auto r = data().GetPlayerData("task", dataId);
      return r && r->member("tmplId").numberOr(0) == tmplId;
    });
  }
  // Sends without waiting, so several pushes can be queued and the caller waits for the effect of
  // the last.
  void pushClientOpt(double param) {
    auto m = loopback::message(native::MSG_TAG::Base_ClientOpt);
    m->WriteNumber(param);
    m->WriteNumber(0);
    server->push(*m);
  }

  std::unique_ptr<localserver::LocalServer> server;
  std::vector<Flown> flown;
  testsupport::RecordingToasts toasts;
  testsupport::ReportsStandIn session;
  core::Ref<engine::Node> scene_;
  core::Ref<app::ViewBase> view_;
};

TEST_F(TaskOverLoopback, TheWindowOverTheCityAndAClaim) {
  UITask& w = open();
  EXPECT_EQ(w.getParent(), scene_.get());
  std::vector<double> ids;
  for (const task::TaskRow& r : w.shownRows()) ids.push_back(r.dataId);
  // Sort 1 first (103 before 101 by id), then the waiting 201 of sort 3.
  EXPECT_EQ(ids, (std::vector<double>{3, 1, 2}));
  UITinyTask* claim = rowOf(w, 3);
  ASSERT_NE(claim, nullptr);
  claim->pressComplete();
  // Three flights mean the reply has been handled, so the log and the flight types can be read
  // without another wait.
  ASSERT_TRUE(loopback::pumpUntil([&] { return flown.size() == 3; }));
  const std::vector<std::string> log = server->requestLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "Task_Complete(3)"), log.end());
  EXPECT_EQ(flown[0].type, 1);
  EXPECT_EQ(flown[1].type, 8);
  ASSERT_TRUE(loopback::pumpUntil([&] { return w.shownRows().size() == 2; })) << "the claimed chain is done";
}

TEST_F(TaskOverLoopback, ARefusedClaimToastsAndFliesNothing) {
  // Set before the press, so the claim is already refused when it reaches the server.
  server->setVar("refuseClaim", 1);
  UITask& w = open();
  UITinyTask* claim = rowOf(w, 2);
  ASSERT_NE(claim, nullptr);
  claim->pressComplete();
  ASSERT_TRUE(loopback::pumpUntil([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown[0].first, "奖励已领取");
  EXPECT_TRUE(flown.empty());
}

TEST_F(TaskOverLoopback, AServerMadeAdvanceOverTwoQuests) {
  // Row 1 stands at 101 from setup, so the jump to 103 passes 101 and 102: one report, naming 101,
  // but two flights, the later quest's first. Nothing is pumped after the push, so both must have
  // happened by the time the new row is visible.
  pushRow(1, 103, 0, 0);
  ASSERT_EQ(testsupport::ReportsStandIn::gameData.size(), 1u);
  EXPECT_EQ(testsupport::ReportsStandIn::gameData[0], "8,nil,【主线】招募士兵,101");
  ASSERT_EQ(flown.size(), 2u) << "102's item, then 101's currency";
  EXPECT_EQ(flown[0].type, 4);
  EXPECT_EQ(flown[1].type, 1);
}

TEST_F(TaskOverLoopback, ClientOptPushesKeepTheConnection) {
  // Pushes arrive in order: once 9001's toast shows, 0 and 4242 were taken.
  pushClientOpt(0);
  pushClientOpt(4242);
  pushClientOpt(9001);
  ASSERT_TRUE(loopback::pumpUntil([&] { return !toasts.shown.empty(); }));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "操作已执行");
  // Exactly one error is expected from three pushes: 4242 has no template and is logged, while 0
  // passes silently and 9001 succeeds.
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("can't find client opt tmpl 4242"), std::string::npos);
  EXPECT_TRUE(native::NetWork::instance().isConnected());
}

}  // namespace
