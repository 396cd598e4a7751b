// The plot view stepped frame by frame: lines, portraits and bubbles, taps
// while busy and after the end, the end button, the server's reply and the
// exit, a refused end, a clean-up before the exit; a picture of a plot.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/models/guide/guidemgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/plot/registration.hpp"
#include "app/views/plot/uiplot.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/dark_ground.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using plot::UIPlot;

// The quest manager with the action lists it is handed kept, not run.
class TaskStandIn final : public task::TaskMgr {
 public:
  using TaskMgr::TaskMgr;
  // Static, so a test can read it without reaching the instance the app makes. That also means it
  // outlives each test: SetUp empties it, and tests that loop over cases empty it again before
  // each pass.
  static inline std::vector<core::Value> lists;
  void DoTaskTmplGoTo(const core::Value& list) override { lists.push_back(list); }
};

// The tutorial's manager with no listeners; it counts the plot closes.
class GuideStandIn final : public guide::GuideMgr {
 public:
  using GuideMgr::GuideMgr;
  // Shared between tests like the lists above, so a count is meaningful just after SetUp or after
  // a loop has set it back to 0.
  static inline int plotCloses = 0;
  void init() override {}
  void OnPlotViewClose(engine::Node*) override { ++plotCloses; }
};

class UIPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    native::NetWork::instance().reset();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    TaskStandIn::lists.clear();
    GuideStandIn::plotCloses = 0;
    playerdata::registerPlayerDataMgr();
    plot::registerPlotViews();
    standIns_.manager<TaskStandIn>(task::TaskMgr::kKey)
        .manager<GuideStandIn>(guide::GuideMgr::kKey)
        .manager(plot::PlotMgr::kKey, [](app::MyApp& app, const std::string& key) {
          plot::PlotMgr::Options o;
          // The plot manager is the real one. It is built through a factory so that its reader can
          // point at the fixtures' config folder, which is where the plot ids used below are
          // defined.
          o.reader = app::configFolderReader(std::string(GAME_FIXTURES_DIR) + "/plot/config");
          return core::Ref<app::ManagerBase>(new plot::PlotMgr(app, key, std::move(o)));
        });
    app_ = app::MyApp::create();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
  }
  // The app is dropped last. A plot view cleaned up before its exit still runs that exit, which
  // calls the plot, task and tutorial managers.
  void TearDown() override {
    engine::Director::instance().reset();
    native::NetWork::instance().reset();
    testsupport::dropApp(app_);
  }
  plot::PlotMgr& plots() { return *app_->manager<plot::PlotMgr>(); }
  // Keeps a reference in view_, so the view stays readable after it has left the scene. A second
  // call replaces that reference, so a UIPlot& from an earlier call must not be used afterwards.
  // The cast throws if the manager opened some other kind of view.
  UIPlot& open(double id) {
    view_ = plots().ForceOpenPlot(id);
    return dynamic_cast<UIPlot&>(*view_);
  }
  // Steps the director by a fixed 1/60 s without waiting, so frames(30) is half a second of
  // animation however fast the machine is.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(1.0f / 60);
  }
  // Frames until the view is idle, at most a second.
  int settle(UIPlot& v) {
    // Counts the frames that were needed: 0 if the view was idle already, and 60 if it used up the
    // limit, in which case it may still be busy.
    int n = 0;
    while (v.busy() && n < 60) {
      frames(1);
      ++n;
    }
    return n;
  }
  // False for a hidden node and also for a name that is not bound, so a false result alone does
  // not prove that the node exists.
  static bool shown(UIPlot& v, const char* name) {
    engine::Node* n = app::nodebits::bound(v, name);
    return n && n->isVisible();
  }
  // Gives an empty string when no rich text is attached to the dialog node, so a comparison fails
  // with a readable message instead of a crash.
  static std::string line(UIPlot& v) {
    auto* rich = app::nodebits::richOn(app::nodebits::bound(v, "plotDlg"));
    return rich ? rich->getString() : std::string();
  }
  // Compares whole trace entries, so "sent 2403[1]" does not count a message for plot 12. The
  // trace covers the life of the Wire, which is why the looping tests make a new one for each
  // pass.
  static int sent(const testsupport::Wire& wire, const std::string& what) {
    return static_cast<int>(std::count(wire.trace.begin(), wire.trace.end(), what));
  }

  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;
  core::Ref<engine::Node> view_;
  testsupport::StandIns standIns_;
};

TEST_F(UIPlotTest, OneLineWithoutButtonEndsAtTheFirstTapAfterTheEntranceAndExitsOnTheReply) {
  testsupport::Wire wire;
  UIPlot& v = open(1);
  EXPECT_EQ(view_->getLocalZOrder(), plot::PlotMgr::kZOrder);
  EXPECT_EQ(plots().openPlotCount(), 1);
  EXPECT_TRUE(v.busy()) << "the entrance";
  v.onMaskClick();
  EXPECT_FALSE(v.ended()) << "a tap during the entrance does nothing";
  // More than 20 frames is over a third of a second: the portrait's entrance and then the bubble
  // run one after the other, and the view stays busy through both.
  EXPECT_GT(settle(v), 20) << "the bubble waits for the portrait";
  EXPECT_EQ(v.lineTag(), "1_1");
  EXPECT_EQ(line(v), "一句话");
  EXPECT_FALSE(shown(v, "btGoto"));
  v.onMaskClick();
  EXPECT_TRUE(v.ended());
  EXPECT_EQ(sent(wire, "sent 2403[1]"), 1);
  EXPECT_EQ(sent(wire, "StartWait"), 1) << "sent waiting";
  v.onMaskClick();
  // Half a second without a reply shows that the view does not give up waiting and leave by
  // itself.
  frames(30);
  EXPECT_EQ(sent(wire, "sent 2403[1]"), 1) << "no tap after the end";
  EXPECT_FALSE(v.exited()) << "the plot stays until the reply";
  EXPECT_EQ(plots().openPlotCount(), 1);
  wire.serverSends(native::MSG_TAG::Plot_Complete, "");
  EXPECT_TRUE(v.exited());
  EXPECT_EQ(plots().openPlotCount(), 0);
  EXPECT_EQ(GuideStandIn::plotCloses, 1);
  // The exit and the node's removal are separate steps. The manager has already stopped counting
  // the plot while its node is still a child of the scene, and the 40 frames below let the
  // animation finish and remove it.
  EXPECT_EQ(view_->getParent(), scene_.get()) << "the closing animation";
  frames(40);
  EXPECT_EQ(view_->getParent(), nullptr) << "gone after portrait and band";
  EXPECT_EQ(GuideStandIn::plotCloses, 1) << "the exit ran once";
}

TEST_F(UIPlotTest, ARefusedEndIsToldRunsNoExitAndTheLastLineEndsAgain) {
  struct Case {
    const char* what;
    double id;
    bool button;  // a titled plot ends by its button
  };
  // Plot 6 also carries an action list and plot 2 has none, which is why the accepted end below
  // expects one list for 6 and zero for 2.
  const Case cases[] = {{"a tap on the last line", 6, false}, {"the end button", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::Wire wire;
    testsupport::RecordingToasts toasts;
    // Declared after toasts, so it is destroyed before the recorder it was handed.
    testsupport::StandIns more;
    more.service<app::Toasts>(toasts);
    TaskStandIn::lists.clear();
    GuideStandIn::plotCloses = 0;
    UIPlot& v = open(c.id);
    // The id is a double, and std::to_string would print 6 as "6.000000"; the cast gives the "6"
    // that stands in the trace.
    const std::string sentEnd = "sent 2403[" + std::to_string(static_cast<int>(c.id)) + "]";
    // Works for both kinds of plot: wait until idle, try the button if the case has one, otherwise
    // tap on to the next line. Plot 2 has five lines, so four taps and then the button end it in
    // the fifth round. The limit of 8 keeps a plot that does not end from looping forever; the
    // assertion after the call reports it.
    auto end = [&] {
      for (int i = 0; i < 8 && !v.ended(); ++i) {
        settle(v);
        if (c.button) v.onGotoClick();
        if (!v.ended()) v.onMaskClick();
      }
    };
    end();
    ASSERT_TRUE(v.ended());
    EXPECT_EQ(sent(wire, sentEnd), 1);
    // A reply with text is a refusal and the text is the reason shown to the player; an empty
    // reply accepts the end.
    wire.serverSends(native::MSG_TAG::Plot_Complete, "剧情未完成");
    EXPECT_FALSE(v.exited()) << "a refusal is no end";
    EXPECT_FALSE(v.ended()) << "the last line takes its end again";
    EXPECT_TRUE(TaskStandIn::lists.empty()) << "no action runs";
    EXPECT_EQ(plots().openPlotCount(), 1);
    EXPECT_EQ(GuideStandIn::plotCloses, 0);
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("剧情未完成"), false));
    EXPECT_EQ(view_->getParent(), scene_.get());
    // The view is still on its last line, so the same helper ends it in one round, without going
    // through the earlier lines.
    end();
    EXPECT_EQ(sent(wire, sentEnd), 2) << "sent again";
    wire.serverSends(native::MSG_TAG::Plot_Complete, "");
    EXPECT_TRUE(v.exited());
    EXPECT_EQ(TaskStandIn::lists.size(), c.id == 6 ? 1u : 0u);
    EXPECT_EQ(plots().openPlotCount(), 0);
    EXPECT_EQ(GuideStandIn::plotCloses, 1);
    EXPECT_EQ(toasts.shown.size(), 1u) << "an accepting reply tells nothing";
    // No frames have run since the accepting reply, so the view is still in its closing animation.
    // It is taken out by hand so that the next pass starts with an empty scene.
    view_->removeFromParent(true);
  }
}

TEST_F(UIPlotTest, TapsNeverReachTheScreenBeneathAndEndThePlotOnlyOnceItIsIdle) {
  testsupport::Wire wire;
  int beneath = 0;
  // A button over the whole visible area, anchored at its lower left corner so that it starts at
  // the scene's origin. Any tap the plot lets through raises the counter.
  auto button = engine::ui::Button::create();
  button->setAnchorPoint({0, 0});
  button->setContentSize(engine::Director::instance().getVisibleSize());
  button->addClickEventListener([&](engine::ui::Widget*) { ++beneath; });
  scene_->addChild(button);
  UIPlot& v = open(1);
  const engine::Vec2 middle(568, 400);
  engine::Director::instance().eventDispatcher().tap(middle);
  EXPECT_FALSE(v.ended()) << "busy";
  settle(v);
  engine::Director::instance().eventDispatcher().tap(middle);
  EXPECT_TRUE(v.ended());
  engine::Director::instance().eventDispatcher().tap(middle);
  EXPECT_EQ(beneath, 0) << "the ended plot waits for its reply";
  EXPECT_EQ(sent(wire, "sent 2403[1]"), 1);
  wire.serverSends(native::MSG_TAG::Plot_Complete, "");
  // No frame is stepped after the reply, so the view is still in the scene here. The tap reaches
  // the button because the exit has given up the touch, not because the node is gone.
  engine::Director::instance().eventDispatcher().tap(middle);
  EXPECT_EQ(beneath, 1) << "a plot in its closing animation holds no touch";
}

TEST_F(UIPlotTest, SpeakersKeepOrChangeThePortraitAndOnlyTheButtonEndsATitledPlot) {
  testsupport::Wire wire;
  UIPlot& v = open(2);
  struct Step {
    const char* tag;
    int entries;  // portrait entrances so far
    bool right;
    double icon;
  };
  // The portrait enters again when the icon or the side differs from the line before. From 2_1 to
  // 3_1 the icon stays 312 but the side changes, so the count goes to 2; from 3_1 to 4_1 the side
  // stays but the icon becomes 311, so it goes to 3.
  const Step steps[] = {
      {"1_1", 1, false, 312},  // the first line opens with the portrait
      {"1_2", 1, false, 312},  // the same speaker: the bubble only
      {"2_1", 1, false, 312},  // same icon and side: the bubble only
      {"3_1", 2, true, 312},   // the same icon on the other side: out and in
      {"4_1", 3, true, 311},   // another icon
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tag);
    settle(v);
    EXPECT_EQ(v.lineTag(), s.tag);
    EXPECT_EQ(v.portraitEntries(), s.entries);
    EXPECT_EQ(v.shownRight(), s.right);
    EXPECT_EQ(v.shownIcon(), s.icon);
    engine::Node* icon = app::nodebits::bound(v, "plotIcon");
    EXPECT_EQ(icon->getScaleX(), s.right ? -1.0f : 1.0f) << "a right-side speaker is mirrored";
    EXPECT_EQ(shown(v, "btGoto"), std::string(s.tag) == "4_1") << "the button on the last line only";
    // Moves on to the next step's line. After 4_1 there is none, so the fifth tap is the one that
    // the checks below the loop are about.
    v.onMaskClick();
  }
  EXPECT_EQ(line(v), "换了一个人，等级1") << "lv expands to 1";
  EXPECT_FALSE(v.ended()) << "a tap outside the button on the last line does nothing";
  EXPECT_EQ(sent(wire, "sent 2403[2]"), 0);
  engine::Node* icon = app::nodebits::bound(v, "plotIcon");
  EXPECT_FALSE(app::PortraitUtil::PortraitName(icon).has_value()) << "311 has a skeleton: no still image";
  v.onGotoClick();
  EXPECT_TRUE(v.ended());
  EXPECT_EQ(sent(wire, "sent 2403[2]"), 1);
}

TEST_F(UIPlotTest, AClientPlotEndsAtOnceAndAMissingSkeletonFallsBackToTheImage) {
  testsupport::Wire wire;
  UIPlot& v = open(3);
  settle(v);
  engine::Node* icon = app::nodebits::bound(v, "plotIcon");
  EXPECT_EQ(app::PortraitUtil::PortraitName(icon).value_or(""), "icon/head/b999.png");
  for (const auto& c : icon->getChildren())
    EXPECT_FALSE(app::PortraitUtil::SkeletonPath(c.get()).has_value()) << "no skeleton 999";
  EXPECT_TRUE(v.shownRight()) << "any side but left is right";
  v.onMaskClick();
  EXPECT_TRUE(v.exited()) << "no reply to wait for";
  // Matches by prefix, so an end message for any plot id would be counted, not just one for plot
  // 3.
  EXPECT_EQ(std::count_if(wire.trace.begin(), wire.trace.end(),
                          [](const std::string& t) { return t.rfind("sent 2403", 0) == 0; }),
            0);
  ASSERT_EQ(TaskStandIn::lists.size(), 1u) << "the action list ran";
  EXPECT_EQ(plots().openPlotCount(), 0);
}

TEST_F(UIPlotTest, ACleanUpBeforeTheExitRunsItWithoutTheMessageAndTheLateReplyIsDropped) {
  struct Case {
    const char* what;
    bool endFirst;  // tapped to the end before the scene goes
    int messages;
  };
  // Both cases must run the exit exactly once. They differ in whether the end message had already
  // gone out when the view was removed.
  const Case cases[] = {{"left while showing", false, 0}, {"left while waiting for the reply", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::Wire wire;
    TaskStandIn::lists.clear();
    GuideStandIn::plotCloses = 0;
    UIPlot& v = open(6);
    settle(v);
    if (c.endFirst) v.onMaskClick();
    // Removal with clean-up triggers the exit straight away, without a frame in between. view_
    // still holds the node, so it is not destroyed here.
    view_->removeFromParent(true);
    EXPECT_EQ(sent(wire, "sent 2403[6]"), c.messages);
    EXPECT_EQ(TaskStandIn::lists.size(), 1u);
    EXPECT_EQ(plots().openPlotCount(), 0);
    EXPECT_EQ(GuideStandIn::plotCloses, 1);
    // Just the second case has a request outstanding. Its reply now arrives for a view that has
    // already left, and handling it would run the action list a second time.
    if (c.endFirst) wire.serverSends(native::MSG_TAG::Plot_Complete, "");
    EXPECT_EQ(TaskStandIn::lists.size(), 1u) << "the exit ran once";
  }
}

TEST_F(UIPlotTest, APlotThatCannotShowALineIsRefusedBeforeTheViewCountsItself) {
  for (double id : {4.0, 5.0, 77.0}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(plots().ForceOpenPlot(id), core::ScriptError);
    // Checked after each id, so a refusal that left the count raised would show up at the plot
    // that caused it.
    EXPECT_EQ(plots().openPlotCount(), 0);
  }
  EXPECT_TRUE(scene_->getChildren().empty());
}

TEST_F(UIPlotTest, PictureOfAPlotLine) {
  auto screen = engine::render::testing::makePictureScreen();
  if (!screen.context) GTEST_SKIP() << "no GL context: " << screen.error;
  testsupport::addDarkGround(*scene_);
  UIPlot& v = open(2);
  settle(v);
  const engine::render::Image shot = testsupport::shootPicture(screen, "plot_line.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::nodebits::bound(v, "plotIcon")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::nodebits::bound(v, "plotDlgBg")));
  // Four taps lead from 1_1 to 4_1, the line with icon 311, the right-hand speaker and the button.
  for (int i = 0; i < 4; ++i) {
    v.onMaskClick();
    settle(v);
  }
  // The skeleton head lands once its load is delivered.
  engine::Node* head = nullptr;
  // The icon node may have several children, so the head is picked by its skeleton path; if more
  // than one has a path, the last one is taken.
  for (const auto& c : app::nodebits::bound(v, "plotIcon")->getChildren())
    if (app::PortraitUtil::SkeletonPath(c.get())) head = c.get();
  ASSERT_NE(head, nullptr);
  // Each round delivers finished loads and then steps a frame so that the head can take them up.
  // After 60 rounds the loop stops, and the assertion below fails instead of the test hanging.
  for (int i = 0; i < 60 && !app::PortraitUtil::SkeletonAnima(head); ++i) {
    testsupport::settleLoads();
    frames(1);
  }
  ASSERT_NE(app::PortraitUtil::SkeletonAnima(head), nullptr);
  const engine::render::Image last = testsupport::shootPicture(screen, "plot_last_line.png");
  EXPECT_TRUE(testsupport::drawnOver(last, *app::nodebits::bound(v, "btGoto")));
  // The right speaker's skeleton head stands by the right edge.
  EXPECT_TRUE(testsupport::drawnOver(last, engine::Rect(900, 180, 100, 60), 0.3, {16, 18, 24, 255}));
}

}  // namespace
