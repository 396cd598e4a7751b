// The world map's camera without a scene: node placement on whole units,
// clamping, the edge test, the streamed area rectangle and its changes, and
// the timed moves (auto move, auto scale, auto scroll).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/views/worldmap/scene/camera.hpp"

namespace {

using worldmap::AreaRect;
using worldmap::CameraSpace;
using worldmap::MapCamera;
using worldmap::ViewPort;

// Screen 1136 by 640, map 4096 by 2048. Half the screen, 568 and 320, recurs in the expected
// values below.
constexpr CameraSpace kSpace{1136, 640, 4096, 2048};

// The node sits at floor(half screen - centre * scale + 0.5) on each axis. For y 457.1 at 0.7 that
// is 320 - 319.97 + 0.5 = 0.53, giving 0; an exact half such as 467.5 goes up to 468.
TEST(MapCameraGeometry, NodePositionIsRoundedToWholeUnits) {
  struct Case {
    ViewPort v;
    double x, y;
  } cases[] = {
      {{811.4, 457.1, 0.7}, 0, 0},      // 568 - 567.98 + 0.5 floors to 0
      {{1000, 1000, 0.7}, -132, -380},  // 568 - 700, 320 - 700
      {{100.5, 10, 1}, 468, 310},       // 467.5 + 0.5
      {{2048, 1024, 0.42}, std::floor(568 - 2048 * 0.42 + 0.5), std::floor(320 - 1024 * 0.42 + 0.5)},
  };
  for (const Case& c : cases) {
    const auto p = worldmap::NodePosition(kSpace, c.v);
    EXPECT_EQ(p.x, c.x) << c.v.x;
    EXPECT_EQ(p.y, c.y) << c.v.y;
  }
}

// Clamping is judged by where the node lands, not by the centre. At the right edge 1136 - 2867.2 +
// 0.5 floors to -1731. A map 1000 wide covers just 700 units at 0.7 and cannot reach both sides,
// so the left edge wins.
TEST(MapCameraGeometry, FixPosKeepsTheMapOverTheScreen) {
  struct Case {
    const char* what;
    CameraSpace space;
    ViewPort in;
    double nodeX, nodeY;  // where the map node sits once clamped
  } cases[] = {
      {"bottom-left corner", kSpace, {10, 10, 0.7}, 0, 0},
      {"top-right corner",
       kSpace,
       {4090, 2040, 0.7},
       std::floor(1136 - 4096 * 0.7 + 0.5),
       std::floor(640 - 2048 * 0.7 + 0.5)},
      {"inside stays", kSpace, {2000, 1000, 0.7}, std::floor(568 - 1400 + 0.5), std::floor(320 - 700 + 0.5)},
      {"narrower than the screen: left edge on the screen's",
       {1136, 640, 1000, 2048},
       {900, 1000, 0.7},
       0,
       std::floor(320 - 700 + 0.5)},
      {"lower than the screen: bottom edge on the screen's",
       {1136, 640, 4096, 500},
       {2000, 480, 0.7},
       std::floor(568 - 1400 + 0.5),
       0},
  };
  for (const Case& c : cases) {
    // FixPos changes the view in place; the copy keeps the input for comparing the scale, which
    // clamping must leave alone.
    ViewPort v = c.in;
    worldmap::FixPos(c.space, v);
    EXPECT_EQ(v.scale, c.in.scale) << c.what;
    const auto p = worldmap::NodePosition(c.space, v);
    EXPECT_EQ(p.x, c.nodeX) << c.what;
    EXPECT_EQ(p.y, c.nodeY) << c.what;
  }
}

TEST(MapCameraGeometry, OutOfBoundaryNamesTheSidesAndTheirCorrection) {
  using namespace worldmap::BOUNDARY;
  struct Case {
    const char* what;
    int mask;
    ViewPort v;
    bool out;
    // A gap on screen is divided by the scale: 100 units at 0.7 need the centre moved 142.86 map
    // pixels. Positive moves it right or up, so a gap at the right edge gives a negative x.
    double cx, cy;  // correction of the centre, map pixels
  } cases[] = {
      {"inside", ANY, {2000, 1000, 0.7}, false, 0, 0},
      {"left: node at +100", ANY, {(568 - 100) / 0.7, 1000, 0.7}, true, 100 / 0.7, 0},
      {"left only when asked", RIGHT | TOP, {(568 - 100) / 0.7, 1000, 0.7}, false, 0, 0},
      {"bottom and right", ANY, {(568 + 2867.2 - 1136 + 50) / 0.7, (320 - 30) / 0.7, 0.7}, true, -50 / 0.7, 30 / 0.7},
  };
  for (const Case& c : cases) {
    const auto r = worldmap::isOutOfBoundary(kSpace, c.mask, true, c.v);
    EXPECT_EQ(r.out, c.out) << c.what;
    // The tolerance covers whole-unit rounding of the node: half a screen unit is already 0.71 map
    // pixels at scale 0.7.
    EXPECT_NEAR(r.correction.x, c.cx, 1.5) << c.what;
    EXPECT_NEAR(r.correction.y, c.cy, 1.5) << c.what;
  }
}

// Areas are 512 map pixels wide, so half of one is 256. Lower edges round down and upper ones up:
// 932.57 / 512 = 1.82 gives 1, and 2000 + 811.43 + 256 = 3067.43 gives 5.99, hence 6.
TEST(MapCameraAreas, RectangleWidensTheViewByHalfAnArea) {
  constexpr int kMost = std::numeric_limits<int>::max();
  struct Case {
    ViewPort v;
    AreaRect r;
  } cases[] = {
      // x0 = 2000 - 568/0.7 - 256 = 932.57, y0 = 1500 - 320/0.7 - 256 = 786.86.
      {{2000, 1500, 0.7}, {1, 1, 6, 5}},
      // The bottom-left corner reaches below 0.
      {{811.43, 457.14, 0.7}, {-1, -1, 4, 3}},
      {{811.43, 457.14, 0.42}, {-2, -2, 5, 3}},
      // A view past every int reaches the nearest; a NaN one none.
      {{1e300, -1e300, 0.7}, {kMost, -kMost - 1, kMost, -kMost - 1}},
      {{std::nan(""), 0, 0.7}, {0, -2, 0, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(worldmap::AreaRectOf(kSpace, c.v), c.r) << c.v.x << "," << c.v.y;
  const AreaRect r = worldmap::AreaRectOf(kSpace, {2000, 1500, 0.7});
  // Both ends belong to the rectangle, hence the + 1: six columns by five rows make 30 areas.
  EXPECT_EQ((r.right - r.left + 1) * (r.top - r.bottom + 1), 30);
}

TEST(MapCameraAreas, ChangesCallLeavingAreasFirst) {
  std::vector<std::string> calls;
  auto record = [&](int x, int y, bool show) {
    calls.push_back(std::to_string(x) + "_" + std::to_string(y) + (show ? "+" : "-"));
  };
  worldmap::DiffAreas(AreaRect{1, 1, 6, 5}, AreaRect{1, 1, 6, 5}, record);
  EXPECT_TRUE(calls.empty()) << "same rectangle, no call";
  // Shifting right by one drops column 1 and adds column 7; columns 2 to 6 are in both rectangles
  // and cause no call. Calls go column by column, from the lowest row up.
  worldmap::DiffAreas(AreaRect{1, 1, 6, 5}, AreaRect{2, 1, 7, 5}, record);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"1_1-", "1_2-", "1_3-", "1_4-", "1_5-", "7_1+", "7_2+", "7_3+", "7_4+", "7_5+"}));
  calls.clear();
  worldmap::DiffAreas(std::nullopt, AreaRect{-1, 0, 0, 1}, record);
  EXPECT_EQ(calls, (std::vector<std::string>{"-1_0+", "-1_1+", "0_0+", "0_1+"})) << "first update: every area";
}

class MapCameraMoves : public ::testing::Test {
 protected:
  // cam is declared before applied and so is constructed first. The callback pushes into applied,
  // so a view may only be applied once the whole fixture exists.
  MapCamera cam{kSpace, [this](const std::optional<ViewPort>&, ViewPort& v) { applied.push_back(v); }};
  std::vector<ViewPort> applied;
  void run(int frames, double dt = 1.0 / 30) {
    for (int i = 0; i < frames; ++i) cam.Update(dt);
  }
};

TEST_F(MapCameraMoves, AppliedCentreMatchesTheWholeUnitPosition) {
  cam.SetCameraViewPort({100.3, 10, 1}, false);
  // The stored centre is worked back from the rounded node: 568 - 100.3 + 0.5 floors to 468, so
  // the centre becomes 100 and not 100.3.
  EXPECT_EQ(cam.current()->x, 568 - std::floor(568 - 100.3 + 0.5));
  cam.SetCameraViewPort({10, 10, 0.7}, true);
  EXPECT_EQ(worldmap::NodePosition(kSpace, *cam.current()).x, 0) << "clamped";
}

TEST_F(MapCameraMoves, AutoMoveEndsWhenAStepIsUnderOneAndCallsBackOnce) {
  cam.SetCameraViewPort({1000, 1000, 0.7}, false);
  std::vector<bool> done;
  cam.MoveCameraViewPort(
      {1500, 1000, 0.7}, [&](bool cancelled) { done.push_back(cancelled); }, true);
  int frames = 0;
  // The frame limit keeps a move that never ends from hanging the test. With 500 to go and a tenth
  // covered per step, the rest drops under 10 after roughly 38 steps, well above the 20 demanded
  // below.
  while (cam.autoMoving() && frames < 1000) {
    cam.Update(1.0 / 30);
    ++frames;
  }
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_GT(frames, 20);
  // The step is a tenth of the way: the move stops within 10 pixels, not on it.
  EXPECT_LT(1500 - cam.current()->x, 11);
  EXPECT_GT(1500 - cam.current()->x, 1);
}

// The flag passed to the callback is true for a move that was cut short. The first owner must hear
// of it before the second move finishes, and neither callback may run twice.
TEST_F(MapCameraMoves, AReplacedAutoMoveTellsItsOwner) {
  cam.SetCameraViewPort({1000, 1000, 0.7}, false);
  std::vector<std::string> done;
  cam.MoveCameraViewPort(
      {1500, 1000, 0.7}, [&](bool c) { done.push_back(c ? "first cancelled" : "first"); }, true);
  run(3);
  cam.MoveCameraViewPort(
      {1200, 1000, 0.7}, [&](bool c) { done.push_back(c ? "second cancelled" : "second"); }, true);
  run(200);
  EXPECT_EQ(done, (std::vector<std::string>{"first cancelled", "second"}));
}

TEST_F(MapCameraMoves, AutoScaleEasesAndEndsOnceAlsoWhenCutShort) {
  cam.SetCameraViewPort({1000, 1000, 0.42}, false);
  int ends = 0;
  cam.onAutoScaleEnd = [&] { ++ends; };
  // The first argument is the change in scale, not the goal: 0.42 + 0.28 ends at 0.7. A quarter of
  // the way in time gives 2 * 0.25^2 = 0.125 of the change, three quarters gives 1 - 2 * 0.25^2 =
  // 0.875.
  cam.startAutoScale(0.28, 1.0);
  cam.Update(0.25);
  EXPECT_NEAR(cam.current()->scale, 0.42 + 0.28 * 0.125, 1e-9) << "2p^2 below half way";
  cam.Update(0.5);
  EXPECT_NEAR(cam.current()->scale, 0.42 + 0.28 * (1 - 2 * 0.0625), 1e-9);
  cam.Update(0.25);
  EXPECT_DOUBLE_EQ(cam.current()->scale, 0.7);
  EXPECT_EQ(ends, 1);
  run(3);
  EXPECT_EQ(ends, 1);

  cam.startAutoScale(-0.28, 1.0);
  cam.Update(0.1);
  // Begins a move a tenth of a second into the second zoom, with an empty callback, which is
  // allowed. The zoom's end handler still has to run, or its owner would wait for ever.
  cam.MoveCameraViewPort({1200, 1000, cam.current()->scale}, {}, false);
  EXPECT_EQ(ends, 2) << "a move stops the zoom and its end still runs";
  EXPECT_FALSE(cam.autoScaling());
}

TEST_F(MapCameraMoves, AutoScrollEasesOutToItsEnd) {
  cam.SetCameraViewPort({1000, 1000, 1}, false);
  cam.startAutoScroll({100, -50}, 1.0);
  cam.Update(0.5);
  // The easing is 1 + (p - 1)^5: at half time 1 - 0.03125 = 0.96875 of the way, about 1096.9. The
  // tolerance of 1 allows for whole-unit placement; the end point itself is exact.
  EXPECT_NEAR(cam.current()->x, 1000 + 100 * (1 + std::pow(-0.5, 5)), 1);
  cam.Update(0.5);
  EXPECT_DOUBLE_EQ(cam.current()->x, 1100);
  EXPECT_DOUBLE_EQ(cam.current()->y, 950);
}

}  // namespace

namespace {

class MapCameraTouches : public MapCameraMoves {
 protected:
  // The view over the map's bottom-left corner at the normal scale.
  void atCorner(double scale = 0.7) {
    ViewPort v{0, 0, scale};
    cam.SetCameraViewPort(v, true);
  }
  void atMiddle(double scale = 0.7) { cam.SetCameraViewPort({2048, 1024, scale}, false); }
  // Screen x of the map's left edge for the fingers' target, unrounded.
  double targetLeftEdge() { return 568 - cam.target()->x * cam.target()->scale; }
  // The fingers start 200 apart around the screen's middle and end 200 * factor apart, so the raw
  // scale is the starting one times factor. A failed ASSERT leaves only this helper, not the
  // calling test.
  void pinch(double factor) {
    ASSERT_TRUE(cam.touchBegan(0, {468, 320}));
    ASSERT_TRUE(cam.touchBegan(1, {668, 320}));
    cam.touchMoved(0, {568 - 100 * factor, 320});
    cam.touchMoved(1, {568 + 100 * factor, 320});
  }
  void release() {
    cam.touchEnded(0);
    cam.touchEnded(1);
  }
};

TEST_F(MapCameraTouches, DragPastAnEdgeFollowsOnlyPartly) {
  struct Case {
    // The share followed shrinks with the distance: 100 shows 92.08 and 400 shows 273.24. Past one
    // screen width it stays at a tenth, so 1500 shows 150; without that limit the factor would
    // turn negative.
    double drag, shown;
  } cases[] = {{100, 100 * (1 - 0.9 * 100 / 1136.0)}, {400, 400 * (1 - 0.9 * 400 / 1136.0)}, {1500, 1500 - 1500 * 0.9}};
  for (const Case& c : cases) {
    atCorner();
    ASSERT_TRUE(cam.touchBegan(0, {500, 300}));
    cam.touchMoved(0, {500 + c.drag, 300});
    EXPECT_NEAR(targetLeftEdge(), c.shown, 0.01) << c.drag;
    cam.touchEnded(0);
  }
  EXPECT_NEAR(100 * (1 - 0.9 * 100 / 1136.0), 92.08, 0.01);
  EXPECT_NEAR(400 * (1 - 0.9 * 400 / 1136.0), 273.24, 0.01);
}

TEST_F(MapCameraTouches, PinchBeyondTheLimitsSoftensAndSpringsBack) {
  struct Case {
    // shown is the scale while the fingers are down, rest the one after release. From 0.7, factor
    // 1.6 gives a raw 1.12, which is 0.07 over the limit 1.05 and is softened to 1.1083; factor 2
    // would give 1.4 and stops at 1.155.
    double factor, shown, rest;
  } cases[] = {
      {1.6, 1.05 + 0.07 - 0.07 * 0.07 / 0.42, 1.05},  // raw 1.12
      {2.0, 1.155, 1.05},                             // the ceiling
      {0.5, 0.42 - 0.07 + 0.07 * 0.07 / 0.28, 0.42},  // raw 0.35
      {0.2, 0.35, 0.42},                              // the floor
      {1.2, 0.84, 0.84},                              // inside: no spring back
  };
  for (const Case& c : cases) {
    atMiddle();
    pinch(c.factor);
    EXPECT_NEAR(cam.target()->scale, c.shown, 1e-9) << c.factor;
    // Lets the current view catch up with the held fingers before they lift, so the spring back
    // begins from the softened scale.
    run(40);
    release();
    run(40);
    EXPECT_NEAR(cam.current()->scale, c.rest, 1e-6) << c.factor << ": the follow stops within 0.000001";
  }
  EXPECT_NEAR(1.05 + 0.07 - 0.07 * 0.07 / 0.42, 1.1083, 0.0001);
  EXPECT_NEAR(0.42 - 0.07 + 0.07 * 0.07 / 0.28, 0.3675, 0.0001);
}

// A pinch scale is a ratio of distances, and a starting distance of 0 would give NaN or infinity.
// The first distance above zero, 50 here, becomes the base instead.
TEST_F(MapCameraTouches, FingersStartingAtOnePointKeepTheScale) {
  atMiddle();
  ASSERT_TRUE(cam.touchBegan(0, {568, 320}));
  ASSERT_TRUE(cam.touchBegan(1, {568, 320}));
  cam.touchMoved(0, {568, 320});
  ASSERT_TRUE(cam.target());
  EXPECT_DOUBLE_EQ(cam.target()->scale, 0.7);
  cam.touchMoved(0, {518, 320});
  EXPECT_FALSE(std::isnan(cam.target()->scale));
  EXPECT_DOUBLE_EQ(cam.target()->scale, 0.7) << "apart now: the pinch starts from here";
  cam.touchMoved(1, {618, 320});
  EXPECT_NEAR(cam.target()->scale, 1.155, 1e-9) << "from 50 to 100 apart: twice 0.7, softened to the ceiling";
  run(40);
  EXPECT_FALSE(std::isnan(cam.current()->x));
}

TEST_F(MapCameraTouches, ReleaseGlidesForSpeedOver800Seconds) {
  struct Case {
    worldmap::ScreenPoint v;
    double seconds;  // 0: no glide
  } cases[] = {{{1600, 0}, 1.5}, {{0, 800}, 1.0}, {{0.06, 0.08}, 0}, {{0.05, 0}, 0}};
  // Speed 800 glides for one second. Dividing 1600 by 800 would give 2, yet the table expects 1.5.
  // A speed of 0.1, as from (0.06, 0.08), starts no glide.
  for (const Case& c : cases) {
    atMiddle();
    cam.setVelocity(c.v);
    cam.startInertiaScroll();
    EXPECT_EQ(cam.inertiaScrolling(), c.seconds > 0) << c.v.x;
    int steps = 0;
    while (cam.inertiaScrolling() && steps < 100) {
      // An eighth of a second is exact in binary, so the summed steps can be compared for
      // equality: 12 steps are exactly 1.5.
      cam.Update(0.125);
      ++steps;
    }
    EXPECT_EQ(steps * 0.125, c.seconds) << c.v.x;
  }
}

TEST_F(MapCameraTouches, AGlidePastAnEdgeEndsSoonAndSpringsBack) {
  atCorner();
  cam.setVelocity({1200, 0});  // the centre moves left: the map's left edge comes in
  cam.startInertiaScroll();
  int frames = 0;
  // Inside the map a speed of 1200 would glide for 1200 / 800 = 1.5 s, or 45 frames. Out of bounds
  // the clock runs faster, so it has to stop within 15.
  while (cam.inertiaScrolling() && frames < 100) {
    cam.Update(1.0 / 30);
    ++frames;
  }
  EXPECT_LT(frames, 15) << "time runs 57.25 times as fast out of bounds";
  EXPECT_TRUE(cam.autoScrolling()) << "the spring back";
  run(40);
  EXPECT_EQ(worldmap::NodePosition(kSpace, *cam.current()).x, 0);
}

TEST_F(MapCameraTouches, TouchesDuringMovesAndSpringBacks) {
  atMiddle();
  cam.MoveCameraViewPort({1500, 1000, 0.7}, {}, true);
  EXPECT_FALSE(cam.touchBegan(0, {100, 100})) << "declined during an animated move";
  // Finishes the animated move first; while it runs, the touches that follow would be declined as
  // well.
  run(200);
  atCorner();
  ASSERT_TRUE(cam.touchBegan(0, {500, 300}));
  cam.touchMoved(0, {700, 300});
  run(20);
  // Lifting the finger with the view past the left edge is what starts the spring back. The saved
  // mid view then has to survive five frames under the new touch unchanged.
  cam.touchEnded(0);
  ASSERT_TRUE(cam.autoScrolling());
  run(5);
  const ViewPort mid = *cam.current();
  ASSERT_TRUE(cam.touchBegan(0, {500, 300}));
  EXPECT_FALSE(cam.autoScrolling()) << "a touch stops the spring back where it is";
  run(5);
  EXPECT_EQ(*cam.current(), mid);
  cam.touchEnded(0);
}

// The speed comes from the view following its target, not from the finger's last step. Three
// frames after the move it is not yet zero; after 60 more the view has arrived, so a release
// starts neither a glide nor a spring back.
TEST_F(MapCameraTouches, ARestingFingerLeavesNoGlide) {
  atMiddle();
  ASSERT_TRUE(cam.touchBegan(0, {500, 300}));
  cam.touchMoved(0, {400, 300});
  run(3);
  EXPECT_NE(cam.velocity().x, 0);
  run(60);
  EXPECT_EQ(cam.velocity().x, 0) << "caught up with the finger";
  cam.touchEnded(0);
  EXPECT_FALSE(cam.inertiaScrolling());
  EXPECT_FALSE(cam.autoScrolling());
}

TEST_F(MapCameraTouches, AMapNarrowerThanTheScreenIsClampedLeftAndScaledUp) {
  // A separate camera with a map 1000 wide, which covers 700 of the 1136 screen units at scale
  // 0.7. The fixture's run() drives only cam, so this one is updated in its own loop.
  MapCamera narrow{{1136, 640, 1000, 2048}, [](const std::optional<ViewPort>&, ViewPort&) {}};
  narrow.SetCameraViewPort({500, 1000, 0.7}, true);
  EXPECT_EQ(worldmap::NodePosition(narrow.space(), *narrow.current()).x, 0);
  ASSERT_TRUE(narrow.touchBegan(0, {500, 300}));
  // A touch without any movement is enough: the release itself checks the resting scale and starts
  // the zoom to 1.05, even though the map, then 1050 wide, still does not fill the screen.
  narrow.touchEnded(0);
  for (int i = 0; i < 40; ++i) narrow.Update(1.0 / 30);
  EXPECT_NEAR(narrow.current()->scale, 1.05, 1e-9) << "W / width is 1.136, capped at the highest resting scale";
}

}  // namespace
