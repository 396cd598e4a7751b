/*
 * Checks how touches and the back key find their listeners. Listeners hang on a node, where
 * drawing order decides who is asked first, or have a fixed priority before or after the scene
 * graph. A listener claims a touch by returning true from onBegan and only then gets its later
 * phases; a swallowing one also hides it from those behind. The tests build small scenes, send
 * gestures through the Director's dispatcher and compare the log the listeners leave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "tests/support/log_capture.hpp"

using namespace engine;

namespace {

// Holds a running scene for the tests to hang nodes on, since listeners on nodes outside it are
// not heard. The scene runs at once, without a step.
class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().reset();
    scene = Node::create();
    Director::instance().runWithScene(scene);
  }
  void TearDown() override { Director::instance().reset(); }
  EventDispatcher& events() { return Director::instance().eventDispatcher(); }

  // A listener that claims every touch and logs "<name> <phase> <id>".
  core::Ref<TouchListener> recorder(const std::string& name, bool swallow) {
    auto l = TouchListener::create();
    l->swallow = swallow;
    l->onBegan = [this, name](const Touch& t) {
      log.push_back(name + " began " + std::to_string(t.id));
      return true;
    };
    l->onMoved = [this, name](const Touch& t) { log.push_back(name + " moved " + std::to_string(t.id)); };
    l->onEnded = [this, name](const Touch& t) { log.push_back(name + " ended " + std::to_string(t.id)); };
    l->onCancelled = [this, name](const Touch& t) { log.push_back(name + " cancelled " + std::to_string(t.id)); };
    return l;
  }
  // Siblings with the same z are ordered by arrival, so the order of calls to this helper matters
  // in the tests.
  core::Ref<Node> child(Node& parent, int z = 0) {
    auto n = Node::create();
    parent.addChild(n, z);
    return n;
  }

  core::Ref<Node> scene;
  std::vector<std::string> log;
};

}  // namespace

struct FrontCase {
  const char* name;
  int zA, zB;  // a is added before b
  const char* winner;
};

class FrontMost : public TouchTest, public ::testing::WithParamInterface<FrontCase> {};

// Both listeners swallow, so only the one in front leaves lines. A tap is one touch with id 0 that
// begins and ends.
TEST_P(FrontMost, ListenerWins) {
  auto a = child(*scene, GetParam().zA), b = child(*scene, GetParam().zB);
  events().addListener(recorder("a", true), a.get());
  events().addListener(recorder("b", true), b.get());
  events().tap({10, 10});
  std::string w = GetParam().winner;
  EXPECT_EQ(log, (std::vector<std::string>{w + " began 0", w + " ended 0"}));
}

INSTANTIATE_TEST_SUITE_P(Touch, FrontMost,
                         ::testing::Values(FrontCase{"TiesGoToTheLaterArrival", 0, 0, "b"},
                                           FrontCase{"HigherZFirst", 1, 0, "a"},
                                           FrontCase{"NegativeZIsBehind", -1, -2, "a"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, AChildIsInFrontOfItsParentUnlessBehindIt) {
  auto parent = child(*scene);
  auto front = child(*parent, 0), back = child(*parent, -1);
  // The listeners are added in an order other than the expected one, which shows that the position
  // in the tree decides. None swallows, so all three are heard.
  events().addListener(recorder("parent", false), parent.get());
  events().addListener(recorder("front", false), front.get());
  events().addListener(recorder("back", false), back.get());
  events().touchesBegan({{3, {0, 0}}});
  EXPECT_EQ(log, (std::vector<std::string>{"front began 3", "parent began 3", "back began 3"}));
}

TEST_F(TouchTest, ASwallowingListenerHidesTheTouchFromThoseBehind) {
  auto back = child(*scene), front = child(*scene);
  events().addListener(recorder("back", false), back.get());
  auto shield = recorder("front", true);
  events().addListener(shield, front.get());
  // Two steps make two moves. Swallowing holds for the whole life of the touch: the listener
  // behind gets no move or end either.
  events().drag({0, 0}, {10, 0}, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"front began 0", "front moved 0", "front moved 0", "front ended 0"}));
  log.clear();
  // The flag is looked at when a touch arrives, so it can be changed on a listener already added.
  // Each phase then goes through all claimants, front first, before the next phase begins.
  shield->swallow = false;
  events().tap({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"front began 0", "back began 0", "front ended 0", "back ended 0"}));
}

TEST_F(TouchTest, OnlyAClaimedTouchIsFollowed) {
  auto n = child(*scene);
  auto l = recorder("n", false);
  // Replaces the recorder's answer so that only touch 1 is claimed. Touch 0 is offered once and
  // never heard of again, even though both arrive in the same calls.
  l->onBegan = [this](const Touch& t) {
    log.push_back("asked " + std::to_string(t.id));
    return t.id == 1;
  };
  events().addListener(l, n.get());
  events().touchesBegan({{0, {0, 0}}, {1, {5, 5}}});
  events().touchesMoved({{0, {1, 0}}, {1, {6, 5}}});
  events().touchesCancelled({{0, {1, 0}}, {1, {6, 5}}});
  events().touchesMoved({{1, {7, 5}}});  // over: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"asked 0", "asked 1", "n moved 1", "n cancelled 1"}));
}

// Lower numbers come first: -10, then -1, then the listeners on nodes, then 5. Zero is refused and
// adds nothing, so "zero" is missing from the log.
TEST_F(TouchTest, FixedPrioritiesGoAroundTheSceneGraph) {
  auto n = child(*scene);
  events().addListener(recorder("after", false), 5);
  events().addListener(recorder("first", false), -10);
  events().addListener(recorder("graph", false), n.get());
  events().addListener(recorder("before", false), -1);
  EXPECT_FALSE(events().addListener(recorder("zero", false), 0));
  events().touchesBegan({{0, {0, 0}}});
  EXPECT_EQ(log, (std::vector<std::string>{"first began 0", "before began 0", "graph began 0", "after began 0"}));
}

TEST_F(TouchTest, NodesThatAreNotRunningOrNotVisibleHearNothing) {
  auto hiddenParent = child(*scene);
  auto underHidden = child(*hiddenParent);
  hiddenParent->setVisible(false);
  auto offStage = Node::create();
  auto otherScene = Node::create();
  auto inOtherScene = child(*otherScene);
  otherScene->onEnter();  // running, but not the running scene
  // All three share one name. When the hidden parent is shown again, exactly one pair of lines
  // proves that the other two are still left out.
  for (Node* n : {underHidden.get(), offStage.get(), inOtherScene.get()}) events().addListener(recorder("x", false), n);
  events().tap({0, 0});
  EXPECT_TRUE(log.empty());
  hiddenParent->setVisible(true);
  events().tap({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"x began 0", "x ended 0"}));
  // Undoes the onEnter made by hand, as this scene is not managed by the Director.
  otherScene->onExit();
}

TEST_F(TouchTest, ADisabledDispatcherDeliversNothing) {
  auto n = child(*scene);
  events().addListener(recorder("n", false), n.get());
  auto key = KeyListener::create();
  key->onBack = [this] { log.push_back("back"); };
  events().addListener(key, n.get());
  events().setEnabled(false);
  events().tap({0, 0});
  events().pinch({0, 0}, 10, 20, 3);
  events().backKey();
  EXPECT_TRUE(log.empty());
  // Events sent while disabled are dropped, not saved up: only the two sent after this point are
  // logged.
  events().setEnabled(true);
  events().backKey();
  events().tap({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"back", "n began 0", "n ended 0"}));
}

TEST_F(TouchTest, APinchReachesAOneByOneListenerAsTwoTouches) {
  auto n = child(*scene);
  std::vector<Vec2> last(2);
  auto l = recorder("n", true);
  // Copies the recorder's handler before it is replaced, so the new one can log as before and also
  // note the location.
  auto moved = l->onMoved;
  l->onMoved = [&, moved](const Touch& t) {
    moved(t);
    // The touch id serves as an index, which fits because a pinch uses just the ids 0 and 1.
    last[static_cast<std::size_t>(t.id)] = t.location;
  };
  events().addListener(l, n.get());
  events().pinch({100, 100}, 20, 60, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"n began 0", "n began 1", "n moved 0", "n moved 1", "n moved 0", "n moved 1",
                                           "n ended 0", "n ended 1"}));
  // The fingers lie left and right of the centre at half the distance each: at the end, 100 - 60 /
  // 2 = 70 and 100 + 60 / 2 = 130.
  EXPECT_EQ(last[0], Vec2(70, 100));
  EXPECT_EQ(last[1], Vec2(130, 100));
}

TEST_F(TouchTest, ADragReportsLocationsAndDeltas) {
  auto n = child(*scene);
  std::vector<Vec2> deltas;
  Vec2 start;
  auto l = TouchListener::create();
  l->onBegan = [](const Touch&) { return true; };
  l->onMoved = [&](const Touch& t) {
    deltas.push_back(t.delta());
    start = t.start;
  };
  events().addListener(l, n.get());
  // Three steps divide the way evenly, so each move reports (30 / 3, -6 / 3) = (10, -2), while the
  // start stays where the touch began.
  events().drag({0, 0}, {30, -6}, 3);
  ASSERT_EQ(deltas.size(), 3u);
  for (Vec2 d : deltas) {
    EXPECT_NEAR(d.x, 10, 1e-4);
    EXPECT_NEAR(d.y, -2, 1e-4);
  }
  EXPECT_EQ(start, Vec2(0, 0));
}

TEST_F(TouchTest, ListenersGoWithCleanupButStayThroughAMove) {
  auto a = child(*scene), b = child(*scene);
  auto moving = child(*a);
  events().addListener(recorder("moving", false), moving.get());
  // Adding a node that already has a parent moves it without a cleanup, so its listener survives:
  // the tap still gives a begin and an end. Removal with true cleans up, and the listener goes.
  b->addChild(moving);
  events().tap({0, 0});
  EXPECT_EQ(log.size(), 2u);
  moving->removeFromParent(true);
  EXPECT_EQ(events().listenerCount(), 0u);
}

// A node's listeners go with its cleanup whichever way the others went: by
// listener, while a touch is delivered, or added again after a removal.
TEST_F(TouchTest, ANodesListenersGoWithItWhateverWentBefore) {
  auto n = child(*scene), other = child(*scene);
  auto first = recorder("first", false), second = recorder("second", false);
  auto quitter = recorder("quitter", false);
  // Captures a raw pointer because an owning reference inside the listener's own callback would
  // keep the listener alive for good. The local variable keeps it alive while it removes itself.
  quitter->onBegan = [this, l = quitter.get()](const Touch&) {
    events().removeListener(l);
    return false;
  };
  EXPECT_TRUE(events().addListener(first, n.get()));
  EXPECT_FALSE(events().addListener(first, n.get())) << "already added";
  EXPECT_TRUE(events().addListener(second, n.get()));
  EXPECT_TRUE(events().addListener(quitter, n.get()));
  EXPECT_TRUE(events().addListener(recorder("other", false), other.get()));
  events().removeListener(first.get());
  EXPECT_TRUE(events().addListener(first, n.get())) << "again after its removal";
  events().tap({0, 0});
  // Four were added, one was removed and added again, and the quitter left during the tap, which
  // leaves first, second and other.
  EXPECT_EQ(events().listenerCount(), 3u);
  // A listener can be in one place at a time, so a fixed priority is refused while the node still
  // has it.
  EXPECT_FALSE(events().addListener(second, 5)) << "still added to the node";
  n->removeFromParent(true);
  EXPECT_EQ(events().listenerCount(), 1u);
  EXPECT_TRUE(events().addListener(second, 5)) << "free once its node went";
  other->removeFromParent(true);
  // The node's removal takes "other" with it, and what remains is second, now at priority 5 and
  // tied to no node.
  EXPECT_EQ(events().listenerCount(), 1u);
  events().removeAllListeners();
  EXPECT_EQ(events().listenerCount(), 0u);
}

TEST_F(TouchTest, ListenersMayRemoveThemselvesAndErrorsAreReported) {
  auto n = child(*scene);
  auto self = recorder("self", false);
  // Claims the touch after taking itself out, the awkward case: the dispatcher must neither fail
  // on the end of that touch nor ask it again on the second tap.
  self->onBegan = [this, l = self.get()](const Touch&) {
    events().removeListener(l);
    return true;
  };
  auto failing = TouchListener::create();
  failing->onBegan = [](const Touch&) -> bool { core::raise("touch failed"); };
  events().addListener(self, n.get());
  events().addListener(failing, 1);
  events().tap({0, 0});
  events().tap({0, 0});
  EXPECT_EQ(events().listenerCount(), 1u);
  // An exception from a listener is caught and logged, and the listener stays. It is thrown once
  // per tap, because a touch that was not claimed brings no end.
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"touch failed", "touch failed"}));
}

// The back key has no claiming or swallowing: the listener in front is called first, and the one
// behind still hears it.
TEST_F(TouchTest, TheBackKeyReachesEveryKeyListenerFrontFirst) {
  auto back = child(*scene), front = child(*scene);
  for (auto [node, name] : {std::pair{back.get(), "back"}, std::pair{front.get(), "front"}}) {
    auto k = KeyListener::create();
    // The name is copied into the closure by an initialiser, since C++17 does not allow a
    // structured binding to be captured directly.
    k->onBack = [this, name = std::string(name)] { log.push_back(name); };
    events().addListener(k, node);
  }
  events().backKey();
  EXPECT_EQ(log, (std::vector<std::string>{"front", "back"}));
}
