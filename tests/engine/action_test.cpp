/*
 * Runs actions on nodes by stepping the Director with chosen frame lengths, then compares the
 * node's position, scale, rotation, colour or opacity with values worked out by hand. The fixture
 * resets the Director around each test and puts one node in a running scene, because an action
 * advances only while its node is on stage and not paused. Two parameterized suites cover interval
 * actions at half time and at their end, and actions followed by their reverse. The remaining
 * tests cover composition, instants, stopping, and what happens to actions when nodes are paused,
 * moved, removed or destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"
#include "tests/support/log_capture.hpp"

using namespace engine;

namespace {

// The default step is a sixtieth of a second, so durations written as n * kFrame end on the nth
// step, within float rounding.
constexpr float kFrame = 1.0f / 60;

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Director is a single shared instance. Resetting it here and again in TearDown keeps a
    // scene or running action of one test out of the next.
    Director::instance().reset();
    scene = Node::create();
    Director::instance().runWithScene(scene);
    node = Node::create();
    // The node must hang under the running scene, or its actions would be held and no frame would
    // move them.
    scene->addChild(node);
  }
  void TearDown() override { Director::instance().reset(); }
  // Takes n separate steps of dt seconds each. The split matters: frames(2, 0.5f) gives an action
  // two updates, while frames(1, 1) covers the same second in one.
  static void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Director::instance().step(dt);
  }

  // These references keep the nodes alive between steps. A test that wants the scene to be the
  // sole owner has to clear its own reference first.
  core::Ref<Node> scene, node;
};

// The popup's pop-in: two relative scalings with a fade to full opacity
// alongside, then a completion step.
core::Ref<Spawn> popIn() {
  // From a scale of 0.4 the first factor, 1.1 / 0.4 = 2.75, leads to 1.1 and the second, 1 / 1.1,
  // to 1.0. Both are relative, so the end scale is 1 only if the caller starts at 0.4. The
  // scalings take 10 frames and the fade 6, so the spawn lasts 10.
  return Spawn::create(
      {Sequence::create({ScaleBy::create(6 * kFrame, 1.1f / 0.4f), ScaleBy::create(4 * kFrame, 1 / 1.1f)}),
       FadeIn::create(6 * kFrame)});
}

}  // namespace

// The peak falls on frame 6, where the first scaling and the fade both end. The completion step
// must not run on frame 9 but must run on frame 10, in the same step that ends the scaling, after
// which the finished sequence is no longer counted as running.
TEST_F(ActionTest, PopInPassesItsPeakAndSettles) {
  node->setScale(0.4f);
  node->setOpacity(51);
  int completed = 0;
  node->runAction(Sequence::create({popIn(), CallFunc::create([&] { ++completed; })}));
  frames(6);
  EXPECT_NEAR(node->getScale(), 1.1f, 1e-4);
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_EQ(completed, 0);
  frames(3);
  EXPECT_EQ(completed, 0);
  frames(1);
  EXPECT_NEAR(node->getScale(), 1.0f, 1e-4);
  EXPECT_NEAR(node->getScaleY(), 1.0f, 1e-4);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The node starts at its default scale of 1 and full opacity. Reversing swaps the scalings and
// inverts their factors: 4 frames up to 1.1, then 6 frames down to 0.4. After 7 frames the fade is
// 3 of its 6 frames in, so the opacity is already below 255.
TEST_F(ActionTest, PopInReversedGrowsFirstAndFadesOverTheLastPart) {
  auto back = popIn()->reverse();
  ASSERT_TRUE(back);
  // reverse() gives back a plain action reference, so the cast is needed to read a duration.
  EXPECT_NEAR(static_cast<FiniteTimeAction&>(*back).getDuration(), 10 * kFrame, 1e-6);
  node->runAction(back);
  frames(4);
  EXPECT_NEAR(node->getScale(), 1.1f, 1e-4);
  EXPECT_EQ(node->getOpacity(), 255);  // still opaque: the fade waits 4 frames
  frames(3);
  EXPECT_LT(node->getOpacity(), 255);
  frames(3);
  EXPECT_NEAR(node->getScale(), 0.4f, 1e-4);
  EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, SpawnPadsItsShorterBranch) {
  // The fade lasts half as long as the move, so half a second of waiting is added after it and the
  // spawn takes the full second.
  auto spawn = Spawn::create({MoveBy::create(1, {100, 0}), FadeOut::create(0.5f)});
  EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
  node->runAction(spawn);
  frames(1, 0.5f);
  EXPECT_NEAR(node->getPosition().x, 50, 1e-3);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // the padding keeps it running
  frames(1, 0.5f);
  EXPECT_NEAR(node->getPosition().x, 100, 1e-3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  // Reversed, the padding comes first.
  node->runAction(spawn->reverse());
  frames(1, 0.25f);
  EXPECT_EQ(node->getOpacity(), 0);
  frames(1, 0.5f);
  // 0.75 s in, the wait of 0.5 s is over and the reversed fade is halfway through its own 0.5 s:
  // 255 * 0.5 = 127.5, rounded to 128.
  EXPECT_EQ(node->getOpacity(), 128);
}

TEST_F(ActionTest, StopByTagStopsOnlyThatAction) {
  auto move = MoveBy::create(1, {100, 0});
  move->setTag(1);
  auto turn = RotateBy::create(1, 90);
  turn->setTag(2);
  node->runAction(move);
  node->runAction(turn);
  frames(1, 0.5f);
  // Stopping leaves the node where the action had brought it. The move stays at 50, neither
  // finished nor undone, while the turn goes on to 90.
  node->stopActionByTag(1);
  EXPECT_EQ(node->getActionByTag(1), nullptr);
  EXPECT_NE(node->getActionByTag(2), nullptr);
  frames(1, 0.5f);
  EXPECT_NEAR(node->getPosition().x, 50, 1e-3);
  EXPECT_NEAR(node->getRotation(), 90, 1e-3);
  node->runAction(MoveBy::create(1, {1, 0}));
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each interval action halfway and at its end.
struct IntervalCase {
  // The name becomes part of the test's name, so it must be unique and hold only characters
  // GoogleTest accepts there.
  const char* name;
  // May be null, in which case the action starts from a fresh node's defaults.
  std::function<void(Node&)> setup;
  // A factory rather than an action, so that nothing is built until the test runs and its Director
  // has been reset.
  std::function<core::Ref<Action>()> make;
  std::function<float(const Node&)> read;
  // Expected readings after 0.5 s and after 1 s. Each case must therefore take exactly one second
  // of stepped time, whatever the duration of the action inside it.
  float half, end;
};

class IntervalActions : public ActionTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalActions, ReachHalfwayAndEnd) {
  const auto& c = GetParam();
  if (c.setup) c.setup(*node);
  node->runAction(c.make());
  frames(1, 0.5f);
  EXPECT_NEAR(c.read(*node), c.half, 1e-3);
  frames(1, 0.5f);
  EXPECT_NEAR(c.read(*node), c.end, 1e-3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

namespace {
float posX(const Node& n) { return n.getPosition().x; }
float posY(const Node& n) { return n.getPosition().y; }
}  // namespace

// Some expected values need working out. RotateTo goes from 350 to 10 by adding 20 and does not
// wrap, hence 360 and 370. ScaleBy interpolates linearly from 2 to 2 * 0.5 = 1, so halfway is 1.5.
// TintBy takes 200 of its 400 off blue by half time, 255 - 200 = 55, and the end value of -145 is
// clamped to 0.
INSTANTIATE_TEST_SUITE_P(
    Action, IntervalActions,
    ::testing::Values(IntervalCase{"MoveTo", [](Node& n) { n.setPosition(10, 0); },
                                   [] {
                                     return MoveTo::create(1, {30, 0});
                                   },
                                   posX, 20, 30},
                      IntervalCase{"MoveBy", [](Node& n) { n.setPosition(10, 0); },
                                   [] {
                                     return MoveBy::create(1, {30, 0});
                                   },
                                   posX, 25, 40},
                      IntervalCase{"BezierByY", nullptr,
                                   [] {
                                     // The points are relative to the start. Halfway, each of the
                                     // two control points weighs 3/8, so y is 0.375 * 100 + 0.375
                                     // * 100 = 75. The curve then returns to its start height.
                                     return BezierBy::create(1, {{0, 100}, {0, 100}, {0, 0}});
                                   },
                                   posY, 75, 0},
                      IntervalCase{"BezierToX", [](Node& n) { n.setPosition(100, 0); },
                                   [] {
                                     // The points here are absolute, and the start at x = 100 is
                                     // the curve's first point. Halfway gives (100 + 3 * 100 + 3 *
                                     // 200 + 200) / 8 = 150.
                                     return BezierTo::create(1, {{100, 50}, {200, 50}, {200, 0}});
                                   },
                                   posX, 150, 200},
                      IntervalCase{"RotateToTheShortWay", [](Node& n) { n.setRotation(350); },
                                   [] { return RotateTo::create(1, 10); },
                                   [](const Node& n) { return n.getRotation(); }, 360, 370},
                      IntervalCase{"RotateBy", nullptr, [] { return RotateBy::create(1, -90); },
                                   [](const Node& n) { return n.getRotation(); }, -45, -90},
                      IntervalCase{"ScaleTo", nullptr, [] { return ScaleTo::create(1, 3); },
                                   [](const Node& n) { return n.getScaleY(); }, 2, 3},
                      IntervalCase{"ScaleBy", [](Node& n) { n.setScale(2); }, [] { return ScaleBy::create(1, 0.5f); },
                                   [](const Node& n) { return n.getScaleX(); }, 1.5f, 1},
                      IntervalCase{"FadeTo", nullptr, [] { return FadeTo::create(1, 55); },
                                   [](const Node& n) { return float(n.getOpacity()); }, 155, 55},
                      IntervalCase{"TintTo", nullptr,
                                   [] {
                                     return TintTo::create(1, {255, 55, 0});
                                   },
                                   [](const Node& n) { return float(n.getColor().g); }, 155, 55},
                      IntervalCase{"TintByClamps", nullptr, [] { return TintBy::create(1, 0, 0, -400); },
                                   [](const Node& n) { return float(n.getColor().b); }, 55, 0},
                      IntervalCase{"EaseQuadIn", nullptr,
                                   [] {
                                     // Quadratic easing squares the progress: 0.5 * 0.5 = 0.25, a
                                     // quarter of the 100.
                                     return EaseAction::create(MoveBy::create(1, {100, 0}), Ease::QuadIn);
                                   },
                                   posX, 25, 100},
                      IntervalCase{"SpeedDoubles", nullptr,
                                   [] {
                                     // At double speed the two-second move ends after one second,
                                     // and half a second of stepping counts as one second of it.
                                     return Speed::create(MoveBy::create(2, {100, 0}), 2);
                                   },
                                   posX, 50, 100},
                      IntervalCase{"RepeatRounds", nullptr,
                                   [] {
                                     // Each half-second step spans two whole rounds, so one step
                                     // must finish a round and go on into the next: 2 * 10 = 20,
                                     // then 40.
                                     return Repeat::create(MoveBy::create(0.25f, {10, 0}), 4);
                                   },
                                   posX, 20, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// Played forwards then reversed, an action brings the node back.
struct ReverseCase {
  const char* name;
  std::function<ActionRef()> make;
};

class ReversibleActions : public ActionTest, public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ReversibleActions, UndoThemselves) {
  // Starting values away from the defaults show that the reverse returns to where the node was,
  // not to 0 or 1. The colour of 100 leaves room for a tint of 50 either way; a clamped channel
  // would not come back to its old value.
  node->setPosition(10, 20);
  node->setScale(2);
  node->setRotation(30);
  node->setColor({100, 100, 100});
  auto forward = GetParam().make();
  auto back = forward->reverse();
  ASSERT_TRUE(back);
  node->runAction(Sequence::create({forward, static_cast<FiniteTimeAction*>(back.get())}));
  // Two seconds in all: each case runs for one second forwards and one second back.
  frames(4, 0.5f);
  EXPECT_NEAR(node->getPosition().x, 10, 1e-3);
  EXPECT_NEAR(node->getPosition().y, 20, 1e-3);
  EXPECT_NEAR(node->getScaleX(), 2, 1e-4);
  EXPECT_NEAR(node->getRotation(), 30, 1e-3);
  EXPECT_EQ(node->getColor(), (Color3B{100, 100, 100}));
}

INSTANTIATE_TEST_SUITE_P(Action, ReversibleActions,
                         ::testing::Values(ReverseCase{"MoveBy",
                                                       [] {
                                                         return MoveBy::create(1, {5, -7});
                                                       }},
                                           ReverseCase{"BezierBy",
                                                       [] {
                                                         return BezierBy::create(1, {{0, 50}, {40, 50}, {40, 0}});
                                                       }},
                                           ReverseCase{"RotateBy", [] { return RotateBy::create(1, 200); }},
                                           ReverseCase{"ScaleBy", [] { return ScaleBy::create(1, 1.5f, 0.5f); }},
                                           ReverseCase{"TintBy", [] { return TintBy::create(1, 50, -50, 20); }},
                                           ReverseCase{"EasedSequence",
                                                       [] {
                                                         // Reversing has to flip the order as well as each
                                                         // part, so the scale is undone first and the eased
                                                         // move after it.
                                                         return Sequence::create(
                                                             {EaseAction::create(MoveBy::create(0.5f, {30, 0}),
                                                                                 Ease::SineIn),
                                                              ScaleBy::create(0.5f, 3)});
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// An action with an absolute target does not hold the value it would have to return to, and
// undoing a scale by 0 would mean dividing by 0. One child that cannot be reversed makes the whole
// sequence or spawn irreversible, so callers must check the result for null.
TEST(ActionReverse, IsNullWhereItMeansNothing) {
  EXPECT_FALSE(MoveTo::create(1, {1, 1})->reverse());
  EXPECT_FALSE(ScaleBy::create(1, 0)->reverse());
  EXPECT_FALSE(Sequence::create({MoveBy::create(1, {1, 0}), Place::create({0, 0})})->reverse());
  EXPECT_FALSE(Spawn::create({MoveBy::create(1, {1, 0}), FadeTo::create(1, 3)})->reverse());
}

TEST_F(ActionTest, InstantsInASequenceFireOnceEvenInALongFrame) {
  int calls = 0;
  node->runAction(Sequence::create({CallFunc::create([&] { ++calls; }), DelayTime::create(0.1f),
                                    CallFunc::create([&] { ++calls; }), Hide::create(), Place::create({7, 8})}));
  // A single 5 s step passes over the 0.1 s delay and everything around it. Each instant must
  // still run, in order, and the later frames must not run any of them again.
  frames(1, 5);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(7, 8));
  frames(3);
  EXPECT_EQ(calls, 2);
}

// An instant has no duration to spread over frames, so all three rounds happen in one step.
TEST_F(ActionTest, RepeatOfAnInstantRunsItEveryRound) {
  int calls = 0;
  node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
  frames(1);
  EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, RepeatForeverCarriesTimeIntoTheNextRoundAndNeverEnds) {
  node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  // 2.5 s at 90 degrees a second is 225. Each round turns on from where the last one stopped,
  // because RotateBy is relative.
  frames(5, 0.5f);
  EXPECT_NEAR(node->getRotation(), 225, 1e-3);
  frames(1, 1000);  // a huge frame finishes at most one more round
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceWithCleanup) {
  bool cleaned = false, after = false;
  node->addHandler(Node::Event::Cleanup, [&] { cleaned = true; });
  node->runAction(
      Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
  // With this reference gone, the removal happens while the node's own action is running and
  // nothing in the test keeps the node alive.
  node = nullptr;  // the scene holds the only reference
  frames(10);
  EXPECT_TRUE(cleaned);
  // The removal cleans the node up, which stops its actions, so a step placed after RemoveSelf
  // does not run. Work that must happen belongs before it.
  EXPECT_FALSE(after);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, ActionsKeepRunningAcrossAMoveWithoutCleanup) {
  auto other = Node::create();
  scene->addChild(other);
  node->runAction(MoveBy::create(1, {100, 0}));
  frames(1, 0.25f);
  other->addChild(node);  // re-parented live
  frames(1, 0.25f);
  EXPECT_NEAR(node->getPosition().x, 50, 1e-3);
  // Passing false removes the node without cleanup, so the action stays attached and keeps its
  // progress. Of the 1.25 s stepped in this test only the 1 s on stage counts, and the move still
  // ends at 100.
  node->removeFromParent(false);
  frames(1, 0.25f);  // off stage: held
  EXPECT_NEAR(node->getPosition().x, 50, 1e-3);
  scene->addChild(node);
  frames(2, 0.25f);
  EXPECT_NEAR(node->getPosition().x, 100, 1e-3);
}

TEST_F(ActionTest, ActionsWaitForTheNodeToRunAndForResume) {
  auto offStage = Node::create();
  offStage->runAction(MoveBy::create(1, {10, 0}));
  node->runAction(MoveBy::create(1, {10, 0}));
  node->pause();
  frames(1, 0.5f);
  EXPECT_EQ(offStage->getPosition().x, 0);
  EXPECT_EQ(node->getPosition().x, 0);
  node->resume();
  frames(1, 0.5f);
  // Time spent paused is not made up: after resuming, one half-second step moves the node 5, not
  // 10.
  EXPECT_NEAR(node->getPosition().x, 5, 1e-3);
}

TEST_F(ActionTest, CleanupStopsActionsAndActionsAddedDuringAFrameStartNextFrame) {
  node->runAction(Sequence::create({DelayTime::create(kFrame), CallFunc::create([this] {
                                      // Added from inside a step, this move gets no time from that
                                      // step. The node is still at 0 after the first frame and
                                      // reaches 1 on the second.
                                      node->runAction(MoveBy::create(kFrame, {1, 0}));
                                    })}));
  frames(1);
  EXPECT_EQ(node->getPosition().x, 0);
  frames(1);
  EXPECT_NEAR(node->getPosition().x, 1, 1e-4);
  node->runAction(MoveBy::create(1, {1, 0}));
  // Unlike a removal with false, this one performs the cleanup, which stops the second-long move
  // before it has run a frame.
  node->removeFromParent(true);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RunningOneActionObjectTwiceRunsACopy) {
  auto other = Node::create();
  scene->addChild(other);
  auto move = MoveBy::create(1, {10, 0});
  Action* first = node->runAction(move);
  // The object is already running on the first node, so the second node gets a copy with its own
  // progress. Use the returned pointer to refer to the running action, since it may not be the one
  // passed in.
  Action* second = other->runAction(move);
  EXPECT_EQ(first, move.get());
  EXPECT_NE(second, move.get());
  frames(1, 1);
  EXPECT_NEAR(node->getPosition().x, 10, 1e-3);
  EXPECT_NEAR(other->getPosition().x, 10, 1e-3);
}

TEST_F(ActionTest, ANodeDestroyedMidActionTakesItsActionsAlong) {
  auto loose = Node::create();
  scene->addChild(loose);
  // Another node's callback destroys it during the frame, before its turn.
  node->runAction(CallFunc::create([&] {
    // Without cleanup the removal does not stop the endless turn. Clearing the last reference then
    // destroys the node, and that alone has to take the action out of the frame in progress.
    loose->removeFromParent(false);
    loose = nullptr;
  }));
  loose->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  frames(3);
  // This only confirms that the callback ran. The real check is that the three frames finish
  // without touching the destroyed node.
  EXPECT_EQ(loose, nullptr);
}

TEST_F(ActionTest, AnErrorInACallbackIsReportedAndTheActionEnds) {
  bool after = false;
  node->runAction(Sequence::create(
      {CallFunc::create([] { core::raise("bad callback"); }), CallFunc::create([&] { after = true; })}));
  frames(1);
  // The error ends only the callback that raised it. It is caught and reported, and the sequence
  // goes on to its next step within the same frame.
  EXPECT_TRUE(after);
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"bad callback"}));
}
