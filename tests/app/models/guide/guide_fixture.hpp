#pragma once
// The tutorial's manager over the fixture folder tests/fixtures/guide/config:
// quests 101 (guide 9001, sort 2), 102 (guide 9002, sort 1, delayTask),
// 103 (guide 9003, sort 2) and 104 (no guide); unlock templates 5 (on
// "probe.screen", hand RIGHT) and 7 (no direction); float message 1;
// client guide file 9501 (one step of number 1 on "probe.other"); delayed
// triggers 7 (yes: forces plot 7), 8 (no), 9 (no test) and 10 (unreadable).
//
// Stand-ins: the step view "guide.uiguidetask" and the unlock popup
// "guide.uiguideopenfunc" put themselves on the running scene and record
// what they were made with and whether their clean-up would have sent
// Guide_Complete; "plot.plotmgr" answers what the test sets and keeps the
// plots forced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "core/callable.hpp"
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

namespace guidetest {

inline std::string fixtureConfig() { return std::string(GAME_FIXTURES_DIR) + "/guide/config"; }

// A named screen view.
class ScreenView final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "ScreenView"; }
};

// "guide.uiguidetask": (step, target) -> on the running scene at z 4.
class StepViewStandIn final : public app::ViewBase {
 public:
  StepViewStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    tmpl = core::arg(args, 0);
    made.push_back(this);
    droppedQuietly.push_back(false);
  }
  // Every view made, in order (a dropped one is gone: ask droppedQuietly).
  static inline std::vector<StepViewStandIn*> made;
  static inline std::vector<bool> droppedQuietly;
  static inline int completes = 0;  // clean-ups that would send Guide_Complete
  core::Value tmpl;
  bool quiet = false;
  std::string_view typeName() const override { return "StepViewStandIn"; }
  core::Value member(std::string_view name) override {
    return name == std::string_view("tmpl") ? tmpl : ViewBase::member(name);
  }
  core::Value call(std::string_view method, core::Args args) override {
    if (method == std::string_view("AddToScene")) {
      AddToScene();
      return {};
    }
    if (method == std::string_view("DropQuietly")) {
      quiet = true;
      for (std::size_t i = 0; i < made.size(); ++i)
        if (made[i] == this) droppedQuietly[i] = true;
      return {};
    }
    return ViewBase::call(method, args);
  }
  void AddToScene() {
    if (auto* scene = engine::Director::instance().getRunningScene(); scene && !getParent())
      scene->addChild(core::Ref<engine::Node>(this), 4);
  }

 protected:
  void onCreate(core::Args) override {
    addHandler(engine::Node::Event::Cleanup, [this] {
      if (!quiet) ++completes;
      if (auto g = getApp().managerIfAny<guide::GuideMgr>()) g->OnGuideViewClose(this);
    });
    AddToScene();
  }
};

// "guide.uiguideopenfunc": (id, template) -> on the running scene at z 0.
class OpenFuncStandIn final : public app::ViewBase {
 public:
  OpenFuncStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    ids.push_back(core::arg(args, 0).numberOr(0));
  }
  static inline std::vector<double> ids;
  std::string_view typeName() const override { return "OpenFuncStandIn"; }

 protected:
  void onCreate(core::Args) override {
    addHandler(engine::Node::Event::Cleanup, [this] {
      if (auto g = getApp().managerIfAny<guide::GuideMgr>()) g->OnGuideViewClose(this);
    });
    engine::Director::instance().getRunningScene()->addChild(core::Ref<engine::Node>(this), 0);
  }
};

// The plot manager with openPlotCount and TriggerPlot as the test sets them.
class PlotStandIn final : public plot::PlotMgr {
 public:
  using PlotMgr::PlotMgr;
  static inline double count = 0;
  static inline core::Ref<engine::Node> answer;
  static inline int asked = 0;
  // Forced plots, each with the number of "lsTempData" records left then.
  static inline std::vector<std::pair<double, std::size_t>> forced;
  double openPlotCount() const override { return count; }
  core::Ref<engine::Node> ForceOpenPlot(double id) override {
    auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
    forced.emplace_back(id, data ? data->GetPlayerDataAmount("lsTempData") : 0);
    return {};
  }
  core::Ref<engine::Node> TriggerPlot() override {
    ++asked;
    return answer;
  }
};

// The quest and tutorial managers over the fixture folder.
inline void registerFixtureManagers(testsupport::StandIns& standIns) {
  standIns
      .manager(task::TaskMgr::kKey,
               [](app::MyApp& app, const std::string& key) {
                 task::TaskMgr::Options o;
                 o.reader = app::configFolderReader(fixtureConfig());
                 o.flight = [](const app::DropFlight&, engine::Node*) {};
                 return core::Ref<app::ManagerBase>(new task::TaskMgr(app, key, std::move(o)));
               })
      .manager(guide::GuideMgr::kKey, [](app::MyApp& app, const std::string& key) {
        guide::GuideMgr::Options o;
        o.reader = app::configFolderReader(fixtureConfig());
        return core::Ref<app::ManagerBase>(new guide::GuideMgr(app, key, std::move(o)));
      });
}

class GuideFixture : public testsupport::SceneAppTest {
 protected:
  void SetUp() override {
    freshStart();
    StepViewStandIn::made.clear();
    StepViewStandIn::droppedQuietly.clear();
    StepViewStandIn::completes = 0;
    OpenFuncStandIn::ids.clear();
    PlotStandIn::count = 0;
    PlotStandIn::answer = nullptr;
    PlotStandIn::asked = 0;
    PlotStandIn::forced.clear();
    registerFixtureManagers(standIns_);
    standIns_.manager<PlotStandIn>(plot::PlotMgr::kKey)
        .view<StepViewStandIn>("guide.uiguidetask")
        .view<OpenFuncStandIn>("guide.uiguideopenfunc")
        .view<ScreenView>("probe.screen")
        .view<ScreenView>("probe.other")
        .view<ScreenView>("probe.popup")
        .service<app::Toasts>(toasts);
    makeApp();
  }

  guide::GuideMgr& guide() { return *app_->manager<guide::GuideMgr>(); }
  // One "task" row.
  void row(double dataId, double tmplId, double value, double complete = 0) {
    testsupport::syncRecord(
        data(), "task", dataId,
        {{"tmplId", core::Value(tmplId)}, {"value", core::Value(value)}, {"completeTmplId", core::Value(complete)}});
  }
  void openfunc(double dataId, double index, std::vector<double> words) {
    std::vector<std::pair<std::string, core::Value>> f{{"index", core::Value(index)}};
    for (std::size_t i = 0; i < words.size(); ++i) f.emplace_back("value" + std::to_string(i), core::Value(words[i]));
    testsupport::syncRecord(data(), "openfunc", dataId, f);
  }
  // A named view as a direct child of the running scene.
  core::Ref<app::ViewBase> show(const char* name, int z = 0) {
    core::Ref<app::ViewBase> v = app_->createView(name);
    scene_->addChild(core::Ref<engine::Node>(v.get()), z);
    return v;
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      app::NotifyDispatch::DispatchNotifications();
      engine::Director::instance().step(dt);
    }
  }
  // Children of the running scene by name, in order.
  std::vector<std::string> onScene() const {
    std::vector<std::string> out;
    for (const auto& c : scene_->getChildren()) out.push_back(c->getName());
    return out;
  }

  testsupport::RecordingToasts toasts;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace guidetest
