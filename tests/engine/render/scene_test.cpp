/*
 * Draws sprites straight through the renderer, without nodes, and checks the resulting pixels, a
 * PNG round trip and which surface a screenshot reads. The render texture is filled between its
 * own begin and end before the screen frame starts, and is then drawn as an ordinary sprite.
 * Expected colours allow a small tolerance after blending but are exact for plain clears and for
 * the saved file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_texture.hpp"
#include "engine/render/screenshot.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::render {
namespace {

using testing::near;

class Scene : public testing::RenderTest {};

// A disc of opaque white on transparent, for the stencil mask.
Image disc(int size) {
  // Outside pixels keep the white colour and lose only alpha, which is what the stencil threshold
  // tests.
  Image img = Image::filled(size, size, {255, 255, 255, 0});
  const float c = (size - 1) / 2.0f, radius = size / 2.0f - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (std::hypot(x - c, y - c) <= radius) img.set(x, y, {255, 255, 255, 255});
  return img;
}

TEST_F(Scene, HeadlessFrameHasTheExpectedPixelsAndSavesAsPng) {
  const Rgba background{0, 0, 64, 255};
  auto red = solid({255, 0, 0, 255});
  auto green = solid({0, 255, 0, 255});
  auto yellow = solid({255, 255, 0, 255});
  auto mask = Texture::fromImage(context(), disc(32)).texture;
  ASSERT_TRUE(mask);

  auto made = RenderTexture::create(r(), 32, 32);
  ASSERT_TRUE(made.texture) << made.error;
  RenderTexture& rt = *made.texture;
  ASSERT_EQ(rt.begin(r()), "");
  // White stays visible in the left half. Drawn at x 88, the texture changes to magenta at 104,
  // between the probes at 92 and 116.
  r().clear({255, 255, 255, 255});
  drawSprite(r(), sprite(solid({255, 0, 255, 255}), {16, 0, 16, 32}));  // right half magenta
  rt.end(r());

  r().beginFrame();
  r().clear(background);
  drawSprite(r(), sprite(red, {8, 8, 32, 32}));
  Sprite faint = sprite(green, {48, 8, 32, 32});
  faint.opacity = 0.5f;
  drawSprite(r(), faint);
  // The callback draws the mask, and only pixels whose alpha passes 0.5 let later sprites through.
  ASSERT_EQ(r().pushStencil(0.5f, [&] { drawSprite(r(), sprite(mask, {8, 48, 32, 32})); }), "");
  drawSprite(r(), sprite(yellow, {8, 48, 32, 32}));
  // Has to come before the next sprites, which lie outside the disc and would otherwise be clipped
  // away.
  r().popStencil();
  drawSprite(r(), sprite(red, {48, 48, 32, 32}, Look::Grey));
  drawSprite(r(), sprite(rt.texture(), {88, 48, 32, 32}));
  r().endFrame();

  Image shot = screenshot(r());
  ASSERT_EQ(shot.width, context().width());
  ASSERT_EQ(shot.height, context().height());
  struct Probe {
    const char* what;
    int x, y;
    Rgba expected;
  };
  // The red sprite covers 8 up to but not including 40, so 39 is still red and 41 is background.
  // Green at half opacity gives about 128, with half of the background's blue 64 left. The masked
  // corners are pixels (1, 1) and (30, 30) of the mask, about 20.5 from its centre against a
  // radius of 15.
  const Probe probes[] = {
      {"background", 100, 100, background},
      {"red sprite", 24, 24, {255, 0, 0, 255}},
      {"red sprite's edge", 39, 39, {255, 0, 0, 255}},
      {"beside the red sprite", 41, 24, background},
      {"half-opaque green over the background", 64, 24, {0, 128, 32, 255}},
      {"masked sprite inside the disc", 24, 64, {255, 255, 0, 255}},
      {"masked sprite's corner, outside the disc", 9, 49, background},
      {"masked sprite's other corner", 38, 78, background},
      {"grey sprite", 64, 64, {54, 54, 54, 255}},
      {"render texture's left half", 92, 64, {255, 255, 255, 255}},
      {"render texture's right half", 116, 64, {255, 0, 255, 255}},
  };
  for (const Probe& p : probes) EXPECT_TRUE(near(at(shot, p.x, p.y), p.expected)) << p.what;

  const std::string path = testsupport::tempDir() + "scene.png";
  ASSERT_EQ(saveScreenshot(r(), path), "");
  ImageRead read = loadPng(path);
  ASSERT_EQ(read.error, "");
  // PNG is lossless, so the whole buffer has to match exactly.
  EXPECT_EQ(read.image.pixels, shot.pixels);
}

TEST_F(Scene, ScreenshotReadsTheScreenEvenWhileARenderTextureIsBound) {
  auto made = RenderTexture::create(r(), 4, 4);
  ASSERT_TRUE(made.texture) << made.error;
  r().clear({1, 2, 3, 255});
  ASSERT_EQ(made.texture->begin(r()), "");
  r().clear({200, 0, 0, 255});
  // Taken between begin and end, while the texture is bound. Reading the bound target would give
  // 200, 0, 0 instead of the screen's 1, 2, 3.
  Image shot = screenshot(r());
  made.texture->end(r());
  ASSERT_EQ(shot.width, context().width());
  EXPECT_EQ(shot.at(0, 0), (Rgba{1, 2, 3, 255}));
  // Confirms that the second clear went to the texture, without which the check on the screen
  // would prove little.
  EXPECT_EQ(made.texture->readPixel(r(), 0, 0), (Rgba{200, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::render
