/*
 * Checks the city camera's arithmetic with plain numbers, so no scene has to be built. A point and
 * a zoom give the root position that centres the point, and a root and a zoom in turn give the
 * places of the surface and cloud layers. The remaining checks pin the zoom limits, the glide time
 * and the tolerance within which a glide counts as arrived.
 */
#include "app/views/city/citycamera.hpp"

#include <gtest/gtest.h>

namespace {

namespace camera = city::camera;

const engine::Size kScreen{1136, 640};

TEST(CityCamera, TargetCentresThePointUnlessAnEdgeStopsIt) {
  struct Case {
    const char* what;
    engine::Vec2 point;
    float zoom;
    // The expected root is the screen centre less point times zoom, then held at the background's
    // edges. For {10, 10} at 0.7 the plain result is 568 - 7 = 561, which would bare the left
    // edge, so x becomes 0.
    engine::Vec2 root;
  } cases[] = {
      {"inside: the point at the centre", {1170, 967}, 0.7f, {568 - 1170 * 0.7f, 320 - 967 * 0.7f}},
      {"bottom-left corner: the root stays at the origin", {10, 10}, 0.7f, {0, 0}},
      {"top-right corner: the far edges meet the screen's",
       {3680, 2690},
       0.7f,
       {1136 - 3690 * 0.7f, 640 - 2694 * 0.7f}},
      {"left edge only", {100, 1300}, 1.0f, {0, 320 - 1300}},
  };
  for (const Case& c : cases) {
    const engine::Vec2 t = camera::Target(c.point, c.zoom, kScreen);
    EXPECT_NEAR(t.x, c.root.x, 0.01) << c.what;
    EXPECT_NEAR(t.y, c.root.y, 0.01) << c.what;
  }
}

TEST(CityCamera, ZoomsAndTimes) {
  // The larger ratio decides: 1136 / 3690 is 0.3079, while 640 / 2694 is only 0.2376 and would
  // leave the sides uncovered.
  EXPECT_NEAR(camera::MinZoom(kScreen), 0.3079f, 0.0001f) << "the background just covers a 1136 x 640 screen";
  struct Zoom {
    float now, focus;
  } zooms[] = {{0.3f, 0.7f}, {0.65f, 0.7f}, {0.66f, 0.66f}, {0.69f, 0.69f}, {0.9f, 0.9f}};
  for (const Zoom& z : zooms) EXPECT_FLOAT_EQ(camera::FocusZoom(z.now), z.focus) << "from " << z.now;
  EXPECT_FLOAT_EQ(camera::GlideSeconds({0, 0}, {-1200, 0}), 1.0f);
  EXPECT_FLOAT_EQ(camera::GlideSeconds({10, 10}, {10, 10}), 0.0f) << "a zoom-only glide completes at once";
  // Being 0.005 off in position and 0.00005 off in zoom still counts as arrived; 0.02 or 0.0002
  // does not.
  EXPECT_TRUE(camera::AtTarget({100.005f, 50}, 0.70005f, {100, 50}, 0.7f));
  EXPECT_FALSE(camera::AtTarget({100.02f, 50}, 0.7f, {100, 50}, 0.7f));
  EXPECT_FALSE(camera::AtTarget({100, 50}, 0.7002f, {100, 50}, 0.7f));
  EXPECT_NEAR(camera::OverlayScale(0.7f), 1.0799f, 0.0001f);
}

TEST(CityCamera, TheSurfaceFollowsTheGroundAndTheCloudsSlideFurther) {
  struct Case {
    const char* what;
    engine::Vec2 root;
    float zoom;
    engine::Vec2 surface, cloud;
  } cases[] = {
      {"root at the origin: both on the background's centre", {0, 0}, 1, {1845, 1347}, {1845, 1347}},
      {"dragged left and down at half zoom", {-1000, -500}, 0.5f, {-77.5f, 173.5f}, {-247.879f, 57.073f}},
      {"top-right corner at 0.7",
       {1136 - 3690 * 0.7f, 640 - 2694 * 0.7f},
       0.7f,
       {-155.5f, -302.9f},
       {-402.039f, -592.990f}},
      {"the entry camera", {-251, -356.9f}, 0.7f, {1040.5f, 586}, {997.735f, 502.894f}},
  };
  for (const Case& c : cases) {
    // The surface is the background's centre times zoom plus root: 1845 * 0.5 - 1000 = -77.5. The
    // clouds move on by a further share of the root, about 0.170 of x: -77.5 - 170.4 = -247.9.
    const engine::Vec2 s = camera::SurfacePosition(c.root, c.zoom);
    const engine::Vec2 k = camera::CloudPosition(c.root, c.zoom);
    EXPECT_NEAR(s.x, c.surface.x, 0.01) << c.what;
    EXPECT_NEAR(s.y, c.surface.y, 0.01) << c.what;
    EXPECT_NEAR(k.x, c.cloud.x, 0.01) << c.what;
    EXPECT_NEAR(k.y, c.cloud.y, 0.01) << c.what;
  }
}

}  // namespace
