// Dragging and pinching a large node with synthesized touches: clamping to
// the screen, the point under the fingers kept, a third finger freezing the
// gesture, and a pinch whose fingers start at one point.

#include "app/controls/component/scaledview.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/compautoswitch.hpp"
#include "app/controls/component/swapdata.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/controls/component/list_fixture.hpp"

namespace {

using engine::Size;
using engine::Vec2;
using Point = engine::EventDispatcher::Point;

// Hangs a scaled view on a plain node, feeds it synthesized touches and compares the node's
// position and scale with worked values. The callback given in map appends the finger count of
// each report to calls, and down, move and up each send one event for one finger. Moves show on
// the node only after a frame has run, so a test sends its touches, steps a frame and then looks.
// The closing test reaches the same setup through core::Value arguments instead.
class ScaledViewTest : public listtest::ListTest {
 protected:
  // With the anchor at (0, 0) the position is the node's lower left corner, so the clamps read as
  // plain differences of screen and content size. Leaving out maxScale means 2 here, while an
  // explicit std::nullopt hands the choice to SetScaledView.
  core::Ref<engine::Node> map(Size content, Vec2 at, std::optional<float> maxScale = 2.0f,
                              std::optional<float> minScale = std::nullopt) {
    auto n = engine::Node::create();
    n->setContentSize(content);
    n->setAnchorPoint(Vec2(0, 0));
    n->setPosition(at);
    scene->addChild(n);
    app::ViewUtil::SetScaledView(n.get(), content, maxScale, minScale,
                                 [this](int touches) { calls.push_back(touches); });
    return n;
  }
  void down(int id, Vec2 p) { events().touchesBegan({Point{id, p}}); }
  void move(int id, Vec2 p) { events().touchesMoved({Point{id, p}}); }
  void up(int id, Vec2 p) { events().touchesEnded({Point{id, p}}); }

  std::vector<int> calls;
};

TEST_F(ScaledViewTest, ADragMovesTheNodeOnceAFrameAndNeverUncoversTheScreen) {
  const Size screen = engine::Director::instance().getVisibleSize();
  struct Case {
    const char* what;
    Size content;
    Vec2 by;
    Vec2 expected;
  };
  // Each drag starts with the node at (-500, -300). By (900, 600) it would reach (400, 300), past
  // the upper bound 0, and by (-900, -600) it would reach (-1400, -900), past the lower bound of
  // screen minus content. For content smaller than the screen that lower bound is above 0, and it
  // is the one that wins.
  const Case cases[] = {
      {"inside the content", Size(2272, 1280), Vec2(100, 50), Vec2(-400, -250)},
      {"held at the left and bottom edges", Size(2272, 1280), Vec2(900, 600), Vec2(0, 0)},
      {"held at the right and top edges", Size(2272, 1280), Vec2(-900, -600),
       Vec2(screen.width - 2272, screen.height - 1280)},
      {"smaller content: its right and top edges at the screen's", Size(500, 300), Vec2(-100, -100),
       Vec2(screen.width - 500, screen.height - 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    // The minimum of 1 is given explicitly because the default is the scale that covers the
    // screen, which would exceed 1 for the 500 by 300 content.
    auto n = map(c.content, Vec2(-500, -300), 2.0f, 1.0f);
    down(0, Vec2(600, 300));
    move(0, Vec2(600, 300) + c.by);
    EXPECT_EQ(n->getPosition(), Vec2(-500, -300));  // not before the frame
    frames(1);
    EXPECT_EQ(n->getPosition(), c.expected);
    EXPECT_EQ(calls, std::vector<int>{1});
    up(0, Vec2(600, 300) + c.by);
    frames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));  // the end reports too
    // The next case reuses finger 0 at the same place, so this node must be gone by then.
    n->removeFromParent();
  }
}

TEST_F(ScaledViewTest, ThePinchZoomsWithTheDistanceAndKeepsThePointBetweenTheFingers) {
  struct Case {
    float from, to;
    float zoom;
  };
  // The zoom is the ratio of the distances, held between 0.5 and 2: 100 to 400 asks for 4 and gets
  // 2, and 200 to 20 asks for 0.1 and gets 0.5.
  const Case cases[] = {{100, 200, 2}, {100, 150, 1.5f}, {100, 400, 2}, {200, 20, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    auto n = map(Size(10000, 10000), Vec2(-4000, -4000), 2.0f, 0.5f);
    const Vec2 mid(568, 320);
    // Taken before the gesture: at scale 1 this is (4568, 4320) in the node. Zoomed by 2, the node
    // must sit at 568 - 2 * 4568 = -8568 across to keep it under the fingers, which the large
    // content allows without clamping.
    const Vec2 under = n->convertToNodeSpace(mid);
    down(0, mid - Vec2(c.from / 2, 0));
    down(1, mid + Vec2(c.from / 2, 0));
    move(0, mid - Vec2(c.to / 2, 0));
    move(1, mid + Vec2(c.to / 2, 0));
    frames(1);
    EXPECT_FLOAT_EQ(n->getScale(), c.zoom);
    const Vec2 now = n->convertToWorldSpace(under);
    EXPECT_NEAR(now.x, mid.x, 0.01);
    EXPECT_NEAR(now.y, mid.y, 0.01);
    up(0, mid);
    up(1, mid);
    n->removeFromParent();
  }
}

// The clamp takes the node's scale when the move comes, not the new zoom:
// a pinch within one frame is held to the unzoomed bounds.
TEST_F(ScaledViewTest, APinchIsClampedWithTheScaleTheNodeHasWhenTheMoveComes) {
  const Size screen = engine::Director::instance().getVisibleSize();
  // Keeping the point between the fingers would need x = 568 - 2 * 1068 = -1568 and y = 320 - 2 *
  // 620 = -920. The bounds for scale 1 stop the node earlier, at screen minus 2272 by 1280.
  auto n = map(Size(2272, 1280), Vec2(-500, -300), 2.0f, 0.5f);
  const Vec2 mid(568, 320);
  down(0, mid - Vec2(50, 0));
  down(1, mid + Vec2(50, 0));
  move(0, mid - Vec2(100, 0));
  move(1, mid + Vec2(100, 0));
  frames(1);
  EXPECT_FLOAT_EQ(n->getScale(), 2);
  EXPECT_EQ(n->getPosition(), Vec2(screen.width - 2272, screen.height - 1280));
}

TEST_F(ScaledViewTest, TheLimitsDefaultToOneAndToJustCoveringTheScreen) {
  const Size screen = engine::Director::instance().getVisibleSize();
  auto n = map(Size(2272, 1600), Vec2(0, 0), std::nullopt, std::nullopt);
  EXPECT_EQ(app::ViewUtil::BoundField(*n, "maxScale").asNumber(), 1);
  // The larger of the two ratios is needed to cover both axes; the smaller one would leave a strip
  // of the screen bare on the other.
  EXPECT_FLOAT_EQ(static_cast<float>(app::ViewUtil::BoundField(*n, "minScale").asNumber()),
                  std::max(screen.width / 2272, screen.height / 1600));
}

TEST_F(ScaledViewTest, AThirdFingerFreezesAndALiftedOneLeavesADrag) {
  auto n = map(Size(10000, 10000), Vec2(-4000, -4000));
  down(0, Vec2(500, 300));
  down(1, Vec2(600, 300));
  down(2, Vec2(700, 300));
  // With three fingers down these moves neither shift nor scale the node, and they are not
  // recorded either. That is why finger 0 later counts from (500, 300): moving to (450, 250) gives
  // (-50, -50). Counted from (400, 300) it would give (50, -50).
  move(0, Vec2(400, 300));
  move(1, Vec2(700, 300));
  frames(1);
  EXPECT_EQ(n->getPosition(), Vec2(-4000, -4000));
  EXPECT_FLOAT_EQ(n->getScale(), 1);
  up(2, Vec2(700, 300));
  up(1, Vec2(700, 300));
  // Finger 0, last recorded at its down point, drags on.
  move(0, Vec2(450, 250));
  frames(1);
  EXPECT_EQ(n->getPosition(), Vec2(-4050, -4050));
}

TEST_F(ScaledViewTest, APinchStartedAtOnePointStaysFinite) {
  // The maximum of 4 leaves room for the final zoom of 2, so that value comes from the distances
  // and not from a limit.
  auto n = map(Size(10000, 10000), Vec2(-4000, -4000), 4.0f, 0.25f);
  const Vec2 p(568, 320);
  down(0, p);
  down(1, p);
  move(1, p);  // still no distance
  frames(1);
  EXPECT_FLOAT_EQ(n->getScale(), 1);
  // A starting distance of 0 can't be divided by, so the first nonzero distance, 100, becomes the
  // base. The later move to 200 then gives 200 / 100 = 2.
  move(1, p + Vec2(100, 0));  // parting: the scale holds, zoom counts from here
  frames(1);
  EXPECT_TRUE(std::isfinite(n->getScale()));
  EXPECT_FLOAT_EQ(n->getScale(), 1);
  EXPECT_TRUE(std::isfinite(n->getPosition().x) && std::isfinite(n->getPosition().y));
  move(1, p + Vec2(200, 0));
  frames(1);
  EXPECT_FLOAT_EQ(n->getScale(), 2);
}

TEST_F(ScaledViewTest, ASwallowingWidgetInFrontKeepsItsTouch) {
  auto n = map(Size(10000, 10000), Vec2(-4000, -4000));
  auto bt = engine::ui::Button::create();
  bt->setContentSize(Size(200, 200));
  bt->setPosition(300, 300);
  bt->setTouchEnabled(true);
  // Added after the map, the button lies in front of it, and both touch points fall on the button.
  scene->addChild(bt);
  down(0, Vec2(300, 300));
  move(0, Vec2(350, 300));
  frames(1);
  EXPECT_EQ(n->getPosition(), Vec2(-4000, -4000));
  EXPECT_TRUE(calls.empty());
}

TEST_F(ScaledViewTest, LeavingTheStageForgetsTouchesAndCleanupEndsTheGesture) {
  auto n = map(Size(10000, 10000), Vec2(-4000, -4000));
  // Counted with the view already set up, so the drop by one at the end is the view's own listener
  // going away with cleanup.
  const std::size_t listeners = events().listenerCount();
  down(0, Vec2(500, 300));
  n->removeFromParent(false);  // exit only
  scene->addChild(n);
  move(0, Vec2(600, 300));  // a touch no longer held
  frames(1);
  EXPECT_EQ(n->getPosition(), Vec2(-4000, -4000));
  up(0, Vec2(600, 300));
  n->removeFromParent();  // cleanup
  EXPECT_EQ(events().listenerCount(), listeners - 1);
}

}  // namespace

namespace {

// The three pieces as data reaches them through "viewUtil".
TEST_F(ScaledViewTest, DataReachesThePiecesThroughViewUtil) {
  app::ViewUtil::registerScaledView();
  app::ViewUtil::registerSwapDataAction();
  app::ViewUtil::registerCompAutoSwitch();
  const auto* loader = app::ServiceCatalog::instance().find("component", "viewUtil");
  ASSERT_NE(loader, nullptr);
  core::Value viewUtil = (*loader)();
  auto node = engine::Node::create();
  scene->addChild(node);
  auto size = core::Table::make();
  size->set("width", core::Value(2272.0));
  size->set("height", core::Value(1280.0));
  // Only node, size and maximum are passed; the minimum and the callback may be left out.
  const core::Value scaled[] = {core::Value(node), core::Value(size), core::Value(1.5)};
  viewUtil.asHost().call("SetScaledView", core::Args(scaled, 3));
  EXPECT_EQ(app::ViewUtil::BoundField(*node, "maxScale").asNumber(), 1.5);

  std::vector<double> seen;
  auto rows = core::Table::list({core::Value(7.0), core::Value(8.0)});
  // The start position counts from 1, so 2 picks the second row, 8, and the callback gets it
  // during the call itself.
  const core::Value swap[] = {
      core::Value(node), core::Value(rows), core::Value(2.0),
      core::Value(core::function([&](core::Args a) { seen.push_back(core::arg(a, 0).asNumber()); }))};
  viewUtil.asHost().call("SetSwapDataAction", core::Args(swap, 4));
  EXPECT_EQ(seen, std::vector<double>{8});

  auto comp = engine::Node::create();
  node->addChild(comp);
  auto tests = core::Table::list({core::Value(core::function([](core::Args) { return core::Value(true); }))});
  // The one test function answers true, so its component is the one shown.
  const core::Value rotate[] = {core::Value(node), core::Value(core::Table::list({core::Value(comp)})),
                                core::Value(tests)};
  viewUtil.asHost().call("CompAutoSwitch", core::Args(rotate, 3));
  EXPECT_EQ(app::ViewUtil::CompAutoSwitchInfo(*node).shown, comp.get());
}

}  // namespace
