/*
 * Drives a scene transition through the director frame by frame. start() lays the transition on
 * the outgoing scene, exitOutScene() and setInScene() hand over to the incoming one, and the next
 * director step completes the swap with the transition moved along. finish() then takes the
 * transition off and cleans up its children. The tests follow this through the recorded enter,
 * exit and cleanup events, the scene stack and the transition's parent.
 */
#include "native/transitionscene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.hpp"

using native::TransitionScene;

namespace {

// A scene that records its node events.
struct Watched {
  core::Ref<engine::Node> scene = engine::Node::create();
  std::vector<std::string> events;
  explicit Watched(const std::string& name) {
    scene->setName(name);
    scene->addHandler(engine::Node::Event::Enter, [this] { events.push_back("enter"); });
    scene->addHandler(engine::Node::Event::Exit, [this] { events.push_back("exit"); });
    scene->addHandler(engine::Node::Event::Cleanup, [this] { events.push_back("cleanup"); });
  }
};

class TransitionSceneTest : public ::testing::Test {
 protected:
  // The director is one object for the whole process, so a scene stack left by one test would
  // otherwise show in the next.
  void SetUp() override { engine::Director::instance().reset(); }
  void TearDown() override { engine::Director::instance().reset(); }
  engine::Director& director() { return engine::Director::instance(); }

  // A transition with a child standing for the door view.
  core::Ref<TransitionScene> makeTransition(bool& viewCleaned) {
    auto trans = TransitionScene::create();
    auto view = engine::Node::create();
    view->addHandler(engine::Node::Event::Cleanup, [&viewCleaned] { viewCleaned = true; });
    trans->addChild(view);
    return trans;
  }
  // The node the transition lies on, for each of the frames stepped.
  bool viewShown(const TransitionScene& t) { return t.getParent() == director().getRunningScene(); }
};

}  // namespace

TEST_F(TransitionSceneTest, ReplacingKeepsTheOutgoingSceneAliveUntilTheSwap) {
  Watched out("out"), in("in");
  director().runWithScene(out.scene);
  // Drops the enter event from runWithScene, so the list holds only what the transition causes.
  out.events.clear();
  bool viewCleaned = false;
  auto trans = makeTransition(viewCleaned);
  trans->start(*out.scene, false);
  EXPECT_EQ(trans->getOutScene(), out.scene.get());
  EXPECT_TRUE(viewShown(*trans));
  EXPECT_TRUE(trans->isRunning());
  // Half a second of frames passes with no swap: time alone does not end the outgoing scene, the
  // hand-over does.
  for (int i = 0; i < 10; ++i) director().step(0.05f);
  // Closing: the outgoing scene neither exited nor was cleaned up.
  EXPECT_TRUE(out.events.empty());
  EXPECT_TRUE(out.scene->isRunning());

  trans->setDrawStyle(TransitionScene::kDrawClosed);
  trans->exitOutScene();
  trans->setInScene(in.scene);
  EXPECT_EQ(trans->getInScene(), in.scene.get());
  EXPECT_TRUE(viewShown(*trans));  // the swap frame still shows the view
  // This step completes the swap. The old scene gets exit before cleanup, and the stack depth
  // stays 1 because the new scene takes its place.
  director().step(0.05f);
  EXPECT_EQ(director().getRunningScene(), in.scene.get());
  EXPECT_TRUE(viewShown(*trans));
  EXPECT_EQ(out.events, (std::vector<std::string>{"exit", "cleanup"}));
  EXPECT_EQ(in.events, (std::vector<std::string>{"enter"}));
  EXPECT_EQ(director().sceneStackDepth(), 1u);
  // A node's cleanup also reaches its children, so the transition must have left the outgoing
  // scene before that scene was cleaned up.
  EXPECT_FALSE(viewCleaned);
  EXPECT_TRUE(trans->isRunning());

  trans->finish();
  EXPECT_TRUE(viewCleaned);
  EXPECT_EQ(trans->getParent(), nullptr);
  EXPECT_TRUE(trans->isFinished());
  EXPECT_EQ(director().getRunningScene(), in.scene.get());
  // Still a single enter: taking the transition off does not enter the scene again.
  EXPECT_EQ(in.events, (std::vector<std::string>{"enter"}));
  EXPECT_EQ(trans->getDrawStyle(), TransitionScene::kDrawClosed);
}

TEST_F(TransitionSceneTest, PushingLeavesTheOutgoingSceneBelowUncleaned) {
  Watched root("root"), battle("battle");
  director().runWithScene(root.scene);
  root.events.clear();
  bool viewCleaned = false;
  auto trans = makeTransition(viewCleaned);
  // With true the incoming scene is pushed, so the outgoing one stays on the stack. It gets exit
  // but no cleanup, and can enter again after the pop.
  trans->start(*root.scene, true);
  EXPECT_TRUE(trans->isPush());
  trans->exitOutScene();
  trans->setInScene(battle.scene);
  director().step(0.05f);
  EXPECT_EQ(director().sceneStackDepth(), 2u);
  EXPECT_EQ(director().getRunningScene(), battle.scene.get());
  EXPECT_EQ(root.events, (std::vector<std::string>{"exit"}));
  trans->finish();
  EXPECT_TRUE(viewCleaned);
  director().popScene();
  director().step(0.05f);
  EXPECT_EQ(director().getRunningScene(), root.scene.get());
  EXPECT_EQ(root.events, (std::vector<std::string>{"exit", "enter"}));
}

TEST_F(TransitionSceneTest, LaidOnASceneThatRunsLaterItWaitsForIt) {
  // The root below a battle: the transition goes onto the root, which runs
  // again once the director pops back to it.
  Watched root("root"), battle("battle");
  director().runWithScene(root.scene);
  director().pushScene(battle.scene);
  // Completes the push, so the battle runs and the root lies below it.
  director().step(0.05f);
  bool viewCleaned = false;
  auto trans = makeTransition(viewCleaned);
  director().popToRootScene();
  // The pop is asked for but not yet carried out, so the root is not running and neither is a
  // transition laid on it. The next step starts both.
  trans->start(*root.scene, false);
  EXPECT_FALSE(trans->isRunning());
  director().step(0.05f);
  EXPECT_TRUE(trans->isRunning());
  EXPECT_TRUE(viewShown(*trans));
  EXPECT_EQ(director().sceneStackDepth(), 1u);
}

TEST_F(TransitionSceneTest, FinishingBeforeTheMoveStillLeavesTheIncomingSceneRunning) {
  Watched out("out"), in("in");
  director().runWithScene(out.scene);
  bool viewCleaned = false;
  auto trans = makeTransition(viewCleaned);
  trans->start(*out.scene, false);
  trans->setInScene(in.scene);
  // Finishes before any step has carried out the swap. The hand-over must still go through, since
  // the incoming scene was already given.
  trans->finish();
  EXPECT_TRUE(viewCleaned);
  director().step(0.05f);
  EXPECT_EQ(director().getRunningScene(), in.scene.get());
  // No children means the finished transition was not moved onto the new scene after all.
  EXPECT_EQ(in.scene->getChildrenCount(), 0u);
  // A second hand-over or finish does nothing.
  trans->setInScene(out.scene);
  trans->finish();
  director().step(0.05f);
  EXPECT_EQ(director().getRunningScene(), in.scene.get());
}
