/*
 * Checks the Director's frame loop: scene changes, hooks around a step, the visible size and the
 * time between frames. runWithScene acts at once, while the other scene requests wait in a queue
 * that the next step works off before it runs updates. Handlers on the test scenes write enter,
 * exit and cleanup into a shared log, so the order of events can be compared as a list. The
 * Director is a singleton, which the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/director.hpp"

using engine::Director;
using engine::Node;

namespace {

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::instance().reset(); }
  void TearDown() override {
    // A test may install a clock that reads one of its local variables by reference. That variable
    // is gone once the test body returns, so the clock is dropped first, before anything else can
    // ask it for the time.
    engine::setProcessClock({});
    Director::instance().reset();
  }

  // The handlers write into the fixture's log through this. The reset in TearDown may still make
  // scenes exit, and that works because the fixture's members are alive until after it.
  core::Ref<Node> scene(const std::string& name) {
    auto s = Node::create();
    s->addHandler(Node::Event::Enter, [this, name] { log.push_back("enter " + name); });
    s->addHandler(Node::Event::Exit, [this, name] { log.push_back("exit " + name); });
    s->addHandler(Node::Event::Cleanup, [this, name] { log.push_back("cleanup " + name); });
    return s;
  }

  std::vector<std::string> log;
};

}  // namespace

TEST_F(DirectorTest, RunWithSceneSwapsAtOnce) {
  auto& d = Director::instance();
  auto a = scene("a"), b = scene("b");
  d.runWithScene(a);
  EXPECT_EQ(d.getRunningScene(), a.get());
  d.runWithScene(b);
  EXPECT_EQ(d.getRunningScene(), b.get());
  d.runWithScene(b);  // the same scene again changes nothing
  // a is left and cleaned up before b enters, and b enters only once although it was passed twice.
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "cleanup a", "enter b"}));
}

// The request is made while scene a is running. The depth counts the running scene too, so 1 means
// that a single scene is left on the stack.
struct SceneCase {
  const char* name;
  std::function<void(Director&, const core::Ref<Node>& b, const core::Ref<Node>& c)> request;
  std::vector<std::string> expected;  // after the next frame
  std::size_t depth;
};

class SceneChanges : public DirectorTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneChanges, TakeEffectAtTheNextFrame) {
  auto& d = Director::instance();
  auto a = scene("a"), b = scene("b"), c = scene("c");
  d.runWithScene(a);
  // Forgets the "enter a" of the set-up, so the expected lists hold only what the request caused.
  log.clear();
  GetParam().request(d, b, c);
  // The request alone changes nothing; code that runs later in the same frame still sees the old
  // scene.
  EXPECT_EQ(d.getRunningScene(), a.get());
  EXPECT_TRUE(log.empty());
  d.step(0.016f);
  EXPECT_EQ(log, GetParam().expected);
  EXPECT_EQ(d.sceneStackDepth(), GetParam().depth);
}

// A pushed-over scene exits but gets no cleanup, because it will come back; a replaced or popped
// one gets both. Requests made before one step are all carried out in order, even if a scene
// enters and leaves within that step.
INSTANTIATE_TEST_SUITE_P(
    Director, SceneChanges,
    ::testing::Values(
        SceneCase{
            "Replace", [](Director& d, auto& b, auto&) { d.replaceScene(b); }, {"exit a", "cleanup a", "enter b"}, 1},
        SceneCase{"Push", [](Director& d, auto& b, auto&) { d.pushScene(b); }, {"exit a", "enter b"}, 2},
        SceneCase{"PushThenPop",
                  [](Director& d, auto& b, auto&) {
                    d.pushScene(b);
                    d.popScene();
                  },
                  {"exit a", "enter b", "exit b", "cleanup b", "enter a"},
                  1},
        SceneCase{"PopToRoot",
                  [](Director& d, auto& b, auto& c) {
                    // b exits when c covers it, so the pop to the root gives b only a cleanup. It
                    // follows that of c because the stack is emptied from the top.
                    d.pushScene(b);
                    d.pushScene(c);
                    d.popToRootScene();
                  },
                  {"exit a", "enter b", "exit b", "enter c", "exit c", "cleanup c", "cleanup b", "enter a"},
                  1},
        SceneCase{"PopTheLastDoesNothing", [](Director& d, auto&, auto&) { d.popScene(); }, {}, 1},
        SceneCase{"PushTheRunningSceneAgainDoesNothing",
                  [](Director& d, auto&, auto&) { d.pushScene(core::Ref<Node>(d.getRunningScene())); },
                  {},
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// Step-end hooks run after every update of the step, in the order they
// came; one added by a hook waits for the next step, a removed one stops.
TEST_F(DirectorTest, StepEndHooksRunAfterTheUpdatesOfTheStep) {
  Director& d = Director::instance();
  auto s = Node::create();
  d.runWithScene(s);
  std::vector<std::string> order;
  s->scheduleUpdate([&](float) { order.push_back("update"); });
  int second = 0;
  const int first = d.addStepEndHook([&] {
    order.push_back("first");
    // Adds the second hook on the first run only. The test relies on ids being nonzero, with 0
    // standing for "not added yet".
    if (!second) second = d.addStepEndHook([&] { order.push_back("second"); });
  });
  d.step(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "first"}));
  order.clear();
  d.step(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "first", "second"}));
  order.clear();
  d.removeStepEndHook(first);
  d.step(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "second"}));
  d.reset();
  order.clear();
  d.step(0.1f);
  EXPECT_TRUE(order.empty()) << "reset drops them";
}

TEST_F(DirectorTest, ACoveredSceneHoldsItsUpdates) {
  auto& d = Director::instance();
  auto a = scene("a"), b = scene("b");
  d.runWithScene(a);
  int ticks = 0;
  a->scheduleUpdate([&](float) { ++ticks; });
  // One tick here. The push takes effect at the start of the next step, so neither of the two
  // steps that follow ticks a; the pop comes into effect before the updates of the last step,
  // which gives the second tick.
  d.step(0.1f);
  d.pushScene(b);
  d.step(0.1f);
  d.step(0.1f);
  d.popScene();
  d.step(0.1f);
  EXPECT_EQ(ticks, 2);
}

struct FrameSizeCase {
  engine::Size frame, visible;
};

class DesignResolution : public DirectorTest, public ::testing::WithParamInterface<FrameSizeCase> {};

// The visible height stays at 640 and the width follows the shape of the frame: 2048 x 1536 gives
// 2048 * 640 / 1536 = 853.333. A frame with a zero or negative side leaves the size from the
// reset, 1136 x 640.
TEST_P(DesignResolution, KeepsTheHeightFixed) {
  auto& d = Director::instance();
  d.setFrameSize(GetParam().frame);
  EXPECT_NEAR(d.getVisibleSize().width, GetParam().visible.width, 1e-3);
  EXPECT_NEAR(d.getVisibleSize().height, GetParam().visible.height, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Director, DesignResolution,
                         ::testing::Values(FrameSizeCase{{1136, 640}, {1136, 640}},
                                           FrameSizeCase{{2048, 1536}, {853.333f, 640}},
                                           FrameSizeCase{{2436, 1125}, {1385.8133f, 640}},
                                           // Sizes that make no window are ignored.
                                           FrameSizeCase{{0, 640}, {1136, 640}},
                                           FrameSizeCase{{800, -1}, {1136, 640}}));

TEST_F(DirectorTest, DrawFrameUsesTheFixedOrTheRealDelta) {
  auto& d = Director::instance();
  double now = 10;
  // The clock reads the local variable each time, so the test moves time by assigning to it.
  // Values are in seconds.
  engine::setProcessClock([&] { return now; });
  d.drawFrame();
  EXPECT_EQ(d.lastDelta(), 0);  // no previous frame
  now = 10.25;
  d.drawFrame();
  EXPECT_FLOAT_EQ(d.lastDelta(), 0.25f);
  now = 9;  // a clock that goes back gives no negative time
  d.drawFrame();
  EXPECT_EQ(d.lastDelta(), 0);
  // With a fixed delta the clock no longer counts: the jump from 9 to 20 would otherwise be 11
  // seconds.
  d.setFixedDelta(1.0f / 30);
  now = 20;
  d.drawFrame();
  EXPECT_FLOAT_EQ(d.lastDelta(), 1.0f / 30);
  // Frames with a delta of 0 are counted as well.
  EXPECT_EQ(d.frameCount(), 4u);
}

TEST_F(DirectorTest, FrameHooksAddedOrRemovedByAHookTakeEffectAtOnceOrNextStep) {
  auto& d = Director::instance();
  std::vector<std::string> calls;
  int added = 0, second = 0;
  int first = 0;
  // The ids are read when the hook runs, by which time both have been assigned. In the first step,
  // second is removed before its turn and is skipped, while the newly added hook has to wait, so
  // only "first" is logged.
  first = d.addFrameHook([&] {
    calls.push_back("first");
    d.removeFrameHook(first);  // itself, while it runs
    d.removeFrameHook(second);
    added = d.addFrameHook([&] { calls.push_back("added"); });
  });
  second = d.addFrameHook([&] { calls.push_back("second"); });
  d.step(0);
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  d.step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
  // Frame hooks are not dropped by a reset, and this one refers to a local vector, so it has to be
  // removed before the test returns.
  d.removeFrameHook(added);
}
