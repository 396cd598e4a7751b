// A story plot over loopback (tools/localserver/scenarios/tutorial.json):
// the city's queued plot 6036 opens in the trigger pass, plays its three
// lines, sends Plot_Complete and exits only after the reply, which clears
// the queue; the next pass shows the step of quest 50023's guide.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/models/guide/guidemgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/plot/registration.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/guide/registration.hpp"
#include "app/views/guide/uiguidetask.hpp"
#include "app/views/plot/registration.hpp"
#include "app/views/plot/uiplot.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

class CityStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "CityStandIn"; }
};

class PlotOverLoopback : public loopback::ModelLoopback {
 protected:
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  bool onDesignScreen() const override { return true; }
  void registerModules(testsupport::StandIns& standIns) override {
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    playerdata::registerPlayerDataMgr();
    task::registerTaskMgr();
    guide::registerGuideMgr();
    plot::registerPlotModels();
    guide::registerGuideViews();
    plot::registerPlotViews();
    standIns.view<CityStandIn>("city.uicity").service<app::Toasts>(toasts);
  }
  void SetUp() override {
    ModelLoopback::SetUp();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    city_ = app_->createView("city.uicity");
    scene_->addChild(core::Ref<engine::Node>(city_.get()));
    server = std::make_unique<localserver::LocalServer>(loopback::scenarioOptions("tutorial.json"));
    // The condition passed to the login asks for both the plot and the task record, so no test
    // body starts with only one of them. A failed assertion returns from here at once, and gtest
    // then skips the body.
    ASSERT_TRUE(logIn(*server, [&] { return data().GetPlayerDataOne("plot") && data().GetPlayerDataOne("task"); }));
    guide();
  }
  void TearDown() override {
    // The references go before the director is reset, and the network is reset before the server
    // it talks to is destroyed.
    city_ = nullptr;
    scene_ = nullptr;
    engine::Director::instance().reset();
    native::NetWork::instance().reset();
    server.reset();
    ModelLoopback::TearDown();
  }
  guide::GuideMgr& guide() { return *app_->manager<guide::GuideMgr>(); }
  plot::PlotMgr& plots() { return *app_->manager<plot::PlotMgr>(); }
  // Each pass polls before it steps, so a reply that has arrived is handled ahead of that frame's
  // update.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      native::NetWork::instance().poll();
      engine::Director::instance().step(1.0f / 60);
    }
  }
  // Gives up after 90 frames, 1.5 seconds of stepped time, without failing; the caller's next
  // expectation has to notice a line still playing.
  void settle(plot::UIPlot& v) {
    for (int i = 0; i < 90 && v.busy(); ++i) frames(1);
  }
  // Counts log entries equal to the whole text, arguments included, so a completion of another
  // plot would not count.
  int sent(const std::string& request) const {
    const std::vector<std::string> log = server->requestLog();
    return static_cast<int>(std::count(log.begin(), log.end(), request));
  }

  std::unique_ptr<localserver::LocalServer> server;
  testsupport::RecordingToasts toasts;
  core::Ref<engine::Node> scene_;
  core::Ref<app::ViewBase> city_;
};

TEST_F(PlotOverLoopback, TheCitysPlotEndsAfterTheReplyAndTheQuestStepFollows) {
  guide().Trigger();
  frames(2);
  auto* plot = dynamic_cast<plot::UIPlot*>(guide().guideView());
  ASSERT_NE(plot, nullptr) << "the plot link answers before the quest guide";
  // This reference keeps the plot alive after it leaves the scene, so its parent can still be read
  // at the end of the test.
  core::Ref<engine::Node> held(plot);
  EXPECT_EQ(plot->plotId(), 6036);
  EXPECT_EQ(plot->getLocalZOrder(), plot::PlotMgr::kZOrder);
  for (const char* tag : {"1_1", "1_2", "1_3"}) {
    SCOPED_TRACE(tag);
    settle(*plot);
    EXPECT_EQ(plot->lineTag(), tag);
    plot->onMaskClick();
  }
  EXPECT_TRUE(plot->ended());
  // Nothing has polled the network since the last click, so the reply cannot have been handled
  // yet.
  EXPECT_FALSE(plot->exited()) << "waiting for the reply";
  ASSERT_TRUE(loopback::pumpUntil([&] { return plot->exited(); }));
  EXPECT_EQ(sent("Plot_Complete(6036)"), 1);
  // A missing field would read as -1, so 0 means the value is really there.
  EXPECT_EQ(data().GetPlayerDataOne("plot")->member("cityPlotId").numberOr(-1), 0) << "the server cleared the queue";
  EXPECT_EQ(plots().openPlotCount(), 0);
  frames(3);
  auto* step = dynamic_cast<guide::UIGuideTask*>(guide().guideView());
  ASSERT_NE(step, nullptr) << "the quest guide's step after the plot";
  EXPECT_EQ(guide().taskTmpl(), 50023);
  frames(40);
  EXPECT_EQ(held->getParent(), nullptr) << "the plot's closing animation is over";
  EXPECT_EQ(sent("Plot_Complete(6036)"), 1);
}

}  // namespace
