// The battle screens' scroller: the drag's give past a limit, the 1.0 s
// spring-back, glides, limits and placements, commanded moves by halving.

#include "app/controls/component/worldmapviewutil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/director.hpp"
#include "tests/support/app_reset.hpp"

namespace {

using app::WorldMapViewUtil;
using ViewPort = WorldMapViewUtil::ViewPort;

// Screen width and its middle. A node at x has the view port at kXc - x, so moving the node right
// lowers the view port's x.
constexpr double kW = 1136, kXc = 568;

class WorldMapViewUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    node = engine::Node::create();
    scene->addChild(node);
    make(100, 2000);
  }
  // Can be called again within a test to get new limits. One node fills both node arguments, and
  // the callbacks record each placement and count the clicks.
  void make(double left, double right) {
    util = WorldMapViewUtil::create(
        node.get(), node.get(), left, right, [this](double x) { placed.push_back(x); }, [this] { ++clicks; });
  }
  void TearDown() override {
    util.reset();
    scene->removeAllChildren();
    engine::Director::instance().reset();
  }
  // Places the node at nodeX at once. The false leaves out the limit correction, so tests can also
  // start from places beyond a limit.
  void at(double nodeX) {
    ViewPort v{kXc - nodeX, 0, 1};
    util->SetCameraViewPort(v, false);
  }
  void ticks(int n) {
    // One tick is 0.01 s, so 100 ticks make one second.
    for (int i = 0; i < n; ++i) util->Update(0.01);
  }
  double X() const { return node->getPosition().x; }

  core::Ref<engine::Node> scene, node;
  std::unique_ptr<WorldMapViewUtil> util;
  std::vector<double> placed;
  int clicks = 0;
};

TEST_F(WorldMapViewUtilTest, ADragPastTheLeftLimitShowsPartOfTheOvershoot) {
  struct Case {
    const char* what;
    int fingers;
    double factor;
  } cases[] = {{"one finger", 1, 0.90}, {"two fingers", 2, 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make(100, 2000);
    at(0);
    for (int f = 0; f < c.fingers; ++f) util->touchBegan(f, {400.0 + 100 * f, 300});
    for (int f = 0; f < c.fingers; ++f) util->touchMoved(f, {700.0 + 100 * f, 300});  // 300 to the right
    // Node x 300: 200 past the left width of 100.
    const double want = (kXc - 300) + 200 * c.factor * std::min(1.0, 200 / kW);
    // For one finger the target is 268 + 200 * 0.9 * 200 / 1136, about 299.7, which puts the node
    // near 268.3 instead of 300. With two fingers the factor 0.75 holds back less, and the node
    // ends near 273.6.
    EXPECT_NEAR(util->m_targetViewPort->x, want, 1e-9);
    EXPECT_TRUE(util->swallowing()) << "from the first move";
    ticks(60);
    EXPECT_NEAR(util->m_curViewPort->x, want, 1) << "followed halfway each tick";
    for (int f = 0; f < c.fingers; ++f) util->touchEnded(f);
    ASSERT_TRUE(util->m_bAutoScroll) << "springs back";
    EXPECT_DOUBLE_EQ(util->m_autoScrollDuration, 1.0);
    ticks(30);
    EXPECT_GT(X(), 100) << "on its way";
    ticks(69);
    EXPECT_TRUE(util->m_bAutoScroll) << "0.99 s";
    ticks(1);
    EXPECT_EQ(X(), 100) << "at the limit after exactly 1.0 s";
    EXPECT_FALSE(util->m_bAutoScroll);
  }
}

TEST_F(WorldMapViewUtilTest, AGlideTakesItsTimeFromTheSpeedBeforeTheCap) {
  struct Case {
    double speed, seconds, about;
  } cases[] = {{1600, 2, 320}, {800, 1, 160}};
  for (const Case& c : cases) {
    // Limits so far away that neither is reached, and the glide alone decides the time and the
    // way.
    make(100000, 100000);
    at(0);
    util->m_inertiaInitiVelocity = {c.speed, 0};
    util->startInertiaScroll();
    // The time is the speed over 800, taken before the speed is capped to 800: 1600 glides for 2 s
    // and 800 for 1 s, though both start equally fast.
    EXPECT_DOUBLE_EQ(util->m_inertiaScrollExpectedTime, c.seconds);
    EXPECT_DOUBLE_EQ(util->m_inertiaInitiVelocity.x, 800);
    int n = 0;
    // The count stops the loop if a glide should never end.
    while (util->m_bInertiaScroll && n < 1000) {
      ticks(1);
      ++n;
    }
    EXPECT_NEAR(n, c.seconds * 100, 1);
    // Positions are whole units, so the slow tail is lost.
    EXPECT_NEAR(X(), c.about, c.about * 0.1) << c.speed;
  }
}

TEST_F(WorldMapViewUtilTest, AGlideOverALimitRunsFasterThenSpringsBack) {
  // This gives 1136 - 2000 + 40 = -824. The right limit is at -864, where the node's right edge
  // meets the screen's.
  at(kW - 2000 + 40);  // 40 units inside the right limit
  const double start = X();
  util->m_inertiaInitiVelocity = {-800, 0};  // toward it
  util->startInertiaScroll();
  int n = 0;
  while (util->m_bInertiaScroll && n < 1000) {
    ticks(1);
    ++n;
  }
  EXPECT_LT(n, 60) << "57.25 times faster past the limit, so well under 100 ticks";
  EXPECT_LT(X(), start);
  EXPECT_TRUE(util->m_bAutoScroll) << "then springs back";
  ticks(100);
  EXPECT_EQ(X(), kW - 2000);
}

TEST_F(WorldMapViewUtilTest, LimitsAndPlacements) {
  // The right width comes first here, while create() takes the left one first.
  util->UpdateWidth(600, 940);
  EXPECT_EQ(util->rightWidth, 600);
  EXPECT_EQ(util->leftWidth, 940);
  // fixPos false keeps an out-of-bounds place until the next release.
  at(2000);
  EXPECT_EQ(X(), 2000);
  EXPECT_EQ(placed.back(), 2000);
  // Ticks alone do not pull the node back; with no touch released, it stays past the left limit of
  // 940.
  ticks(50);
  EXPECT_EQ(X(), 2000);
  // Both limits broken (content narrower than the screen): RIGHT wins.
  util->UpdateWidth(500, 100);
  ViewPort v{kXc - 200, 0, 1};
  // At x 200 the content ends at 200 + 500 = 700, which is 436 short of the screen, and it is also
  // past the left limit of 100. The correction is the right one, -436.
  const auto out = util->isOutOfBoundary(WorldMapViewUtil::BOUNDARY::ANY, true, &v);
  EXPECT_TRUE(out.out);
  EXPECT_DOUBLE_EQ(out.correction.x, -(kW - (200 + 500)));
  ViewPort fixed{kXc - 200, 0, 1};
  // FixPos applies the left limit last, so it ends at 100, while the check above gives the right
  // side's correction.
  util->FixPos(fixed);
  EXPECT_DOUBLE_EQ(kXc - fixed.x, 100) << "min(max(200, 636), 100)";
}

TEST_F(WorldMapViewUtilTest, ACommandedMoveHalvesEachTickAndASecondDropsTheFirstCallback) {
  at(0);
  int first = 0, second = 0;
  util->MoveCameraViewPort(
      {kXc - 50, 0, 1}, [&] { ++first; }, true);  // to node x 50
  util->MoveCameraViewPort(
      {kXc - 64, 0, 1},
      [&] {
        ++second;
        placed.push_back(-1);  // marks when it ran
      },
      true);
  EXPECT_FALSE(util->touchBegan(0, {1, 1})) << "touches refused while it runs";
  // Drops the placements made so far, so the list below holds only those of the move.
  placed.clear();
  // Seven ticks finish the move; the other three must add no placement and no second callback.
  ticks(10);
  // 0 -> 32 -> 48 -> 56 -> 60 -> 62 -> 63, then within 1 of 64: the move
  // ends and its callback runs before that tick's placement.
  const std::vector<double> want{32, 48, 56, 60, 62, 63, -1, 64};
  EXPECT_EQ(placed, want);
  EXPECT_EQ(first, 0) << "the first callback is never called";
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(util->m_bAutoMove);
}

TEST_F(WorldMapViewUtilTest, ATapIsAClickADragIsNone) {
  at(0);
  util->touchBegan(0, {300, 300});
  // A shift of 8 units still counts as a tap, one of 50 does not.
  util->touchMoved(0, {308, 300});
  util->touchEnded(0);
  EXPECT_EQ(clicks, 1);
  util->touchBegan(0, {300, 300});
  util->touchMoved(0, {350, 300});
  util->touchEnded(0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(util->m_bTouchMoved);
  // The moved flag outlasts the release and is cleared by the Director's frames, without a call to
  // Update.
  engine::Director::instance().step(0.016f);
  engine::Director::instance().step(0.016f);
  EXPECT_FALSE(util->m_bTouchMoved);
}

}  // namespace
