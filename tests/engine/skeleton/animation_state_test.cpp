/*
 * Plays a chain of three bones through two animations and checks poses, event order, queueing and
 * mixing. The expected numbers rest on swing, which lasts 1 s, moves root by (10, 20) and turns
 * the arm by 90 degrees, and on rest, which turns the arm by -90 and leaves root alone.
 * AnimationState advances time and sends events in update, then apply writes the keys into a
 * Skeleton, whose world positions follow from updateWorldTransform. SkeletonNode is driven by the
 * director's frames instead, so the tests that play it step the shared Director, which is reset
 * after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "tests/engine/skeleton/skeleton_test_util.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::skeleton {
namespace {

using testing::chainData;

// Ten times half the square root of two: the x and y parts of a length of 10 at 45 degrees. Ten is
// the distance from arm to hand.
constexpr float kHalfRoot2 = 7.0710678f;

// A skeleton and its state, posed after every step.
struct Player {
  // Must stay the first member, since the skeleton and the state are both initialised from it.
  std::shared_ptr<SkeletonData> data = chainData();
  Skeleton skeleton{data};
  AnimationState state{data};
  std::vector<std::string> log;

  Player() {
    // The listener holds this Player's address, so a Player must not be copied or moved while its
    // state is in use.
    state.setListener([this](const AnimationEvent& ev) {
      const std::string name = ev.entry->animation->name;
      switch (ev.type) {
        case EventType::Start: log.push_back("start " + name); break;
        case EventType::Complete: log.push_back("complete " + name); break;
        case EventType::End: log.push_back("end " + name); break;
        case EventType::Event: log.push_back("event " + ev.name + " " + ev.stringValue); break;
      }
    });
  }
  void step(float dt) {
    state.update(dt);
    // Starting from the setup pose matters because an animation writes just the bones it has keys
    // for. Without the reset, root would keep the offset swing gave it once rest takes over.
    skeleton.setToSetupPose();
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
  void steps(int n, float dt) {
    for (int i = 0; i < n; ++i) step(dt);
  }
  // The name must be a bone of the chain, since an unknown one gives an empty result that cannot
  // be dereferenced.
  Vec2 bone(const char* name) const { return *skeleton.boneWorldPosition(name); }
  // Compares whole lines, so an event without a string value needs its trailing space, as in
  // "event hit ".
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }
};

void expectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST(SkeletonPose, SetupPoseFollowsTheParentChain) {
  Player p;
  expectNear(p.bone("root"), {10, 0}, "root");
  expectNear(p.bone("arm"), {10, 20}, "arm along the turned root");
  expectNear(p.bone("hand"), {10, 30}, "hand");
  EXPECT_FALSE(p.skeleton.boneWorldPosition("tail"));
}

TEST(SkeletonPose, RotationAndTranslationKeysAtHalfTime) {
  Player p;
  ASSERT_TRUE(p.state.setAnimation(0, "swing", true));
  p.step(0.5f);
  // root moved by (5, 10), still turned 90; arm turned 45 more: 135 in all.
  expectNear(p.bone("root"), {15, 10}, "root");
  expectNear(p.bone("arm"), {15, 30}, "arm");
  // The hand lies 10 from the arm at 135 degrees, which is 7.07 to the left and 7.07 up.
  expectNear(p.bone("hand"), {15 - kHalfRoot2, 30 + kHalfRoot2}, "hand");
  const Bone& arm = p.skeleton.bones()[1];
  EXPECT_NEAR(std::atan2(arm.c, arm.a) * 180 / 3.14159265f, 135, 1e-3);
}

TEST(SkeletonPose, TransformModesDropWhatTheParentGives) {
  const char* json = R"({"bones":[{"name":"root","rotation":90,"scaleX":2,"scaleY":2},
      {"name":"normal","parent":"root","x":1},
      {"name":"only","parent":"root","x":1,"transform":"onlyTranslation"},
      {"name":"noRot","parent":"root","x":1,"transform":"noRotationOrReflection"},
      {"name":"noScale","parent":"root","x":1,"transform":"noScale"}]})";
  auto parsed = parseSkeleton(json, "t.json", "\np.png\nr\n  xy: 0, 0\n  size: 1, 1\n", "t.atlas", 1);
  ASSERT_TRUE(parsed) << parsed.errorText();
  auto data = *parsed;
  // World transforms are read straight after construction, so the constructor has to compute them
  // itself.
  Skeleton s(data);
  // The modes change a child's axes, not its position: the offset (1, 0), doubled and turned by 90
  // degrees, lands at (0, 2) for all four.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(s.bones()[static_cast<std::size_t>(i)].worldX, 0, 1e-5);
    EXPECT_NEAR(s.bones()[static_cast<std::size_t>(i)].worldY, 2, 1e-5);
  }
  // a and c are the x and y parts of the bone's x axis in the world, so the length of this vector
  // shows the scale and its direction the turn.
  auto axisX = [&](int i) {
    const Bone& b = s.bones()[static_cast<std::size_t>(i)];
    return Vec2(b.a, b.c);
  };
  expectNear(axisX(1), {0, 2}, "normal: turned and scaled");
  expectNear(axisX(2), {1, 0}, "only translation");
  expectNear(axisX(3), {2, 0}, "scaled, not turned");
  expectNear(axisX(4), {0, 1}, "turned, not scaled");
}

TEST(AnimationStateEvents, LoopCompletesEachPassAndEventsFireOncePerPass) {
  Player p;
  p.state.setAnimation(0, "swing", true);
  // Ending at 3.1 rather than 3.0 leaves room for the rounding of 31 added steps, which could
  // otherwise miss the third completion.
  p.steps(31, 0.1f);  // 3.1 s
  EXPECT_EQ(p.count("complete swing"), 3);
  EXPECT_EQ(p.count("event sound ding"), 3);  // at 0.5, 1.5 and 2.5
  EXPECT_EQ(p.count("event hit "), 3);
  EXPECT_EQ(p.log.front(), "start swing");
}

TEST(AnimationStateEvents, OrderWithinAPassAndAcrossALoopInOneBigStep) {
  Player p;
  p.state.setAnimation(0, "swing", true);
  // One step covers two whole passes and 0.6 s of a third, so the last event is the sound at 2.5;
  // the next hit is not reached. Events must come in time order, not grouped by type.
  p.step(2.6f);
  const std::vector<std::string> want = {"start swing",      "event sound ding", "event hit ",     "complete swing",
                                         "event sound ding", "event hit ",       "complete swing", "event sound ding"};
  EXPECT_EQ(p.log, want);
}

TEST(AnimationStateEvents, EventValuesComeFromTheKeyOrTheEventDefaults) {
  Player p;
  std::vector<AnimationEvent> events;
  // Replaces the listener set by Player, so p.log stays empty here.
  p.state.setListener([&](const AnimationEvent& ev) {
    if (ev.type == EventType::Event) events.push_back(ev);
  });
  p.state.setAnimation(0, "swing", false);
  p.step(0.8f);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "sound");
  EXPECT_EQ(events[0].stringValue, "ding");
  EXPECT_EQ(events[1].name, "hit");
  EXPECT_EQ(events[1].intValue, 7);
  EXPECT_FLOAT_EQ(events[1].floatValue, 2.5f);
}

TEST(AnimationStateEvents, OnceCompletesOnceAndHoldsItsLastPose) {
  Player p;
  p.state.setAnimation(0, "swing", false);
  p.steps(30, 0.1f);
  EXPECT_EQ(p.count("complete swing"), 1);
  EXPECT_EQ(p.count("event sound ding"), 1);
  // End is sent when another entry takes over the track, not when the last key has passed.
  EXPECT_EQ(p.count("end swing"), 0);
  expectNear(p.bone("root"), {20, 20}, "last key holds");
}

TEST(AnimationStateQueue, SecondPlaysAfterTheFirst) {
  Player p;
  p.state.setAnimation(0, "swing", false);
  p.state.addAnimation(0, "rest", false);
  p.step(0.9f);
  EXPECT_EQ(p.state.getCurrent(0)->animation->name, "swing");
  // The time reaches 1.1, and the 0.1 s left over after swing's end is passed on to rest, so a
  // long frame does not delay the queue.
  p.step(0.2f);
  auto cur = p.state.getCurrent(0);
  EXPECT_EQ(cur->animation->name, "rest");
  EXPECT_NEAR(cur->trackTime, 0.1f, 1e-4);
  const std::vector<std::string> want = {"start swing",    "event sound ding", "event hit ",
                                         "complete swing", "end swing",        "start rest"};
  EXPECT_EQ(p.log, want);
  // rest turns the arm back by 90 (it points along x) and leaves root at rest.
  expectNear(p.bone("hand"), {20, 20}, "rest pose");
}

TEST(AnimationStateQueue, AfterALoopItStartsAtTheNextCompletion) {
  Player p;
  p.state.setAnimation(0, "swing", true);
  p.step(1.3f);
  // Added at 1.3, inside the second pass, so the change is due at 2.0: swing still plays at 1.9,
  // and at 2.1 rest is 0.1 s in.
  p.state.addAnimation(0, "rest", true);
  p.step(0.6f);  // 1.9
  EXPECT_EQ(p.state.getCurrent(0)->animation->name, "swing");
  p.step(0.2f);  // 2.1
  EXPECT_EQ(p.state.getCurrent(0)->animation->name, "rest");
  EXPECT_NEAR(p.state.getCurrent(0)->trackTime, 0.1f, 1e-4);
}

TEST(AnimationStateQueue, OnAnEmptyTrackItStartsAtOnce) {
  Player p;
  // No step follows: the start event is sent from within addAnimation.
  ASSERT_TRUE(p.state.addAnimation(0, "rest", false));
  EXPECT_EQ(p.state.getCurrent(0)->animation->name, "rest");
  EXPECT_EQ(p.log, std::vector<std::string>{"start rest"});
}

TEST(AnimationStateQueue, SettingDropsWhatWasQueued) {
  Player p;
  p.state.setAnimation(0, "swing", false);
  p.state.addAnimation(0, "rest", false);
  p.state.setAnimation(0, "swing", true);
  // Goes past 1.0, where the queued rest would have started had it been kept.
  p.step(1.5f);
  EXPECT_EQ(p.state.getCurrent(0)->animation->name, "swing");
  EXPECT_EQ(p.count("start rest"), 0);
}

TEST(AnimationStateMix, CrossFadesOverTheMixTime) {
  Player p;
  p.state.setMix("swing", "rest", 0.5f);
  p.state.setAnimation(0, "swing", true);
  p.step(0.5f);
  p.state.setAnimation(0, "rest", false);
  p.step(0.25f);
  // Half-way: swing at 0.75 (root +(7.5, 15), arm +67.5) against rest (root
  // at rest, arm -90).
  const Bone& root = p.skeleton.bones()[0];
  // Halfway from 17.5 to 10 is 13.75. The old entry goes on advancing during the mix, from 0.5 to
  // 0.75, and is not frozen where it was replaced.
  EXPECT_NEAR(root.x, (17.5f + 10) / 2, 1e-3);
  EXPECT_NEAR(root.y, 15.0f / 2, 1e-3);
  // 67.5 - 78.75 = -11.25. The two angles are 157.5 degrees apart, less than half a turn, so the
  // direct way is also the shorter one.
  EXPECT_NEAR(p.skeleton.bones()[1].rotation, 67.5f + (-90 - 67.5f) / 2, 1e-3);
  // The mix time reaches 0.55, beyond its length of 0.5, so rest stands alone and the old entry is
  // released with its one end event.
  p.step(0.3f);
  EXPECT_NEAR(p.skeleton.bones()[0].x, 10, 1e-4);
  EXPECT_NEAR(p.skeleton.bones()[1].rotation, -90, 1e-4);
  EXPECT_FALSE(p.state.getCurrent(0)->mixingFrom);
  EXPECT_EQ(p.count("end swing"), 1);
}

TEST(AnimationStateMix, WithoutAMixTheNewPoseIsImmediate) {
  Player p;
  p.state.setAnimation(0, "swing", true);
  p.step(0.5f);
  p.state.setAnimation(0, "rest", false);
  p.step(0.01f);
  EXPECT_NEAR(p.skeleton.bones()[1].rotation, -90, 1e-4);
  // rest has no keys for root, so this value comes from the setup pose.
  EXPECT_NEAR(p.skeleton.bones()[0].x, 10, 1e-4);
}

TEST(AnimationStateTime, TimeScaleSpeedsUpAndZeroHolds) {
  Player p;
  p.state.setAnimation(0, "swing", true);
  p.state.setTimeScale(2);
  // 0.25 s at double speed lands exactly on the sound key at 0.5, and a key at the very end of a
  // step counts as reached.
  p.step(0.25f);
  EXPECT_NEAR(p.state.getCurrent(0)->trackTime, 0.5f, 1e-5);
  EXPECT_EQ(p.count("event sound ding"), 1);
  p.state.setTimeScale(0);
  p.step(1);
  EXPECT_NEAR(p.state.getCurrent(0)->trackTime, 0.5f, 1e-5);
}

TEST(AnimationStateEvents, ListenerMaySetAnimationsWhileBeingCalled) {
  Player p;
  p.state.setListener([&](const AnimationEvent& ev) {
    // Replaces the current entry while the state is still reporting that entry's completion; the
    // new start event then arrives through this same listener.
    if (ev.type == EventType::Complete && ev.entry->animation->name == "swing") p.state.setAnimation(0, "rest", true);
    if (ev.type == EventType::Start) p.log.push_back("start " + ev.entry->animation->name);
  });
  p.state.setAnimation(0, "swing", false);
  p.step(1.2f);
  EXPECT_EQ(p.state.getCurrent(0)->animation->name, "rest");
  EXPECT_EQ(p.log, (std::vector<std::string>{"start swing", "start rest"}));
}

TEST(AnimationStateEvents, UnknownAnimationIsRefused) {
  Player p;
  EXPECT_FALSE(p.state.setAnimation(0, "dance", true));
  EXPECT_FALSE(p.state.addAnimation(0, "dance", true));
  // Tracks are numbered from 0, so kMaxTracks is the first index out of range. A refusal returns
  // null and sends no event.
  EXPECT_FALSE(p.state.setAnimation(AnimationState::kMaxTracks, "swing", true));
  EXPECT_TRUE(p.log.empty());
}

TEST(AnimationStateEvents, HugeStepOnATinyLoopIsBounded) {
  const char* json = R"({"bones":[{"name":"root"}],"animations":{"blink":{"bones":{"root":{"rotate":[{"time":0},
      {"time":0.000001,"angle":1}]}}}}})";
  auto parsed = parseSkeleton(json, "b.json", "\np.png\nr\n  xy: 0, 0\n  size: 1, 1\n", "b.atlas", 1);
  ASSERT_TRUE(parsed) << parsed.errorText();
  auto data = *parsed;
  AnimationState state(data);
  int completes = 0;
  state.setListener([&](const AnimationEvent& ev) { completes += ev.type == EventType::Complete; });
  state.setAnimation(0, "blink", true);
  // 1000 s over a loop of 0.000001 s is a thousand million passes. Sending one completion for each
  // would stall the frame, so the number sent by a single update has to be capped.
  state.update(1000);
  EXPECT_GT(completes, 0);
  EXPECT_LE(completes, 64);
}

class SkeletonNodeTest : public ::testing::Test {
 protected:
  // The director is one object shared by the tests; without this the next one would start with
  // this scene still running.
  void TearDown() override { Director::instance().reset(); }
};

TEST_F(SkeletonNodeTest, PlaysInTheDirectorsFramesAndPauses) {
  auto scene = Node::create();
  auto node = SkeletonNode::create(chainData());
  scene->addChild(node);
  Director::instance().runWithScene(scene);
  std::vector<std::string> log;
  node->setStartListener([&](const TrackEntry& e) { log.push_back("start " + e.animation->name); });
  node->setCompleteListener([&](const TrackEntry& e) { log.push_back("complete " + e.animation->name); });
  node->setEndListener([&](const TrackEntry& e) { log.push_back("end " + e.animation->name); });
  node->setEventListener(
      [&](const TrackEntry&, const AnimationEvent& ev) { log.push_back(ev.name + "=" + ev.stringValue); });
  // Comes after the listeners are set, because the start event is sent at once.
  node->setAnimation(0, "swing", false);
  Director::instance().step(0.25f);
  EXPECT_NEAR(node->state().getCurrent(0)->trackTime, 0.25f, 1e-5);
  node->pause();
  Director::instance().step(0.5f);
  EXPECT_NEAR(node->state().getCurrent(0)->trackTime, 0.25f, 1e-5);
  node->resume();
  node->setTimeScale(2);
  Director::instance().step(0.5f);
  // 0.25 + 0.5 * 2 = 1.25: the paused half second is not made up. The track time runs on past
  // swing's end at 1.0 while the pose holds its last key.
  EXPECT_NEAR(node->state().getCurrent(0)->trackTime, 1.25f, 1e-5);
  EXPECT_EQ(log, (std::vector<std::string>{"start swing", "sound=ding", "hit=", "complete swing"}));
  Vec2 root = *node->boneWorldPosition("root");
  EXPECT_NEAR(root.x, 20, 1e-4);
  EXPECT_NEAR(root.y, 20, 1e-4);
}

TEST_F(SkeletonNodeTest, UnknownAnimationIsAnErrorLine) {
  auto node = SkeletonNode::create(chainData());
  EXPECT_FALSE(node->setAnimation(0, "dance", true));
  auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no animation \"dance\""), std::string::npos) << errors[0];
}

TEST_F(SkeletonNodeTest, ListenerMayRemoveTheNode) {
  auto scene = Node::create();
  core::Ref<SkeletonNode> node = SkeletonNode::create(chainData());
  scene->addChild(node);
  Director::instance().runWithScene(scene);
  // A plain pointer, because a Ref captured in the node's own listener would make the node keep
  // itself alive.
  SkeletonNode* raw = node.get();
  node->setCompleteListener([raw](const TrackEntry&) { raw->removeFromParent(); });
  node->setAnimation(0, "swing", false);
  // Gives up the test's own reference, so removeFromParent in the listener can release the node in
  // the middle of its own update.
  node = nullptr;
  Director::instance().step(1.5f);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SkeletonNodeTest, AListenerMayReplaceItselfAndFinishesItsCall) {
  auto scene = Node::create();
  core::Ref<SkeletonNode> node = SkeletonNode::create(chainData());
  scene->addChild(node);
  Director::instance().runWithScene(scene);
  std::vector<std::string> log;
  auto token = std::make_shared<std::string>("first");
  const std::weak_ptr<std::string> held = token;
  SkeletonNode* raw = node.get();
  node->setCompleteListener([raw, &log, token = std::move(token)](const TrackEntry&) {
    // Assigning over the stored callback while it runs could destroy this closure and its token
    // before the next line reads it, so the node has to keep the running one alive.
    raw->setCompleteListener([&log](const TrackEntry&) { log.push_back("second"); });
    log.push_back(*token);  // what it holds lives until it returns
  });
  node->setAnimation(0, "swing", true);
  Director::instance().step(1.1f);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_TRUE(held.expired()) << "the replaced listener went after its call";
  // The steps end at 1.1, 2.1 and 3.1, so each crosses one completion; the third finds no listener
  // and must add nothing.
  Director::instance().step(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  node->setCompleteListener(nullptr);
  Director::instance().step(1.0f);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(SkeletonNodeTest, QuadsFollowBonesAndSlotColour) {
  auto node = SkeletonNode::create(chainData());
  node->setOpacity(128);
  std::vector<render::Quad> quads;
  node->forEachQuad(AffineTransform::identity(),
                    [&](const render::Quad& q, const AtlasPage&, SlotBlend) { quads.push_back(q); });
  ASSERT_EQ(quads.size(), 2u);
  // The arm's box is centred on the arm bone at (10, 20), turned 90.
  float cx = 0, cy = 0;
  // The mean of the four corners is the centre of the box however it is turned, so the corner
  // order does not matter.
  for (const auto& v : quads[0].v) cx += v.x / 4, cy += v.y / 4;
  EXPECT_NEAR(cx, 10, 1e-4);
  EXPECT_NEAR(cy, 20, 1e-4);
  EXPECT_EQ(quads[0].v[0].a, 128);
  EXPECT_EQ(quads[1].v[0].r, 255);
  EXPECT_EQ(quads[1].v[0].g, 0);
  // 255 * (128 / 255) * (128 / 255) is about 64.25, stored as 64.
  EXPECT_EQ(quads[1].v[0].a, 64);  // slot alpha 128/255 times opacity 128/255
}

}  // namespace
}  // namespace engine::skeleton
