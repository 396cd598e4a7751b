/*
 * Feeds a StatsDisplay frames of chosen length and work, then checks the rate it works out, the
 * text it shows and where that text lands on the screen. The first two tests need no GL, since
 * frameDone is handed the work counts and the seconds. The last one draws the display's node over
 * an empty scene and reads the pixels back.
 */
#include "engine/text/stats_display.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace {

using engine::text::StatsDisplay;

TEST(StatsDisplay, FrameRateIsTakenOverHalfSecondWindows) {
  // Thirty frames of 1/60 s or five of 0.1 s just fill a window; the single 2 s frame overfills it
  // and gives 1 / 2 = 0.5.
  const struct {
    const char* label;
    double frameSeconds;
    int frames;
    double fps;  // after those frames
  } cases[] = {
      {"60 a second", 1.0 / 60, 30, 60},
      {"10 a second", 0.1, 5, 10},
      {"before the first window is full, the rate so far", 0.1, 4, 10},
      {"one long frame", 2.0, 1, 0.5},
      {"frames of no time count but take none", 0.0, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    StatsDisplay display;
    for (int i = 0; i < c.frames; ++i) display.frameDone({3, 7}, c.frameSeconds);
    EXPECT_NEAR(display.framesPerSecond(), c.fps, 1e-6);
  }
}

TEST(StatsDisplay, TheTextNamesTheRateAndTheLastFramesWork) {
  StatsDisplay display;
  EXPECT_EQ(display.text(), "FPS 0.0\ndraw calls 0\nquads 0");
  for (int i = 0; i < 30; ++i) display.frameDone({2, 5}, 1.0 / 60);
  // The counts are the last frame's alone, so the thirty frames of {2, 5} leave no trace in the
  // text.
  display.frameDone({6, 22}, 1.0 / 60);
  EXPECT_EQ(display.text(), "FPS 60.0\ndraw calls 6\nquads 22");
}

TEST(StatsDisplay, DrawsInTheLowerLeftCornerOverTheScene) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto& director = engine::Director::instance();
  director.reset();
  director.setFrameSize({static_cast<float>(made.context->width()), static_cast<float>(made.context->height())});
  director.runWithScene(engine::Node::create());
  StatsDisplay display;
  display.frameDone({1, 1}, 1.0 / 60);

  const auto without = made.scenes->renderFrame({0, 0, 0, 255});
  // The node is passed beside the scene, not added to it, so the extra quads can only be the
  // display's.
  const auto with = made.scenes->renderFrame({0, 0, 0, 255}, &display.node());
  EXPECT_GT(with.quads, without.quads);
  const engine::render::Image shot = engine::render::screenshot(*made.renderer);
  // Bright strokes in the lower left quarter, nothing in the upper right.
  auto brightIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto c = shot.at(x, shot.height - 1 - y);  // y up, as the scene's
        if (c.r > 150 && c.g > 150 && c.b > 150) ++n;
      }
    return n;
  };
  EXPECT_GT(brightIn(0, 0, shot.width / 4, shot.height / 4), 0);
  EXPECT_EQ(brightIn(shot.width / 2, shot.height / 2, shot.width, shot.height), 0);
  director.reset();
}

}  // namespace
