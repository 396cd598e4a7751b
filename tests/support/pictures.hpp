#pragma once
// Picture tests' frames: saved, kept for a look, and read back.
//
//   auto made = engine::render::testing::makePictureScreen();
//   if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
//   ...
//   const engine::render::Image shot = testsupport::shootPicture(made, "herolist.png");
//   EXPECT_TRUE(testsupport::drawnOver(shot, *panel));
//
// Every frame is saved under the test's own temporary folder (a failed save
// fails the test); with GAME_KEEP_PICTURES naming a folder it is kept there
// too, under its own name, and the path printed. Pixels are read in world
// units (y up) over a picture of any size, so a half-size picture screen
// reads the same boxes as the design screen. Header-only: tests/support
// itself links only core.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/director.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/render/image.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"

namespace testsupport {

// The colour picture screens are cleared to before each frame.
inline constexpr engine::render::Rgba kPictureClear{0, 0, 0, 255};

// The folder that keeps pictures for a look, or null.
inline const char* pictureKeepFolder() { return std::getenv("GAME_KEEP_PICTURES"); }

// What the renderer holds now, saved as name (and kept); gives the picture.
inline engine::render::Image keepPicture(engine::render::Renderer& renderer, const std::string& name) {
  engine::render::Image shot = engine::render::screenshot(renderer);
  EXPECT_EQ(engine::render::savePng((std::filesystem::path(tempDir()) / name).string(), shot), "") << name;
  if (const char* folder = pictureKeepFolder()) {
    std::filesystem::create_directories(folder);
    const std::string kept = (std::filesystem::path(folder) / name).string();
    EXPECT_EQ(engine::render::savePng(kept, shot), "") << kept;
    std::printf("picture: %s\n", kept.c_str());
  }
  return shot;
}

// The running scene drawn over the clear colour, saved as name (and kept).
inline engine::render::Image shootPicture(engine::render::testing::PictureScreen& made, const std::string& name,
                                          engine::render::Rgba clear = kPictureClear) {
  made.scenes->renderFrame(clear);
  return keepPicture(*made.renderer, name);
}

// The picture's pixel at a world point.
inline engine::render::Rgba pictureAt(const engine::render::Image& shot, float x, float y) {
  const engine::Size seen = engine::Director::instance().getVisibleSize();
  const float sx = static_cast<float>(shot.width) / seen.width;
  const float sy = static_cast<float>(shot.height) / seen.height;
  return shot.at(static_cast<int>(x * sx), shot.height - 1 - static_cast<int>(y * sy));
}

inline bool nearColour(engine::render::Rgba p, engine::render::Rgba c, int tolerance) {
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  return d(p.r, c.r) <= tolerance && d(p.g, c.g) <= tolerance && d(p.b, c.b) <= tolerance;
}

// How many picture pixels inside a world box are near the colour (or, with
// near false, far from it). One sample a picture pixel; the part of the box
// off the screen is left out.
inline int pixelsIn(const engine::render::Image& shot, const engine::Rect& box, engine::render::Rgba colour,
                    bool near = true, int tolerance = 40) {
  const engine::Size seen = engine::Director::instance().getVisibleSize();
  const float stepX = seen.width / static_cast<float>(shot.width);
  const float stepY = seen.height / static_cast<float>(shot.height);
  const float top = std::min(box.maxY(), seen.height), right = std::min(box.maxX(), seen.width);
  int n = 0;
  for (float y = std::max(box.minY(), 0.0f) + stepY / 2; y < top; y += stepY)
    for (float x = std::max(box.minX(), 0.0f) + stepX / 2; x < right; x += stepX)
      n += nearColour(pictureAt(shot, x, y), colour, tolerance) == near;
  return n;
}

// At least `share` of the box's pixels on the screen are not the clear
// colour: something was drawn there.
inline ::testing::AssertionResult drawnOver(const engine::render::Image& shot, const engine::Rect& box,
                                            double share = 0.2, engine::render::Rgba clear = kPictureClear) {
  const int drawn = pixelsIn(shot, box, clear, false, 8);
  const int all = drawn + pixelsIn(shot, box, clear, true, 8);
  if (all > 0 && drawn >= share * all) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << drawn << " of " << all << " pixels of " << boxText(box)
                                       << " differ from the clear colour";
}
// The same over what the node draws: its visible descendants' boxes.
inline ::testing::AssertionResult drawnOver(const engine::render::Image& shot, const engine::Node& node,
                                            double share = 0.2, engine::render::Rgba clear = kPictureClear) {
  return drawnOver(shot, node.getCascadeBoundingBox(), share, clear);
}

}  // namespace testsupport
