/*
 * Plays named animations of a layout's timeline through TimeLineUtil and steps the director to see
 * when they end. A play with a callback runs once and holds its last frame; a play without one
 * loops. The end is found by a scheduled check that looks at the current frame, so the callback
 * comes at a check after the end frame is reached. Each object has one timeline, one check and one
 * pending callback, so a later play of a known animation replaces what the earlier one left. It
 * refuses to play once its view is cleaned up or gone.
 */
#include "app/controls/component/timelineutil.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/error.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

namespace {

// "open" runs over frames 0..10, "warning" over 20..30, at 60 frames a second.
struct DemoView : app::ViewBase {
  using ViewBase::ViewBase;
  static inline const app::ViewClass<DemoView> kViewClass{{.RESOURCE_FILENAME = "ui/timeline_demo"}};
};

constexpr float kFrame = 1.0f / 60;

class TimeLineUtilTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    // Set before the view is made, since its layout is read from the timeline fixture directory.
    engine::FileUtils::instance().setSearchPaths({root_, GAME_FIXTURES_DIR "/timeline/"});
    app::registerView<DemoView>("test.timelinedemo");
    view_ = app_->createView("test.timelinedemo");
    scene_ = engine::Node::create();
    scene_->addChild(view_);
    engine::Director::instance().runWithScene(scene_);
    util_ = app::TimeLineUtil::create(*view_);
  }

  // Valid only after the first play; until then util_->timeline() is null.
  engine::layout::Timeline& timeline() { return *util_->timeline(); }
  int frame() { return timeline().getCurrentFrame(); }
  // Steps while less than seconds has passed: 0.1 s makes six frames of 1/60 s.
  void stepFor(double seconds, float dt = kFrame) {
    for (double t = 0; t < seconds; t += dt) engine::Director::instance().step(dt);
  }
  // A callback that counts its calls into n.
  static app::TimeLineUtil::EndFunc counter(int& n) {
    // Holds n by reference, so n must live until the callback has run or a later play has dropped
    // it.
    return [&n] { ++n; };
  }

  core::Ref<app::ViewBase> view_;
  core::Ref<engine::Node> scene_;
  core::Ref<app::TimeLineUtil> util_;
};

TEST_F(TimeLineUtilTest, OneShotPlaysFromItsFirstFrameAndCallsBackOnceSoonAfterItsEnd) {
  int calls = 0;
  double now = 0, reachedEnd = -1, calledAt = -1;
  util_->play("open", std::nullopt, [&] {
    ++calls;
    calledAt = now;
  });
  EXPECT_EQ(frame(), 0);
  EXPECT_TRUE(util_->hasPendingEnd());
  for (int i = 0; i < 120; ++i) {
    // Advanced before the step, so a callback within it records the same time as a frame 10 seen
    // after it.
    now += kFrame;
    engine::Director::instance().step(kFrame);
    if (reachedEnd < 0 && frame() == 10) reachedEnd = now;
  }
  EXPECT_EQ(calls, 1);
  ASSERT_GE(reachedEnd, 0);
  EXPECT_GE(calledAt, reachedEnd);
  // Checks fall on frames, so the callback may lag the end by one check interval plus one frame;
  // 1e-6 absorbs rounding.
  EXPECT_LE(calledAt - reachedEnd, app::TimeLineUtil::kCheckInterval + kFrame + 1e-6);
  // Held on the end frame until the next play.
  EXPECT_FALSE(util_->hasPendingEnd());
  EXPECT_EQ(frame(), 10);
  EXPECT_FALSE(timeline().isPlaying());
  EXPECT_EQ(view_->getResourceNode()->getChildByName("panel")->getPosition(), engine::Vec2(100, 0));
}

// Both end frames belong to an animation, so its length is 11 frames: for warning a start of 13
// gives 2, hence 20 + 2 = 22, and -12 gives 10, hence 30.
TEST_F(TimeLineUtilTest, StartFrameCountsWithinTheAnimationModuloItsLength) {
  struct Case {
    const char* animation;
    int start;
    int expected;
  };
  const Case cases[] = {
      {"open", 0, 0},     {"open", 4, 4},      {"open", -1, 10},     {"open", 11, 0},     {"warning", 0, 20},
      {"warning", 2, 22}, {"warning", -1, 30}, {"warning", -11, 20}, {"warning", 13, 22}, {"warning", -12, 30},
  };
  for (const Case& c : cases) {
    // Each round's callback is dropped by the next play before a frame runs, so the reference to
    // this calls is not used after the round.
    int calls = 0;
    util_->play(c.animation, c.start, counter(calls));
    EXPECT_EQ(frame(), c.expected) << c.animation << " from " << c.start;
    EXPECT_TRUE(timeline().isPlaying()) << c.animation << " from " << c.start;
  }
  // From its last frame a one-shot is over at the first check.
  int calls = 0;
  util_->play("warning", -1, counter(calls));
  engine::Director::instance().step(0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(frame(), 30);
}

TEST_F(TimeLineUtilTest, AFrameLowerThanTheOneSeenBeforeCountsAsTheEnd) {
  int calls = 0;
  util_->play("warning", std::nullopt, counter(calls));
  // Something else sets the timeline looping: it passes its end between two
  // checks and comes round again. Three frames a step, the checks see
  // 23, 26, 29 and then 21, never the end frame itself.
  timeline().gotoFrameAndPlay(20, 30, 20, true);
  const float step = 3 * kFrame;
  for (int i = 0; i < 3; ++i) engine::Director::instance().step(step);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(frame(), 29);
  // Frame 21 after 29 is lower, so the check takes the end as passed, sets the end frame 30 and
  // stops the loop.
  engine::Director::instance().step(step);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(frame(), 30);
  EXPECT_FALSE(timeline().isPlaying());
}

TEST_F(TimeLineUtilTest, ALaterPlayDropsThePendingCallbackUncalled) {
  int first = 0, second = 0;
  util_->play("open", std::nullopt, counter(first));
  stepFor(4 * kFrame);
  util_->play("warning");  // looping
  EXPECT_FALSE(util_->hasPendingEnd());
  stepFor(2);
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(timeline().isLooping());
  EXPECT_TRUE(timeline().isPlaying());
  EXPECT_GE(frame(), 20);

  // A one-shot replaces a one-shot: only the newer callback runs.
  util_->play("open", std::nullopt, counter(first));
  stepFor(2 * kFrame);
  util_->play("warning", std::nullopt, counter(second));
  stepFor(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// A one-shot at lower frames than where the previous one ended plays out,
// whether it is started after that end or from its callback.
TEST_F(TimeLineUtilTest, AOneShotAfterOneThatEndedHigherPlaysOut) {
  for (bool fromCallback : {false, true}) {
    SCOPED_TRACE(fromCallback ? "from the callback" : "afterwards");
    int openCalls = 0, openFrameAtCall = -1;
    auto openEnd = [&] {
      ++openCalls;
      openFrameAtCall = frame();
    };
    bool warningDone = false;
    util_->play("warning", std::nullopt, [&] {
      warningDone = true;
      // Playing from inside the end callback must leave the new callback pending; clearing the
      // slot after the call would lose it.
      if (fromCallback) util_->play("open", std::nullopt, openEnd);
    });
    ASSERT_TRUE(stepUntil([&] { return warningDone; }));
    if (!fromCallback) util_->play("open", std::nullopt, openEnd);
    ASSERT_TRUE(util_->hasPendingEnd());
    // The frame last seen was 30. If a play did not forget it, frame 4 would count as lower and
    // end open at once.
    stepFor(4 * kFrame);
    EXPECT_EQ(openCalls, 0);
    EXPECT_LT(frame(), 10);
    stepFor(0.5);
    EXPECT_EQ(openCalls, 1);
    EXPECT_EQ(openFrameAtCall, 10);
  }
}

TEST_F(TimeLineUtilTest, TheCheckRunsOnlyFromTheFirstPlayUntilTheViewIsCleanedUp) {
  engine::Scheduler& sched = engine::Director::instance().scheduler();
  // Taken after create, so the counts show that creating alone schedules nothing.
  const std::size_t before = sched.count();
  EXPECT_EQ(util_->timeline(), nullptr);
  EXPECT_FALSE(util_->isChecking());
  util_->play("open");
  EXPECT_TRUE(util_->isChecking());
  EXPECT_EQ(sched.count(), before + 1);
  util_->play("warning");  // one check for the object's life
  EXPECT_EQ(sched.count(), before + 1);

  int calls = 0;
  util_->play("open", std::nullopt, counter(calls));
  // The fixture still holds view_, so it is the cleanup, not destruction, that ends the check and
  // makes play throw.
  view_->removeFromParent(true);
  EXPECT_FALSE(util_->isChecking());
  EXPECT_EQ(sched.count(), before);
  stepFor(1);
  EXPECT_EQ(calls, 0);
  EXPECT_THROW(util_->play("open"), core::ScriptError);
}

TEST_F(TimeLineUtilTest, BadInputIsAClearError) {
  // A node that names no layout, and a layout that is not there.
  auto plain = engine::Node::create();
  scene_->addChild(plain);
  // A node without a layout is accepted here; the error comes at play.
  auto none = app::TimeLineUtil::create(*plain);
  EXPECT_THROW(none->play("open"), core::ScriptError);
  auto missing = app::TimeLineUtil::create(*plain, "ui/no_such_layout");
  EXPECT_THROW(missing->play("open"), core::ScriptError);
  // Takes the errors so far, so the count of 1 below is the unknown animation's alone.
  EXPECT_FALSE(testsupport::takeErrors().empty());

  // An unknown animation changes nothing: the callback is not taken.
  int calls = 0;
  util_->play("open");
  util_->play("no_such_animation", std::nullopt, counter(calls));
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
  EXPECT_FALSE(util_->hasPendingEnd());
  EXPECT_TRUE(timeline().isLooping());

  // A view that is gone before its player is used.
  auto shortLived = engine::Node::create();
  auto orphan = app::TimeLineUtil::create(*shortLived, "ui/timeline_demo");
  // Drops the last reference; the player holds none of its own.
  shortLived = nullptr;
  EXPECT_THROW(orphan->play("open"), core::ScriptError);
}

TEST_F(TimeLineUtilTest, DataCreatesAndPlaysThroughTheModule) {
  core::Value module = app::TimeLineUtil::module();
  const core::Value viewArg[] = {core::Value(core::Ref<core::HostObject>(view_))};
  core::Value player = module.asHost().call("create", core::Args(viewArg, 1));
  ASSERT_TRUE(player.isHost());
  int calls = 0;
  // -1 starts on the last frame, so the callback is due at the first check.
  const core::Value playArgs[] = {core::Value("warning"), core::Value(-1),
                                  core::Value(core::function([&](core::Args) { ++calls; }))};
  player.asHost().call("play", core::Args(playArgs, 3));
  stepFor(0.1);
  EXPECT_EQ(calls, 1);

  struct Bad {
    const char* method;
    std::vector<core::Value> args;
    const char* error;
  };
  const Bad bad[] = {
      {"create", {}, "bad argument #1 to 'create' (node expected, got nil)"},
      {"play",
       {core::Value("open"), core::Value(1.5)},
       "bad argument #2 to 'play' (number has no integer representation)"},
      {"play", {core::Value("open"), core::Value(), core::Value(3)}, "bad argument #3 to 'play'"},
  };
  for (const Bad& b : bad) {
    core::HostObject& target = std::string(b.method) == "create" ? module.asHost() : player.asHost();
    try {
      target.call(b.method, core::Args(b.args.data(), b.args.size()));
      ADD_FAILURE() << b.error << ": no error";
    } catch (const core::ScriptError& e) {
      // Compared as a part of the message, so a case may give just its beginning.
      EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
