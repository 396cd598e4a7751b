/*
 * Draws into a RenderTexture between begin and end, then reads the result from the texture itself
 * or from the screen after drawing it there as a sprite. World y runs up while readPixel counts
 * rows from the top, so the expected values depend on keeping the two apart. The fixture has
 * already begun and cleared a frame when a test body starts. Later tests cover automatic redraws,
 * stencil clipping, saving and the loss of the context.
 */
#include <gtest/gtest.h>

#include "engine/render/render_texture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::render {
namespace {

using testing::near;

class RenderTextureTest : public testing::RenderTest {};

TEST_F(RenderTextureTest, BadSizesAreClearErrors) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 16}, {16, -2}}) {
    auto made = RenderTexture::create(r(), w, h);
    EXPECT_EQ(made.texture, nullptr);
    // The size appears twice because the texture's own error is wrapped in the render texture's
    // prefix.
    EXPECT_EQ(made.error, "render texture " + std::to_string(w) + "x" + std::to_string(h) + ": texture of size " +
                              std::to_string(w) + "x" + std::to_string(h) + ": the size is not positive");
  }
}

TEST_F(RenderTextureTest, DrawnOnceItHoldsThePictureTopRowFirst) {
  auto made = RenderTexture::create(r(), 16, 8);
  ASSERT_TRUE(made.texture) << made.error;
  RenderTexture& rt = *made.texture;
  EXPECT_TRUE(rt.texture()->flipped());
  EXPECT_EQ(rt.readPixel(r(), 0, 0), (Rgba{0, 0, 0, 0})) << "starts transparent";

  ASSERT_EQ(rt.begin(r()), "");
  drawSprite(r(), sprite(solid({255, 0, 0, 255}), {0, 4, 16, 4}));  // the upper half
  rt.end(r());
  // World y 4..8 is the upper half of an 8-high target, so it fills rows 0 to 3: row 1 is red and
  // row 6 is still transparent.
  EXPECT_EQ(rt.readPixel(r(), 3, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(rt.readPixel(r(), 3, 6), (Rgba{0, 0, 0, 0}));
  // Column 16 is one past the last of 16, and row -1 is above the first: both give no value rather
  // than a colour.
  EXPECT_EQ(rt.readPixel(r(), 16, 0), std::nullopt);
  EXPECT_EQ(rt.readPixel(r(), 0, -1), std::nullopt);

  // Drawn as a sprite it shows the same way up.
  drawSprite(r(), sprite(rt.texture(), {0, 0, 16, 8}));
  r().endFrame();
  Image screen = r().readPixels();
  EXPECT_EQ(at(screen, 3, 6), (Rgba{255, 0, 0, 255}));
  // The lower half of the texture is transparent, so the black that SetUp cleared the screen to
  // shows through.
  EXPECT_EQ(at(screen, 3, 1), (Rgba{0, 0, 0, 255}));
}

// A discarded screen keeps its pixels and counts its draw calls as ever;
// render textures drawn meanwhile still hold their pictures.
TEST_F(RenderTextureTest, ADiscardedScreenIsNotDrawnButRenderTexturesAre) {
  auto made = RenderTexture::create(r(), 4, 4);
  ASSERT_TRUE(made.texture) << made.error;
  RenderTexture& rt = *made.texture;
  // One frame draws green into the render texture, then an 8x8 red square on the screen. The
  // probes at (2, 2) and (20, 20) therefore see the square and the clear colour.
  auto frame = [&](Rgba clear) {
    r().beginFrame();
    r().clear(clear);
    EXPECT_EQ(rt.begin(r()), "");
    drawSprite(r(), sprite(solid({0, 255, 0, 255}), {0, 0, 4, 4}));
    rt.end(r());
    drawSprite(r(), sprite(solid({255, 0, 0, 255}), {0, 0, 8, 8}));
    r().endFrame();
  };
  frame({0, 0, 255, 255});
  const int drawCalls = r().stats().drawCalls;
  EXPECT_EQ(at(r().readPixels(), 2, 2), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(r().readPixels(), 20, 20), (Rgba{0, 0, 255, 255}));

  // Wipes the green of the first frame, so that green found later can only come from the discarded
  // frame.
  rt.begin(r());
  r().clear({0, 0, 0, 0});
  rt.end(r());
  r().setScreenDiscarded(true);
  // White differs from the blue of the first frame, so a clear that slipped through would show at
  // (20, 20).
  frame({255, 255, 255, 255});
  EXPECT_EQ(r().stats().drawCalls, drawCalls);
  EXPECT_EQ(rt.readPixel(r(), 1, 1), (Rgba{0, 255, 0, 255})) << "the render texture was drawn";
  r().setScreenDiscarded(false);
  EXPECT_EQ(at(r().readPixels(), 2, 2), (Rgba{255, 0, 0, 255})) << "the screen kept the last drawn frame";
  EXPECT_EQ(at(r().readPixels(), 20, 20), (Rgba{0, 0, 255, 255})) << "not even cleared";
}

TEST_F(RenderTextureTest, ViewPicksTheWorldRectangleItShows) {
  auto made = RenderTexture::create(r(), 8, 8);
  ASSERT_TRUE(made.texture) << made.error;
  RenderTexture& rt = *made.texture;
  // World 100..116 squeezed onto 8 pixels: the sprite at 108..116 fills the right half.
  ASSERT_EQ(rt.begin(r(), {100, 100, 16, 16}), "");
  drawSprite(r(), sprite(solid({0, 0, 255, 255}), {108, 100, 8, 16}));
  rt.end(r());
  // World x 108 maps to (108 - 100) / 16 * 8 = pixel 4, so the sprite fills columns 4 to 7: column
  // 5 is blue and column 2 empty.
  EXPECT_EQ(rt.readPixel(r(), 5, 4), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(rt.readPixel(r(), 2, 4), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(rt.begin(r(), {0, 0, 0, 10}), "render texture: the view is empty");
}

TEST_F(RenderTextureTest, AutoRedrawDrawsAtEveryFrameStartUntilTurnedOff) {
  auto made = RenderTexture::create(r(), 4, 4);
  ASSERT_TRUE(made.texture) << made.error;
  RenderTexture& rt = *made.texture;
  int runs = 0;
  Rgba colour{255, 0, 0, 255};
  // Setting the callback does not run it: the count is still 1 after the next beginFrame. Both
  // runs and colour are captured by reference, so they must outlive the registration, and a later
  // change of colour shows in the next redraw.
  rt.setAutoRedraw(r(),
                   [&](Renderer& rr) {
                     ++runs;
                     drawSprite(rr, sprite(solid(colour), {0, 0, 2, 4}));
                   },
                   {0, 0, 255, 255});
  EXPECT_TRUE(rt.autoRedraw());
  r().beginFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(rt.readPixel(r(), 0, 0), (Rgba{255, 0, 0, 255}));
  // The sprite covers columns 0 and 1 only, so column 3 shows the clear colour passed as the last
  // argument.
  EXPECT_EQ(rt.readPixel(r(), 3, 0), (Rgba{0, 0, 255, 255})) << "cleared to the colour asked";
  r().endFrame();

  colour = {0, 255, 0, 255};
  r().beginFrame();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(rt.readPixel(r(), 0, 0), (Rgba{0, 255, 0, 255}));
  r().endFrame();

  // A null callback turns the redraw off; the next beginFrame leaves the count at 2.
  rt.setAutoRedraw(r(), nullptr);
  EXPECT_FALSE(rt.autoRedraw());
  r().beginFrame();
  EXPECT_EQ(runs, 2);
  r().endFrame();
}

TEST_F(RenderTextureTest, AutoRedrawEndsWithTheTexture) {
  int runs = 0;
  {
    auto made = RenderTexture::create(r(), 4, 4);
    ASSERT_TRUE(made.texture) << made.error;
    // The texture is destroyed at the end of this block while the renderer lives on. Its
    // registration has to go with it, or beginFrame would call into a dead object.
    made.texture->setAutoRedraw(r(), [&](Renderer&) { ++runs; });
  }
  r().beginFrame();
  EXPECT_EQ(runs, 0);
}

TEST_F(RenderTextureTest, StencilClipsInsideIt) {
  for (bool withStencil : {true, false}) {
    SCOPED_TRACE(withStencil);
    auto made = RenderTexture::create(r(), 8, 8, withStencil);
    ASSERT_TRUE(made.texture) << made.error;
    RenderTexture& rt = *made.texture;
    ASSERT_EQ(rt.begin(r()), "");
    // The mask covers the left 4 of 8 columns. With a stencil the white sprite stays inside it;
    // without one the push returns an error and the sprite fills the whole target, so column 6
    // tells the two apart.
    const std::string error = r().pushStencil(0, [&] { drawSprite(r(), sprite(solid({0, 0, 0, 255}), {0, 0, 4, 8})); });
    drawSprite(r(), sprite(solid({255, 255, 255, 255}), {0, 0, 8, 8}));
    // A refused push leaves nothing to pop, and an unmatched popStencil is itself reported as an
    // error.
    if (error.empty()) r().popStencil();
    rt.end(r());
    if (withStencil) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(rt.readPixel(r(), 6, 4), (Rgba{0, 0, 0, 0}));
    } else {
      EXPECT_EQ(error, "stencil clipping: the drawing target has no stencil buffer");
      EXPECT_EQ(rt.readPixel(r(), 6, 4), (Rgba{255, 255, 255, 255}));
    }
    EXPECT_EQ(rt.readPixel(r(), 1, 4), (Rgba{255, 255, 255, 255}));
  }
}

TEST_F(RenderTextureTest, SavesAPngThatLoadsBack) {
  auto made = RenderTexture::create(r(), 6, 4);
  ASSERT_TRUE(made.texture) << made.error;
  RenderTexture& rt = *made.texture;
  ASSERT_EQ(rt.begin(r()), "");
  r().clear({10, 20, 30, 255});
  drawSprite(r(), sprite(solid({200, 100, 0, 255}), {0, 2, 3, 2}));
  rt.end(r());
  const std::string path = testsupport::tempDir() + "rt.png";
  ASSERT_EQ(rt.savePng(r(), path), "");
  ImageRead read = loadPng(path);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.image.pixels, rt.read(r()).pixels);
  // The sprite sits at world y 2..4, the upper left of a 6x4 target, so the file's first pixel has
  // its colour and the last pixel the background's.
  EXPECT_EQ(read.image.at(0, 0), (Rgba{200, 100, 0, 255}));
  EXPECT_EQ(read.image.at(5, 3), (Rgba{10, 20, 30, 255}));
}

TEST(RenderTextureLoss, FlagAndCallbackOnceThenNoDrawing) {
  // A context of its own keeps the reported loss away from the one that other tests share.
  ContextOptions o;
  o.headless = true;
  o.width = o.height = 16;
  auto ctx = Context::create(o);
  if (!ctx.context) GTEST_SKIP() << ctx.error;
  auto renderer = Renderer::create(*ctx.context);
  ASSERT_TRUE(renderer.renderer) << renderer.error;
  Renderer& r = *renderer.renderer;
  auto made = RenderTexture::create(r, 4, 4);
  ASSERT_TRUE(made.texture) << made.error;
  RenderTexture& rt = *made.texture;
  int redraws = 0, calls = 0;
  rt.setAutoRedraw(r, [&](Renderer&) { ++redraws; });
  rt.setLostCallback([&] { ++calls; });
  EXPECT_FALSE(rt.lost());

  ctx.context->reportLost();
  // A repeated report must not reach the callback again, hence one call for two reports.
  ctx.context->reportLost();
  EXPECT_TRUE(rt.lost());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(rt.autoRedraw());
  EXPECT_FALSE(rt.texture()->valid());
  EXPECT_EQ(rt.begin(r), "render texture: the graphics context was lost");
  EXPECT_EQ(rt.readPixel(r, 0, 0), std::nullopt);
  EXPECT_EQ(rt.savePng(r, testsupport::tempDir() + "lost.png"),
            "render texture: nothing to save, the graphics context was lost");
  // The loss also ended the automatic redraw, so starting a frame no longer runs it.
  r.beginFrame();
  EXPECT_EQ(redraws, 0);
  // Its GL name may belong to something else now: the quad is dropped.
  Sprite s;
  s.texture = rt.texture();
  drawSprite(r, s);
  r.endFrame();
  // The sprite was handed over, yet no quad is counted, because its texture is no longer valid.
  EXPECT_EQ(r.stats().quads, 0);
}

TEST(RenderTextureLoss, OwnerMayReplaceTheTextureFromTheCallback) {
  ContextOptions o;
  o.headless = true;
  o.width = o.height = 16;
  auto ctx = Context::create(o);
  if (!ctx.context) GTEST_SKIP() << ctx.error;
  auto renderer = Renderer::create(*ctx.context);
  ASSERT_TRUE(renderer.renderer) << renderer.error;
  auto made = RenderTexture::create(*renderer.renderer, 4, 4);
  ASSERT_TRUE(made.texture) << made.error;
  std::unique_ptr<RenderTexture> holder = std::move(made.texture);
  bool replaced = false;
  // reset() destroys the render texture while its own loss notification is running, and replaced
  // is written after that. The callable must therefore stay alive without the texture that it was
  // registered on.
  holder->setLostCallback([&] {
    holder.reset();
    replaced = true;
  });
  ctx.context->reportLost();
  EXPECT_TRUE(replaced);
  EXPECT_EQ(holder, nullptr);
}

}  // namespace
}  // namespace engine::render
