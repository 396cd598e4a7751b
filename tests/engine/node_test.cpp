/*
 * Builds small node trees and checks what they report: the order of enter, exit and cleanup
 * handlers, child lookup and sorting, the walk, transforms, boxes, cascaded opacity and colour,
 * and the update slot. Event and transform rules run as tables in which each row brings its action
 * or geometry and the expected result; the other tests are written out. Trees are set running
 * either by calling onEnter by hand or by giving a scene to the Director, whose step then drives
 * updates and actions. The Director is one shared instance, so the fixture resets it around each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

class NodeTest : public ::testing::Test {
 protected:
  // The Director outlives a test, so resetting on both sides keeps a scene run in one test from
  // being stepped in the next.
  void SetUp() override { engine::Director::instance().reset(); }
  void TearDown() override { engine::Director::instance().reset(); }
};

core::Ref<Node> named(const std::string& name) {
  auto n = Node::create();
  n->setName(name);
  return n;
}

std::vector<std::string> names(const Node& parent) {
  std::vector<std::string> out;
  for (const auto& c : parent.getChildren()) out.push_back(c->getName());
  return out;
}

// Copies the argument first, so an expression with side effects is evaluated once; the do/while
// makes the macro one statement, usable in an unbraced if.
#define EXPECT_VEC_NEAR(actual, ex, ey) \
  do {                                  \
    Vec2 v_ = (actual);                 \
    EXPECT_NEAR(v_.x, (ex), 1e-3);      \
    EXPECT_NEAR(v_.y, (ey), 1e-3);      \
  } while (0)

// The last two values are a width and a height, not the far corner: a box from x 100 to x 300 is
// written 100, 200.
#define EXPECT_RECT_NEAR(actual, ex, ey, ew, eh) \
  do {                                           \
    Rect r_ = (actual);                          \
    EXPECT_NEAR(r_.origin.x, (ex), 1e-3);        \
    EXPECT_NEAR(r_.origin.y, (ey), 1e-3);        \
    EXPECT_NEAR(r_.size.width, (ew), 1e-3);      \
    EXPECT_NEAR(r_.size.height, (eh), 1e-3);     \
  } while (0)

}  // namespace

// --- events ----------------------------------------------------------------

struct EventCase {
  // Becomes the suffix of the generated test name, so it must be unique in the table and hold only
  // characters gtest accepts in a name.
  const char* name;
  // root (running) -> a -> b; other is a second running parent.
  std::function<void(Node& root, Node& other, const core::Ref<Node>& a)> act;
  // The whole log in order: a missing, extra or swapped entry fails the row.
  std::vector<std::string> expected;
};

class NodeEvents : public NodeTest, public ::testing::WithParamInterface<EventCase> {};

// Handlers sit on a and b only, so the two parents run without leaving lines in the log.
TEST_P(NodeEvents, RunInTreeOrder) {
  auto root = named("root"), other = named("other"), a = named("a"), b = named("b");
  std::vector<std::string> log;
  for (Node* n : {a.get(), b.get()}) {
    // Each handler keeps its own copy of the name, because this string is gone by the time the
    // handler runs.
    std::string id = n->getName();
    n->addHandler(Node::Event::Enter, [&log, id] { log.push_back("enter " + id); });
    n->addHandler(Node::Event::Exit, [&log, id] { log.push_back("exit " + id); });
    n->addHandler(Node::Event::Cleanup, [&log, id] { log.push_back("cleanup " + id); });
  }
  // A second handler for the same event must add to the first, not replace it, and run after it.
  a->addHandler(Node::Event::Cleanup, [&log] { log.push_back("cleanup a again"); });
  a->addChild(b);
  // Both parents run before the row acts, since a and b get their enter from joining a running
  // parent.
  root->onEnter();
  other->onEnter();
  GetParam().act(*root, *other, a);
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Node, NodeEvents,
    ::testing::Values(EventCase{"AddToRunning",
                                [](Node& root, Node&, const core::Ref<Node>& a) { root.addChild(a); },
                                {"enter a", "enter b"}},
                      EventCase{
                          "RemoveWithCleanup",
                          [](Node& root, Node&, const core::Ref<Node>& a) {
                            root.addChild(a);
                            // Exit goes from the leaf upwards, b then a, while cleanup goes
                            // downwards: both of a's handlers, then b's.
                            a->removeFromParent(true);
                          },
                          {"enter a", "enter b", "exit b", "exit a", "cleanup a", "cleanup a again", "cleanup b"}},
                      EventCase{"RemoveWithoutCleanup",
                                [](Node& root, Node&, const core::Ref<Node>& a) {
                                  root.addChild(a);
                                  // Passing false gives the exits alone, so the node could be
                                  // added again with its handlers in place.
                                  a->removeFromParent(false);
                                },
                                {"enter a", "enter b", "exit b", "exit a"}},
                      EventCase{"Reparent",
                                [](Node& root, Node& other, const core::Ref<Node>& a) {
                                  root.addChild(a);
                                  // Nothing removes a from root first: adding it to a second
                                  // parent does that, with exits before the new enters and no
                                  // cleanup.
                                  other.addChild(a);
                                },
                                {"enter a", "enter b", "exit b", "exit a", "enter a", "enter b"}},
                      EventCase{"CleanupOffStage",
                                [](Node&, Node&, const core::Ref<Node>& a) { a->cleanup(); },
                                {"cleanup a", "cleanup a again", "cleanup b"}},
                      EventCase{"RemovedHandlerDoesNotRun",
                                [](Node& root, Node&, const core::Ref<Node>& a) {
                                  auto id =
                                      a->addHandler(Node::Event::Enter, [] { ADD_FAILURE() << "removed handler ran"; });
                                  // Removal goes by the id addHandler returned, so the logging
                                  // handler for the same event still runs and writes "enter a".
                                  a->removeHandler(id);
                                  root.addChild(a);
                                },
                                {"enter a", "enter b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene's own handlers run before cleanup goes down to its children, so a handler may take a
// child out and spare it. Cleanup must therefore cope with a child list that shrinks while it is
// at work.
TEST_F(NodeTest, AChildDetachedByItsParentsCleanupSurvivesUncleaned) {
  auto scene = Node::create();
  auto view = Node::create();
  scene->addChild(view);
  bool viewCleaned = false;
  view->addHandler(Node::Event::Cleanup, [&] { viewCleaned = true; });
  // The raw pointer stays valid because view holds a Ref for the whole test, even after the scene
  // has let the child go.
  Node* v = view.get();
  scene->addHandler(Node::Event::Cleanup, [v] { v->removeFromParent(false); });
  scene->cleanup();
  EXPECT_FALSE(viewCleaned);
  EXPECT_EQ(view->getParent(), nullptr);
  EXPECT_TRUE(scene->getChildren().empty());
}

// Cleanup leaves the tree as it is: the child keeps its parent and stays in the list.
TEST_F(NodeTest, CleanupIsNotDestruction) {
  auto parent = Node::create();
  auto child = Node::create();
  parent->addChild(child);
  parent->cleanup();
  EXPECT_EQ(child->getParent(), parent.get());
  EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, ANodeCannotBecomeItsOwnDescendant) {
  auto a = Node::create(), b = Node::create();
  a->addChild(b);
  // Both this call and the next must change nothing. The first would close a loop from b back to
  // a, the second would make a its own parent, and a walk down such a tree would never end.
  b->addChild(a);
  a->addChild(a);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(b->getChildrenCount(), 0u);
}

// --- lookup and order ------------------------------------------------------

TEST_F(NodeTest, FindChildSearchesDepthFirstAndByNameOrTagDirectly) {
  // Two nodes are called "target": deep lies under a, which is added first, and b lies directly
  // under root.
  auto root = named("root"), a = named("a"), b = named("target"), deep = named("target");
  b->setTag(7);
  root->addChild(a);
  a->addChild(deep);
  root->addChild(b);
  // The search goes down through a before it looks at b, so deep wins although b is nearer the
  // root. getChildByName below looks at direct children only and so finds b.
  EXPECT_EQ(root->findChild("target"), deep.get());
  EXPECT_EQ(root->findChild("none"), nullptr);
  EXPECT_EQ(root->getChildByName("target"), b.get());
  EXPECT_EQ(root->getChildByTag(7), b.get());
  EXPECT_EQ(root->getChildByTag(8), nullptr);
}

TEST_F(NodeTest, ChildrenSortByZOrderWithTiesByArrival) {
  auto root = Node::create();
  root->addChild(named("a"), 1);
  root->addChild(named("b"), 0);
  root->addChild(named("c"), 1);
  root->addChild(named("d"), -1);
  // d at -1 and b at 0 come first; a and c are both at 1 and keep the order they were added in.
  EXPECT_EQ(names(*root), (std::vector<std::string>{"d", "b", "a", "c"}));
  // A new z-order is a new arrival among its equals.
  root->getChildByName("a")->setLocalZOrder(0);
  // a leaves 1 for 0 and comes back, and by then c counts as the earlier arrival at 1, so the
  // order ends as d, b, c, a.
  root->getChildByName("a")->setLocalZOrder(1);
  EXPECT_EQ(names(*root), (std::vector<std::string>{"d", "b", "c", "a"}));
}

TEST_F(NodeTest, VisitDrawsNegativeZBeforeTheParentAndSkipsHiddenSubtrees) {
  auto root = named("root"), back = named("back"), front = named("front"), hidden = named("hidden");
  root->addChild(front, 1);
  root->addChild(back, -1);
  root->addChild(hidden, 2);
  hidden->addChild(named("under hidden"));
  hidden->setVisible(false);
  std::vector<std::string> order;
  root->visit([&](Node& n, const engine::AffineTransform&) { order.push_back(n.getName()); });
  // "under hidden" is itself visible and still must not show up, because its parent's flag cuts
  // off the whole subtree.
  EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "front"}));
}

TEST_F(NodeTest, VisitCatchesUpOnMovesMadeWhileHidden) {
  auto root = Node::create(), mid = Node::create(), leaf = Node::create();
  root->addChild(mid);
  mid->addChild(leaf);
  root->visit();
  mid->setVisible(false);
  // This move falls while mid is hidden, so the next visit does not reach mid or leaf. The change
  // has to be kept for them until they are walked again.
  root->setPosition(10, 20);
  root->visit();
  mid->setVisible(true);
  root->visit();
  // The leaf never moved itself: (1, 1) plus the root's (10, 20) is (11, 21). A stale transform
  // would still give (1, 1).
  EXPECT_VEC_NEAR(leaf->getVisitedTransform().apply(Vec2(1, 1)), 11, 21);
}

// A walker sees each subtree open before its nodes and close after them; a
// subtree it declines is not walked, and its transforms catch up later.
TEST_F(NodeTest, AWalkerSeesSubtreesOpenAndCloseAndMayLeaveOneOut) {
  auto root = named("root"), back = named("back"), mid = named("mid"), leaf = named("leaf");
  root->addChild(back, -1);
  root->addChild(mid);
  mid->addChild(leaf);
  // Writes "(name" on enter, the bare name at the node and "name)" on leave, so one list shows how
  // the three calls nest.
  struct Log final : Node::Walker {
    std::vector<std::string> seen;
    std::string skip;
    bool enter(Node& n) override {
      seen.push_back("(" + n.getName());
      // Returning false declines the subtree.
      return n.getName() != skip;
    }
    void at(Node& n, const engine::AffineTransform&) override { seen.push_back(n.getName()); }
    void leave(Node& n) override { seen.push_back(n.getName() + ")"); }
  } log;
  root->visit(log);
  // back has a negative z, so its whole subtree opens and closes after "(root" but before root
  // itself is drawn.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"(root", "(back", "back", "back)", "root", "(mid", "mid", "(leaf",
                                                "leaf", "leaf)", "mid)", "root)"}));
  log.seen.clear();
  log.skip = "mid";
  root->setPosition(10, 20);
  root->visit(log);
  // A declined node leaves only its "(mid": neither at nor leave is called for it, and leaf is
  // never asked.
  EXPECT_EQ(log.seen, (std::vector<std::string>{"(root", "(back", "back", "back)", "root", "(mid", "root)"}));
  log.skip.clear();
  root->visit(log);
  EXPECT_VEC_NEAR(leaf->getVisitedTransform().apply(Vec2(1, 1)), 11, 21);
}

// Out of sight, a subtree is not walked and its updates and actions hold,
// those of a node added meanwhile too; back in sight they run again, and
// a pause of the node's own outlasts it.
TEST_F(NodeTest, OutOfSightLeavesTheSubtreeOutOfTheWalkAndHoldsItsUpdates) {
  auto& director = engine::Director::instance();
  auto scene = named("scene"), piece = named("piece"), part = named("part");
  director.runWithScene(scene);
  scene->addChild(piece);
  piece->addChild(part);
  int updates = 0;
  part->scheduleUpdate([&](float) { ++updates; });
  // The move takes one second, so it is still under way through the quarter-second steps below and
  // any step that is not held shows in the position.
  part->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
  auto walked = [&] {
    std::vector<std::string> out;
    scene->visit([&](Node& n, const engine::AffineTransform&) { out.push_back(n.getName()); });
    return out;
  };
  director.step(0.25f);
  ASSERT_EQ(updates, 1);
  // The baseline after one live step: it must stay exactly the same while held and grow once the
  // piece is back.
  const Vec2 at = part->getPosition();

  piece->setOutOfSight(true);
  auto late = named("late");
  int lateUpdates = 0;
  late->scheduleUpdate([&](float) { ++lateUpdates; });
  // late was scheduled on its own and joins two levels below the held node, so it has to take over
  // the hold from its ancestors as it is added.
  part->addChild(late);
  director.step(0.25f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(lateUpdates, 0);
  EXPECT_EQ(part->getPosition(), at);
  EXPECT_EQ(walked(), (std::vector<std::string>{"scene"}));
  // Out of sight is a state of its own and leaves the visible flag alone.
  EXPECT_TRUE(piece->isVisible());

  piece->setOutOfSight(false);
  director.step(0.25f);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(lateUpdates, 1);
  EXPECT_GT(part->getPosition().x, at.x);
  EXPECT_EQ(walked(), (std::vector<std::string>{"scene", "piece", "part", "late"}));

  // Paused by its owner, a part stays paused when its piece comes back.
  part->pause();
  piece->setOutOfSight(true);
  piece->setOutOfSight(false);
  director.step(0.25f);
  EXPECT_EQ(updates, 2);
  // late goes from 1 to 2 although its parent part is paused: pause holds one node, not the nodes
  // below it.
  EXPECT_EQ(lateUpdates, 2);
  // Taken out of the held piece, a node runs again.
  piece->setOutOfSight(true);
  // The hold comes from the piece above, not from late itself, so it must end with the move to the
  // scene, which is not held.
  late->removeFromParent(false);
  scene->addChild(late);
  director.step(0.25f);
  EXPECT_EQ(lateUpdates, 3);
}

// --- transforms ------------------------------------------------------------

struct TransformCase {
  const char* name;
  Vec2 position, anchor;
  engine::Size size;
  float scaleX, scaleY, rotation;
  bool flipX, flipY;
  // A point in the node's space and where it lands in its parent's; the test adds the parent's own
  // offset to world.
  Vec2 local, world;
};

// gtest calls this to show a parameter in its messages; without it the struct would be printed as
// raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class NodeTransform : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransform, MapsPointsBothWays) {
  const auto& c = GetParam();
  auto parent = Node::create();
  // The offset makes the conversions go through the parent too: a result that stopped at the
  // parent's space would be off by (100, 50).
  parent->setPosition(100, 50);
  auto n = Node::create();
  parent->addChild(n);
  n->setPosition(c.position);
  n->setAnchorPoint(c.anchor);
  n->setContentSize(c.size);
  n->setScale(c.scaleX, c.scaleY);
  n->setRotation(c.rotation);
  n->setFlippedX(c.flipX);
  n->setFlippedY(c.flipY);
  Vec2 world = c.world + Vec2(100, 50);
  EXPECT_VEC_NEAR(n->convertToWorldSpace(c.local), world.x, world.y);
  EXPECT_VEC_NEAR(n->convertToNodeSpace(world), c.local.x, c.local.y);
  // getVisitedTransform holds what the last visit worked out, so the walk must come after the
  // setters and before the check.
  parent->visit();
  EXPECT_VEC_NEAR(n->getVisitedTransform().apply(c.local), world.x, world.y);
}

// The anchor is a fraction of the size, and scale, flip and rotation work about it before the
// position is added. ScaleAboutAnchor: (40, 20) less the anchor (20, 10) is (20, 10), and times
// (2, 3) is (40, 30). RotationAboutAnchor: (10, 5) less (5, 5) is (5, 0), a clockwise quarter turn
// with y upwards gives (0, -5), and the position (5, 5) makes it (5, 0).
INSTANTIATE_TEST_SUITE_P(
    Node, NodeTransform,
    ::testing::Values(
        TransformCase{"Position", {10, 20}, {0, 0}, {0, 0}, 1, 1, 0, false, false, {1, 2}, {11, 22}},
        TransformCase{"AnchorTimesSize", {10, 20}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, false, {0, 0}, {-10, 10}},
        TransformCase{"ScaleAboutAnchor", {0, 0}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, false, false, {40, 20}, {40, 30}},
        TransformCase{"RotationIsClockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, false, false, {1, 0}, {0, -1}},
        TransformCase{"RotationAboutAnchor", {5, 5}, {0.5f, 0.5f}, {10, 10}, 1, 1, 90, false, false, {10, 5}, {5, 0}},
        TransformCase{"FlipXMirrorsAboutAnchor", {0, 0}, {0.5f, 0}, {10, 10}, 1, 1, 0, true, false, {10, 0}, {-5, 0}},
        TransformCase{"FlipYWithScale", {0, 0}, {0, 0}, {0, 0}, 2, 2, 0, false, true, {1, 1}, {2, -2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, AZeroScaleNodeMapsEveryPointToItsOrigin) {
  auto n = Node::create();
  n->setScale(0);
  // Zero scale has no inverse, so the answer must be a plain (0, 0) and not an infinity or NaN
  // from dividing by it.
  EXPECT_VEC_NEAR(n->convertToNodeSpace(Vec2(5, 5)), 0, 0);
}

// --- boxes -----------------------------------------------------------------

TEST_F(NodeTest, BoundingBoxIsTheContentInParentSpace) {
  auto n = Node::create();
  n->setContentSize({100, 50});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(200, 100);
  n->setScale(2);
  // 100 x 50 doubled is 200 x 100, centred on (200, 100), so it starts at (100, 50).
  EXPECT_RECT_NEAR(n->getBoundingBox(), 100, 50, 200, 100);
  n->setRotation(90);
  // The quarter turn swaps the sides to 100 x 200 about the same centre, which moves the corner to
  // (150, 0).
  EXPECT_RECT_NEAR(n->getBoundingBox(), 150, 0, 100, 200);
}

TEST_F(NodeTest, CascadeBoxCoversVisibleDescendantsInWorldSpace) {
  auto scene = Node::create();
  auto panel = Node::create();
  scene->addChild(panel);
  panel->setPosition(100, 100);
  panel->setContentSize({50, 50});
  auto inside = Node::create();
  inside->setContentSize({10, 10});
  inside->setPosition(60, -20);  // sticks out right and below
  panel->addChild(inside);
  auto hidden = Node::create();
  hidden->setContentSize({1000, 1000});
  hidden->setVisible(false);
  panel->addChild(hidden);
  auto flat = Node::create();  // zero height: skipped, its children are not
  flat->setContentSize({500, 0});
  flat->setPosition(-40, 0);
  panel->addChild(flat);
  auto underFlat = Node::create();
  underFlat->setContentSize({5, 5});
  flat->addChild(underFlat);
  // The panel covers 100 to 150 both ways, inside covers 160 to 170 by 80 to 90, and underFlat 60
  // to 65 by 100 to 105. Together that is x 60 to 170 and y 80 to 150. Counting flat itself would
  // stretch x to 560.
  EXPECT_RECT_NEAR(panel->getCascadeBoundingBox(), 60, 80, 110, 70);
  EXPECT_RECT_NEAR(panel->getBoundingBox(), 100, 100, 50, 50);
  scene->setScale(2);
  // The box is in world space, so the scene's scale doubles its origin as well as its size.
  EXPECT_RECT_NEAR(panel->getCascadeBoundingBox(), 120, 160, 220, 140);
}

TEST_F(NodeTest, CascadeBoxOfNothingIsEmpty) {
  auto n = Node::create();
  n->setPosition(30, 30);
  n->addChild(Node::create());
  // With no sized node there is nothing to cover, and the result is the default Rect, not an empty
  // one at (30, 30).
  EXPECT_EQ(n->getCascadeBoundingBox(), Rect());
}

// --- opacity and colour ----------------------------------------------------

TEST_F(NodeTest, OpacityAndColourCascadeToDescendants) {
  auto root = Node::create(), mid = Node::create(), leaf = Node::create();
  root->addChild(mid);
  mid->addChild(leaf);
  root->setOpacity(128);
  mid->setOpacity(128);
  // The node's own value stays 255; only the displayed one takes in the ancestors: 128 * 128 / 255
  // is about 64.
  EXPECT_EQ(leaf->getOpacity(), 255);
  EXPECT_EQ(mid->getDisplayedOpacity(), 64);
  EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
  mid->setCascadeOpacityEnabled(false);
  // With the cascade off at mid, nothing from above passes it either, so root's 128 is lost to the
  // leaf too.
  EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
  root->setColor({255, 0, 128});
  // Colour still comes through mid, since the switch turned off above is for opacity alone.
  EXPECT_EQ(leaf->getDisplayedColor(), (engine::Color3B{255, 0, 128}));
  // A child taken out keeps only its own values.
  leaf->removeFromParent(false);
  EXPECT_EQ(leaf->getDisplayedColor(), (engine::Color3B{255, 255, 255}));
  // A child added picks up its new parent's.
  root->addChild(leaf);
  // leaf now hangs directly under root, so it shows root's 128 and not the 64 it had through mid.
  EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
}

// --- update slot -----------------------------------------------------------

TEST_F(NodeTest, UpdateSlotIsReplacedAndRunsOnlyWhileRunning) {
  auto& d = engine::Director::instance();
  auto scene = Node::create();
  d.runWithScene(scene);
  auto n = Node::create();
  std::vector<std::string> calls;
  n->scheduleUpdate([&](float) { calls.push_back("old"); });
  // A node has one update slot, so this call replaces "old", which must never run.
  n->scheduleUpdate([&](float) { calls.push_back("new"); });
  d.step(0.1f);
  EXPECT_TRUE(calls.empty());  // not running yet
  scene->addChild(n);
  d.step(0.1f);
  n->pause();
  d.step(0.1f);
  n->resume();
  d.step(0.1f);
  n->removeFromParent(false);
  d.step(0.1f);
  // Of the four steps since the node joined, one ran it plainly and one after resume; the paused
  // one and the one after removal add nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"new", "new"}));
  scene->addChild(n);  // moved without cleanup: the slot is still there
  d.step(0.1f);
  // Removal with cleanup empties the slot, so coming back adds no call: the total is two from
  // before plus one from the return just above.
  n->removeFromParent(true);
  scene->addChild(n);
  d.step(0.1f);
  EXPECT_EQ(calls.size(), 3u);
}
