// The world map's camera without a scene: node placement on whole units,
// clamping, the edge test, the streamed area rectangle and its changes, and
// the timed moves (auto move, auto scale, auto scroll).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/views/worldmap/scene/camera.hpp"

namespace {

using worldmap::AreaRect;
using worldmap::CameraSpace;
using worldmap::MapCamera;
using worldmap::ViewPort;

constexpr CameraSpace kSpace{1136, 640, 4096, 2048};

TEST(MapCameraGeometry, NodePositionIsRoundedToWholeUnits) {
  struct Case {
    ViewPort v;
    double x, y;
  } cases[] = {
      {{811.4, 457.1, 0.7}, 0, 0},                // 568 - 567.98 + 0.5 floors to 0
      {{1000, 1000, 0.7}, -132, -380},            // 568 - 700, 320 - 700
      {{100.5, 10, 1}, 468, 310},                 // 467.5 + 0.5
      {{2048, 1024, 0.42}, std::floor(568 - 2048 * 0.42 + 0.5), std::floor(320 - 1024 * 0.42 + 0.5)},
  };
  for (const Case& c : cases) {
    const auto p = worldmap::NodePosition(kSpace, c.v);
    EXPECT_EQ(p.x, c.x) << c.v.x;
    EXPECT_EQ(p.y, c.y) << c.v.y;
  }
}

TEST(MapCameraGeometry, FixPosKeepsTheMapOverTheScreen) {
  struct Case {
    const char* what;
    CameraSpace space;
    ViewPort in;
    double nodeX, nodeY;  // where the map node sits once clamped
  } cases[] = {
      {"bottom-left corner", kSpace, {10, 10, 0.7}, 0, 0},
      {"top-right corner", kSpace, {4090, 2040, 0.7}, std::floor(1136 - 4096 * 0.7 + 0.5),
       std::floor(640 - 2048 * 0.7 + 0.5)},
      {"inside stays", kSpace, {2000, 1000, 0.7}, std::floor(568 - 1400 + 0.5), std::floor(320 - 700 + 0.5)},
      {"narrower than the screen: left edge on the screen's", {1136, 640, 1000, 2048}, {900, 1000, 0.7}, 0,
       std::floor(320 - 700 + 0.5)},
      {"lower than the screen: bottom edge on the screen's", {1136, 640, 4096, 500}, {2000, 480, 0.7},
       std::floor(568 - 1400 + 0.5), 0},
  };
  for (const Case& c : cases) {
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
    double cx, cy;  // correction of the centre, map pixels
  } cases[] = {
      {"inside", ANY, {2000, 1000, 0.7}, false, 0, 0},
      {"left: node at +100", ANY, {(568 - 100) / 0.7, 1000, 0.7}, true, 100 / 0.7, 0},
      {"left only when asked", RIGHT | TOP, {(568 - 100) / 0.7, 1000, 0.7}, false, 0, 0},
      {"bottom and right", ANY, {(568 + 2867.2 - 1136 + 50) / 0.7, (320 - 30) / 0.7, 0.7}, true, -50 / 0.7,
       30 / 0.7},
  };
  for (const Case& c : cases) {
    const auto r = worldmap::isOutOfBoundary(kSpace, c.mask, true, c.v);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_NEAR(r.correction.x, c.cx, 1.5) << c.what;
    EXPECT_NEAR(r.correction.y, c.cy, 1.5) << c.what;
  }
}

TEST(MapCameraAreas, RectangleWidensTheViewByHalfAnArea) {
  struct Case {
    ViewPort v;
    AreaRect r;
  } cases[] = {
      // x0 = 2000 - 568/0.7 - 256 = 932.57, y0 = 1500 - 320/0.7 - 256 = 786.86.
      {{2000, 1500, 0.7}, {1, 1, 6, 5}},
      // The bottom-left corner reaches below 0.
      {{811.43, 457.14, 0.7}, {-1, -1, 4, 3}},
      {{811.43, 457.14, 0.42}, {-2, -2, 5, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(worldmap::AreaRectOf(kSpace, c.v), c.r) << c.v.x << "," << c.v.y;
  const AreaRect r = worldmap::AreaRectOf(kSpace, {2000, 1500, 0.7});
  EXPECT_EQ((r.right - r.left + 1) * (r.top - r.bottom + 1), 30);
}

TEST(MapCameraAreas, ChangesCallLeavingAreasFirst) {
  std::vector<std::string> calls;
  auto record = [&](int x, int y, bool show) {
    calls.push_back(std::to_string(x) + "_" + std::to_string(y) + (show ? "+" : "-"));
  };
  worldmap::DiffAreas(AreaRect{1, 1, 6, 5}, AreaRect{1, 1, 6, 5}, record);
  EXPECT_TRUE(calls.empty()) << "same rectangle, no call";
  worldmap::DiffAreas(AreaRect{1, 1, 6, 5}, AreaRect{2, 1, 7, 5}, record);
  EXPECT_EQ(calls, (std::vector<std::string>{"1_1-", "1_2-", "1_3-", "1_4-", "1_5-", "7_1+", "7_2+", "7_3+", "7_4+",
                                              "7_5+"}));
  calls.clear();
  worldmap::DiffAreas(std::nullopt, AreaRect{-1, 0, 0, 1}, record);
  EXPECT_EQ(calls, (std::vector<std::string>{"-1_0+", "-1_1+", "0_0+", "0_1+"})) << "first update: every area";
}

class MapCameraMoves : public ::testing::Test {
 protected:
  MapCamera cam{kSpace, [this](const std::optional<ViewPort>&, ViewPort& v) { applied.push_back(v); }};
  std::vector<ViewPort> applied;
  void run(int frames, double dt = 1.0 / 30) {
    for (int i = 0; i < frames; ++i) cam.Update(dt);
  }
};

TEST_F(MapCameraMoves, AppliedCentreMatchesTheWholeUnitPosition) {
  cam.SetCameraViewPort({100.3, 10, 1}, false);
  EXPECT_EQ(cam.current()->x, 568 - std::floor(568 - 100.3 + 0.5));
  cam.SetCameraViewPort({10, 10, 0.7}, true);
  EXPECT_EQ(worldmap::NodePosition(kSpace, *cam.current()).x, 0) << "clamped";
}

TEST_F(MapCameraMoves, AutoMoveEndsWhenAStepIsUnderOneAndCallsBackOnce) {
  cam.SetCameraViewPort({1000, 1000, 0.7}, false);
  std::vector<bool> done;
  cam.MoveCameraViewPort({1500, 1000, 0.7}, [&](bool cancelled) { done.push_back(cancelled); }, true);
  int frames = 0;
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

TEST_F(MapCameraMoves, AReplacedAutoMoveTellsItsOwner) {
  cam.SetCameraViewPort({1000, 1000, 0.7}, false);
  std::vector<std::string> done;
  cam.MoveCameraViewPort({1500, 1000, 0.7}, [&](bool c) { done.push_back(c ? "first cancelled" : "first"); }, true);
  run(3);
  cam.MoveCameraViewPort({1200, 1000, 0.7}, [&](bool c) { done.push_back(c ? "second cancelled" : "second"); }, true);
  run(200);
  EXPECT_EQ(done, (std::vector<std::string>{"first cancelled", "second"}));
}

TEST_F(MapCameraMoves, AutoScaleEasesAndEndsOnceAlsoWhenCutShort) {
  cam.SetCameraViewPort({1000, 1000, 0.42}, false);
  int ends = 0;
  cam.onAutoScaleEnd = [&] { ++ends; };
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
  cam.MoveCameraViewPort({1200, 1000, cam.current()->scale}, {}, false);
  EXPECT_EQ(ends, 2) << "a move stops the zoom and its end still runs";
  EXPECT_FALSE(cam.autoScaling());
}

TEST_F(MapCameraMoves, AutoScrollEasesOutToItsEnd) {
  cam.SetCameraViewPort({1000, 1000, 1}, false);
  cam.startAutoScroll({100, -50}, 1.0);
  cam.Update(0.5);
  EXPECT_NEAR(cam.current()->x, 1000 + 100 * (1 + std::pow(-0.5, 5)), 1);
  cam.Update(0.5);
  EXPECT_DOUBLE_EQ(cam.current()->x, 1100);
  EXPECT_DOUBLE_EQ(cam.current()->y, 950);
}

}  // namespace
