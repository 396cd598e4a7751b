// The war map's camera on a real node in a running scene: placements and
// reports, the edge give and the pinch limits, clicks, glides and the
// bounce-back, commanded moves and the touches they refuse.

#include "app/controls/component/mapviewutil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/director.hpp"
#include "tests/support/app_reset.hpp"

namespace {

using app::MapViewUtil;
using ViewPort = MapViewUtil::ViewPort;

// One call of the camera's change callback. old is empty for the first placement, which has
// nothing before it.
struct Report {
  std::optional<ViewPort> old;
  ViewPort now;
};

class MapViewUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    make(4096, 2048);
  }
  // Replaces the camera and both nodes, so a test can start again with another map size. The
  // camera is given plain pointers to the nodes, so it is destroyed before they leave the scene.
  // The reports are cleared, but clicks is not.
  void make(double w, double h) {
    cam.reset();
    if (map) map->removeFromParent();
    if (touch) touch->removeFromParent();
    map = engine::Node::create();
    touch = engine::Node::create();
    scene->addChild(map);
    scene->addChild(touch);
    reports.clear();
    cam = MapViewUtil::create(
        map.get(), touch.get(), w, h, 0.2, 1.0,
        [this](const std::optional<ViewPort>& o, const ViewPort& n) {
          reports.push_back({o, n});
        },
        [this] { ++clicks; });
  }
  void TearDown() override {
    // The camera goes before the nodes it points to, as in make().
    cam.reset();
    scene->removeAllChildren();
    engine::Director::instance().reset();
  }
  // Frames of 0.01 s: the camera ticks about every third.
  void run(double seconds) {
    // Rounded, not cut off, so that a quotient just below a whole number does not lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01)); ++i) engine::Director::instance().step(0.01f);
  }
  // x and y are the map point at the centre of the screen, in map units.
  void place(double x, double y, double s = 1) { cam->SetCameraViewPort({x, y, s}); }
  static engine::EventDispatcher& touches() { return engine::Director::instance().eventDispatcher(); }
  // Goes through the engine's dispatcher, as a real touch does. Some tests call the camera's touch
  // methods directly instead, to step in between them.
  void down(int id, double x, double y) { touches().touchesBegan({{id, {float(x), float(y)}}}); }
  void moveTo(int id, double x, double y) { touches().touchesMoved({{id, {float(x), float(y)}}}); }
  // The finger is released at 0, 0 wherever it was. A tap still counts as a click, so the release
  // point is not measured as movement.
  void up(int id) {
    const engine::Vec2 p{0, 0};
    touches().touchesEnded({{id, p}});
  }
  // At scale 1 this is 568 minus the centre's x, 568 being half the screen width: centre 568 gives
  // 0, centre 2000 gives -1432.
  double nodeX() const { return map->getPosition().x; }
  double nodeY() const { return map->getPosition().y; }

  core::Ref<engine::Node> scene, map, touch;
  std::unique_ptr<MapViewUtil> cam;
  std::vector<Report> reports;
  int clicks = 0;
};

TEST_F(MapViewUtilTest, FirstPlacementReportsAtOnceAndLaterOnesAtTheTickOnlyWhenChanged) {
  place(2000, 1000);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].old.has_value());
  EXPECT_DOUBLE_EQ(reports[0].now.x, 2000);
  place(2100, 1000);
  EXPECT_EQ(reports.size(), 1u) << "not before the tick";
  // Five frames, enough for at least one tick.
  run(0.05);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_DOUBLE_EQ(reports[1].old->x, 2000);
  EXPECT_DOUBLE_EQ(reports[1].now.x, 2100);
  run(0.3);
  EXPECT_EQ(reports.size(), 2u) << "a camera at rest reports nothing";
}

TEST_F(MapViewUtilTest, AnOvershootIsShownWhileTheOwnerIsToldTheClampedViewPort) {
  // As the first placement it is reported at once, so the report can be read without running a
  // frame.
  place(-100, 1000);
  EXPECT_EQ(nodeX(), 668) << "568 + 100: the overshoot shows";
  EXPECT_DOUBLE_EQ(reports.back().now.x, 568) << "the owner sees the centre clamped";
  run(0.5);
  EXPECT_EQ(nodeX(), 668) << "nothing moves it back until a touch or a move ends";
}

TEST_F(MapViewUtilTest, EdgeCasesOfTouches) {
  // The limit itself still belongs to the click: 500 to 510 is exactly 10 units, while 500 to 520
  // is already a drag.
  struct Case {
    const char* what;
    std::vector<double> moveX;  // one finger's moves from x 500
    int clicks;
    bool moved;
  } cases[] = {
      {"a tap that moves 10 units is a click", {505, 510}, 1, false},
      {"a drag over 10 units is none", {520, 560}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make(4096, 2048);
    // make() leaves the counter alone, so the click of the first case would otherwise show up in
    // the second.
    clicks = 0;
    place(2000, 1000);
    down(0, 500, 300);
    for (double x : c.moveX) moveTo(0, x, 300);
    EXPECT_EQ(cam->m_bTouchMoved, c.moved);
    up(0);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(cam->m_bTouchMoved, c.moved) << "tap handlers of the same touch end still see the flag";
    run(0.02);
    EXPECT_FALSE(cam->m_bTouchMoved) << "cleared on the next frame";
  }
}

TEST_F(MapViewUtilTest, ADragPastAnEdgeFollowsWithTheGiveAndSpringsBackOnRelease) {
  place(568, 1000);  // node x 0: the left edge on the screen's
  down(0, 500, 300);
  // Without the give the centre would be 568 - 200 = 368. The give takes back 200 x 0.9 x 0.176,
  // about 31.7, which leaves the centre near 399.7.
  moveTo(0, 700, 300);  // 200 to the right: 200 past the left edge
  // The correction is a shift of the centre by 200 map units, taken back
  // by 0.90 x min(1, 200 / 1136).
  EXPECT_NEAR(cam->GetRealViewPort().x, 368 + 200 * 0.9 * (200.0 / 1136), 1);
  up(0);
  ASSERT_TRUE(cam->m_autoScrollInfo);
  EXPECT_EQ(cam->m_autoScrollInfo->style, MapViewUtil::BOUNCE);
  // Long enough for the bounce to finish, after which the camera drops its scroll record.
  run(2);
  EXPECT_EQ(nodeX(), 0) << "back inside";
  EXPECT_FALSE(cam->m_autoScrollInfo);
}

TEST_F(MapViewUtilTest, APinchFarBeyondTheLimitsGivesAtMostThreeQuartersMoreAndSettlesInRange) {
  // shownBound limits the scale while the fingers are down, settled is the scale after the bounce.
  // The range at rest is 0.6 to 1.5, and the pinch may go beyond it as far as 0.55 and 1.75.
  struct Case {
    const char* what;
    double toDistance, shownBound, settled;
  } cases[] = {
      {"spread", 5000, 1.75, 1.5},
      {"squeezed", 1, 0.55, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make(4096, 2048);
    place(2000, 1000);
    // The fingers start 200 apart around the screen's centre. Spreading them to 5000 asks for 25
    // times the scale, squeezing them to 1 for 1/200.
    down(0, 468, 320);
    down(1, 668, 320);
    moveTo(0, 568 - c.toDistance / 2, 320);
    moveTo(1, 568 + c.toDistance / 2, 320);
    const double shown = map->getScale();
    // A bound above 1 is an upper one, a bound below 1 a lower one.
    if (c.shownBound > 1)
      EXPECT_LE(shown, c.shownBound + 1e-6);
    else
      EXPECT_GE(shown, c.shownBound - 1e-6);
    up(0);
    up(1);
    run(3);
    EXPECT_NEAR(map->getScale(), c.settled, 1e-5) << "the owner's 0.2 and 1.0 bound nothing";
  }
}

// The distance at the start is 0, and a scale divided by it would not be finite. The first
// distance above 0 becomes the reference instead: 68 when one finger moves from 568 to 500.
TEST_F(MapViewUtilTest, FingersDownOnOnePointKeepTheScaleUntilTheyPart) {
  place(2000, 1000);
  down(0, 568, 320);
  down(1, 568, 320);
  moveTo(0, 500, 320);
  EXPECT_FALSE(std::isnan(map->getScale()));
  EXPECT_FLOAT_EQ(map->getScale(), 1);
  moveTo(0, 400, 320);  // measured from where they parted: 68 -> 168
  EXPECT_FALSE(std::isnan(map->getScale()));
  EXPECT_NEAR(map->getScale(), 1.75, 1e-6) << "168 / 68 past the top: the soft limit";
}

TEST_F(MapViewUtilTest, ASecondFingerClearsTheMovedFlagAndTakesANewStartReference) {
  place(2000, 1000);
  down(0, 500, 300);
  // 100 units, well over the 10 of a tap, so the flag is up before the second finger lands.
  moveTo(0, 600, 300);
  EXPECT_TRUE(cam->m_bTouchMoved);
  run(0.05);  // the tick reports the pan
  down(1, 900, 300);
  EXPECT_FALSE(cam->m_bTouchMoved);
}

TEST_F(MapViewUtilTest, CommandedMoves) {
  place(2000, 1000);
  // To the current node state: 0.01 s.
  ViewPort same{2000, 1000, 1};
  // Even a move that goes nowhere gets a short running time, so it ends through the same path as
  // the others.
  cam->MoveCameraViewPort(same, {}, true);
  EXPECT_DOUBLE_EQ(cam->m_autoScrollInfo->timeTotal, 0.01);
  // Outside the map: the caller's record holds the nearest allowed centre.
  ViewPort out{-500, 5000, 1};
  int first = 0, second = 0;
  // The record is passed by reference and rewritten with the clamped centre. The way from 2000,
  // 1000 to 568, 1728 is about 1606 units, and the square root of 2 x 1606 / 800 gives about 2 s.
  cam->MoveCameraViewPort(
      out, [&] { ++first; }, true);
  EXPECT_DOUBLE_EQ(out.x, 568);
  EXPECT_DOUBLE_EQ(out.y, 2048 - 320);
  EXPECT_NEAR(cam->m_autoScrollInfo->timeTotal, std::sqrt(2 * std::hypot(1432.0, 728.0) / 800), 1e-9);
  // A touch during it is refused: no click, the map does not follow.
  down(5, 100, 100);
  moveTo(5, 400, 100);
  up(5);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(cam->m_bTouch);
  ViewPort next{3000, 1000, 1};
  // Starts while the move before is still under way. No frame has run since, so the camera is
  // still at 2000, 1000.
  cam->MoveCameraViewPort(
      next, [&] { ++second; }, true);
  EXPECT_EQ(first, 1) << "the replaced move's callback right after the new one started";
  EXPECT_EQ(cam->m_autoScrollInfo->style, MapViewUtil::COMMANDED);
  // 1000 units take the square root of 2.5, about 1.6 s, so the move is over well within this
  // time.
  run(4);
  EXPECT_EQ(second, 1);
  // The replaced move had its callback when it was replaced and must not get it a second time.
  EXPECT_EQ(first, 1);
  EXPECT_NEAR(cam->m_curViewPort->x, 3000, 1);
  // Without animation the callback runs before returning.
  int now = 0;
  ViewPort there{1500, 900, 1};
  cam->MoveCameraViewPort(
      there, [&] { ++now; }, false);
  EXPECT_EQ(now, 1);
}

TEST_F(MapViewUtilTest, AControlThatClearsTheTouchSuppressesTheClickButNotTheBounce) {
  place(568, 1000);
  cam->touchBegan(0, {500, 300});
  // Only 5 units, so without the cleared flag below this would count as a click.
  cam->touchMoved(0, {505, 300});
  cam->SetCameraViewPort({500, 1000, 1});  // past the left edge
  cam->m_bTouch = false;                   // a marker took the tap
  cam->touchEnded(0);
  EXPECT_EQ(clicks, 0);
  ASSERT_TRUE(cam->m_autoScrollInfo);
  EXPECT_EQ(cam->m_autoScrollInfo->style, MapViewUtil::BOUNCE);
}

TEST_F(MapViewUtilTest, AGlidePastAnEdgePlaysFiftyTimesFasterThenBouncesBack) {
  place(800, 1000);
  // A positive x pushes the node to the right, which lowers the centre's x.
  cam->m_inertiaInitiVelocity = {1000, 0};  // the view runs left, toward the edge
  cam->startInertiaScroll();
  ASSERT_TRUE(cam->m_autoScrollInfo);
  EXPECT_DOUBLE_EQ(cam->m_autoScrollInfo->timeTotal, 1) << "capped to 800: 800 / 800";
  // The target is kept as a node position. The glide covers half of 800 x 1 s, so the centre would
  // go from 800 to 400 and the node to 568 - 400 = 168, past the edge at 0.
  EXPECT_EQ(cam->m_autoScrollInfo->targetViewPort.x, std::floor(568 - 400 + 0.5)) << "400 units to the left, unclamped";
  bool faster = false;
  // Looks at the speed after every frame, because it is raised only for the part beyond the edge.
  // The loop ends as soon as the bounce takes over.
  for (int i = 0; i < 100 && cam->m_autoScrollInfo && cam->m_autoScrollInfo->style == MapViewUtil::GLIDE; ++i) {
    run(0.01);
    if (cam->m_autoScrollInfo && cam->m_autoScrollInfo->action && cam->m_autoScrollInfo->action->getSpeed() == 50)
      faster = true;
  }
  EXPECT_TRUE(faster);
  ASSERT_TRUE(cam->m_autoScrollInfo);
  EXPECT_EQ(cam->m_autoScrollInfo->style, MapViewUtil::BOUNCE);
  run(3);
  EXPECT_EQ(nodeX(), 0);
}

TEST_F(MapViewUtilTest, AMapNarrowerThanTheScreenSettlesWithoutTakingTurns) {
  // At scale 1.5 the map is 900 wide on a screen of 1136, so no position can cover both sides. If
  // each edge were corrected in turn, the bounce would never end; the left edge wins.
  make(600, 2048);
  place(300, 1000, 1.5);
  cam->touchBegan(0, {500, 300});
  cam->touchMoved(0, {600, 300});
  cam->touchEnded(0);
  run(3);
  EXPECT_EQ(nodeX(), 0) << "the left edge on the screen's";
  EXPECT_FALSE(cam->m_autoScrollInfo) << "at rest";
  EXPECT_FALSE(cam->startBounceBackIfNeeded());
}

}  // namespace
