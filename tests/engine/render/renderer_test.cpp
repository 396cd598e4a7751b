/*
 * Checks the renderer by drawing small scenes on the shared context and reading pixels and
 * statistics back: how quads are batched, how world units map to pixels, how blend modes and looks
 * compute colours, and how scissors and stencil masks clip. The fixture makes one world unit one
 * pixel and has begun a frame before a test body runs, so some tests draw at once and others start
 * frames of their own. Probes take world coordinates through the fixture's at(), which turns y
 * over to match image rows. Scissors and masks form stacks, so pushes and pops must balance within
 * a frame.
 */
#include <gtest/gtest.h>

#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::render {
namespace {

using testing::near;

// These three add nothing to RenderTest; they only group the tests under different names.
class Batching : public testing::RenderTest {};
class Blending : public testing::RenderTest {};
class Clipping : public testing::RenderTest {};

TEST_F(Batching, OnlyConsecutiveQuadsOfOneStateShareADrawCall) {
  auto a = solid({255, 0, 0, 255});
  auto b = solid({0, 255, 0, 255});
  const Program& tex = r().program(programs::kTextured);
  const Program& grey = r().program(programs::kGrey);
  // Holds plain pointers: a and b above keep the textures alive, and the renderer supplies the
  // programs.
  struct Submit {
    const Texture* texture;
    const Program* program;
    BlendMode blend;
  };
  // The other submits differ from red in exactly one of texture, program and blend mode, so a
  // broken batch has a single cause.
  const Submit red{a.get(), &tex, BlendMode::Normal}, green{b.get(), &tex, BlendMode::Normal};
  const Submit redGrey{a.get(), &grey, BlendMode::Normal}, redAdd{a.get(), &tex, BlendMode::Additive};
  const Submit redPre{a.get(), &tex, BlendMode::Premultiplied};
  struct Case {
    const char* what;
    std::vector<Submit> submits;
    int drawCalls;
  };
  // Order is kept, not sorted: red, green, red, green needs 4 calls although it uses two textures,
  // and red, grey, grey, red makes 3 runs.
  const Case cases[] = {
      {"nothing", {}, 0},
      {"one state", {red, red, red, red}, 1},
      {"texture runs", {red, red, green, green}, 2},
      {"texture alternates", {red, green, red, green}, 4},
      {"program changes", {red, redGrey, redGrey, red}, 3},
      {"blend changes", {red, redAdd, redPre, red}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r().beginFrame();
    for (const Submit& s : c.submits)
      r().submit(rectQuad({0, 0, 8, 8}, {255, 255, 255, 255}), *s.texture, *s.program, s.blend);
    r().endFrame();
    // Read after endFrame, so the last open batch is counted too. The numbers cover one frame,
    // since the cases do not add up.
    EXPECT_EQ(r().stats().drawCalls, c.drawCalls);
    EXPECT_EQ(r().stats().quads, static_cast<int>(c.submits.size()));
  }
}

TEST_F(Batching, AFullScreenOfOnePixelQuadsLandsEveryQuad) {
  // More vertices than 16-bit indices reach: the batch must split right.
  const int w = context().width(), h = context().height();
  auto white = r().textures().white();
  const Program& tex = r().program(programs::kTextured);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // On the 128-pixel shared context x * 2 and y * 2 reach at most 254, so nothing wraps and
      // every pixel has its own colour. A quad that is lost or misplaced then shows as a wrong
      // pixel.
      const Rgba c{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), 77, 255};
      r().submit(rectQuad({float(x), float(y), 1, 1}, c), *white, tex, BlendMode::Normal);
    }
  r().endFrame();
  EXPECT_EQ(r().stats().quads, w * h);
  // 128 x 128 makes 16384 quads of one state, so a limit of 4 calls asks for at least 4096 quads
  // per call on average.
  EXPECT_LE(r().stats().drawCalls, 4);
  Image img = r().readPixels();
  // Counts mismatches instead of expecting pixel by pixel, which could print thousands of
  // failures.
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(img, x, y) != Rgba{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), 77, 255}) ++wrong;
  EXPECT_EQ(wrong, 0);
}

TEST(DesignView, HeightIsFixedAndWidthFollowsTheScreen) {
  struct Case {
    int w, h;
    float width;
  };
  // The width is 640 * w / h: 2272x1280 gives 640 * 2272 / 1280 = 1136, the same as 1136x640.
  for (const Case& c : {Case{1136, 640, 1136}, {2272, 1280, 1136}, {1280, 640, 1280}, {960, 640, 960}}) {
    Rect v = Renderer::designView(c.w, c.h, 640);
    EXPECT_FLOAT_EQ(v.width, c.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.height, 640);
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.y, 0);
  }
}

TEST(Projection, DesignUnitsMapOntoTheWholeFramebuffer) {
  RENDER_NEED_CONTEXT();
  auto made = Renderer::create(ctx);  // 640 units high on a 128-pixel square
  ASSERT_TRUE(made.renderer) << made.error;
  Renderer& r = *made.renderer;
  r.beginFrame();
  r.clear({0, 0, 0, 255});
  // The right-hand bottom quarter of the design area.
  r.submit(rectQuad({320, 0, 320, 320}, {255, 255, 255, 255}), *r.textures().white(), r.program(programs::kTextured),
           BlendMode::Normal);
  r.endFrame();
  Image img = r.readPixels();
  const int h = img.height;
  EXPECT_EQ(img.at(img.width - 1, h - 1), (Rgba{255, 255, 255, 255}));  // bottom right
  // World x 320 of 640 lands on pixel 64 of 128, so column 64 is the first white one and column 63
  // the last black one. Images count rows from the top, which puts the bottom quarter at the
  // highest rows.
  EXPECT_EQ(img.at(img.width / 2, h - 1), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(img.at(img.width / 2 - 1, h - 1), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(img.at(img.width - 1, h / 2 - 1), (Rgba{0, 0, 0, 255}));  // top half stays black
}

TEST_F(Blending, ModesComposeOverTheTarget) {
  struct Case {
    const char* what;
    BlendMode blend;
    Rgba texel;
    Rgba expected;
  };
  // Onto opaque (100, 100, 100); alpha 128 is 0.502.
  const Case cases[] = {
      {"normal", BlendMode::Normal, {200, 50, 0, 128}, {150, 75, 50, 255}},
      {"premultiplied", BlendMode::Premultiplied, {100, 25, 0, 128}, {150, 75, 50, 255}},
      {"additive", BlendMode::Additive, {200, 50, 0, 128}, {200, 125, 100, 255}},
  };
  // Normal red is 200 * 0.502 + 100 * 0.498 = 150. The premultiplied texel already holds 200 *
  // 0.502 = 100 and so arrives at the same result. Additive leaves the target at full strength:
  // 100 + 200 * 0.502 = 200.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r().beginFrame();
    r().clear({100, 100, 100, 255});
    Sprite s = sprite(solid(c.texel), {0, 0, 16, 16});
    s.blend = c.blend;
    drawSprite(r(), s);
    r().endFrame();
    EXPECT_TRUE(near(at(r().readPixels(), 8, 8), c.expected));
  }
}

TEST_F(Blending, LooksColourTheTextureAsTheirProgramsSay) {
  struct Case {
    const char* what;
    Look look;
    Rgba texel;
    Rgba tint;
    Rgba expected;
  };
  // Luma weighs red by about 0.2126 and green by 0.7152, giving 54 and 182. Overlay doubles the
  // product where the picture is below half, as in 2 * 64 * 128 / 255 = 64, and otherwise works
  // from the inverses: 255 - 2 * 127 * 204 / 255 = 52 for a tint of 51 on grey 128. Grey overlay
  // applies this to the luma: 2 * 54 * 255 / 255 = 108.
  const Case cases[] = {
      {"normal multiplies", Look::Normal, {200, 100, 50, 255}, {255, 128, 255, 255}, {200, 50, 50, 255}},
      {"grey of red is its luma", Look::Grey, {255, 0, 0, 255}, {255, 255, 255, 255}, {54, 54, 54, 255}},
      {"grey takes the tint first", Look::Grey, {255, 255, 255, 255}, {0, 255, 0, 255}, {182, 182, 182, 255}},
      {"overlay with mid grey keeps the picture",
       Look::Overlay,
       {64, 192, 0, 255},
       {128, 128, 128, 255},
       {64, 192, 0, 255}},
      {"overlay on mid grey shows the colour",
       Look::Overlay,
       {128, 128, 128, 255},
       {255, 0, 51, 255},
       {255, 1, 52, 255}},
      {"overlay keeps black black", Look::Overlay, {0, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}},
      {"overlay keeps white white", Look::Overlay, {255, 255, 255, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
      {"grey overlay works on the luma", Look::GreyOverlay, {255, 0, 0, 255}, {128, 128, 128, 255}, {54, 54, 54, 255}},
      {"grey overlay darkens with a dark tint",
       Look::GreyOverlay,
       {255, 0, 0, 255},
       {0, 255, 255, 255},
       {0, 108, 108, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r().beginFrame();
    // Cleared to transparent, so the expected alpha of 255 has to come from the sprite.
    r().clear({0, 0, 0, 0});
    Sprite s = sprite(solid(c.texel), {0, 0, 16, 16}, c.look);
    s.colour = c.tint;
    drawSprite(r(), s);
    r().endFrame();
    EXPECT_TRUE(near(at(r().readPixels(), 8, 8), c.expected));
  }
}

TEST_F(Blending, OpacityScalesTheTintAlpha) {
  r().clear({0, 0, 0, 255});
  Sprite s = sprite(solid({255, 255, 255, 255}), {0, 0, 16, 16});
  s.opacity = 0.5f;
  drawSprite(r(), s);
  s.transform = Affine::translation(32, 0);
  // Mid grey leaves white unchanged in an overlay, so only the opacity acts and both sprites
  // should give 128 over black. The second one, moved to x 32..48, checks that this look's program
  // honours opacity as well.
  s.look = Look::Overlay;
  s.colour = {128, 128, 128, 255};
  drawSprite(r(), s);
  r().endFrame();
  Image img = r().readPixels();
  EXPECT_TRUE(near(at(img, 8, 8), {128, 128, 128, 255}));
  EXPECT_TRUE(near(at(img, 40, 8), {128, 128, 128, 255}));
}

TEST(Sprite, QuadFollowsTransformRegionAndFlip) {
  RENDER_NEED_CONTEXT();
  auto t = Texture::fromImage(ctx, Image::filled(8, 4, {})).texture;
  ASSERT_TRUE(t);
  Sprite s;
  s.texture = t;
  s.region = {2, 1, 4, 2};
  // The right-hand factor applies first. No width or height is set, so the region's 4x2 is the
  // size: scaled to 8x6 and then moved, it spans (10, 20) to (18, 26).
  s.transform = Affine::translation(10, 20) * Affine::scale(2, 3);
  Quad q = spriteQuad(s);
  // Bottom-left and top-right corners.
  EXPECT_FLOAT_EQ(q.v[0].x, 10);
  EXPECT_FLOAT_EQ(q.v[0].y, 20);
  EXPECT_FLOAT_EQ(q.v[3].x, 18);
  EXPECT_FLOAT_EQ(q.v[3].y, 26);
  // The region covers texels 2..6 of 8 across and 1..3 of 4 down, hence 0.25 and 0.75 on both
  // axes. v is larger at the bottom corner because image rows run down.
  EXPECT_FLOAT_EQ(q.v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(q.v[0].v, 0.75f);  // the region's bottom row
  EXPECT_FLOAT_EQ(q.v[3].u, 0.75f);
  EXPECT_FLOAT_EQ(q.v[3].v, 0.25f);
  // Flipping swaps only the v coordinates; the corners keep their places.
  t->setFlipped(true);
  q = spriteQuad(s);
  EXPECT_FLOAT_EQ(q.v[0].v, 0.25f);
  EXPECT_FLOAT_EQ(q.v[3].v, 0.75f);

  s.transform = Affine::rotation(3.14159265f / 2);
  q = spriteQuad(s);
  EXPECT_NEAR(q.v[1].x, 0, 1e-5);  // (4, 0) turns to (0, 4)
  EXPECT_NEAR(q.v[1].y, 4, 1e-5);
}

TEST_F(Clipping, ScissorsIntersectAndPopBack) {
  auto white = solid({255, 255, 255, 255});
  auto red = solid({255, 0, 0, 255});
  const Rect all{0, 0, float(context().width()), float(context().height())};
  r().pushScissor({10, 10, 50, 50});  // 10..60
  r().pushScissor({40, 0, 60, 100});  // 40..100, so 40..60 by 10..60
  drawSprite(r(), sprite(white, all));
  r().popScissor();
  drawSprite(r(), sprite(red, {0, 0, 30, 128}));  // only 10..30 of it
  r().popScissor();
  r().endFrame();
  Image img = r().readPixels();
  struct Probe {
    int x, y;
    Rgba expected;
  };
  const Rgba black{0, 0, 0, 255}, w{255, 255, 255, 255}, rd{255, 0, 0, 255};
  // The edges are half open: 59 is inside a clip that ends at 60, and 60 is outside. Red at (20,
  // 30) shows that popping brought back the outer scissor, and black at (9, 30) and (20, 61) that
  // it still clips.
  for (const Probe& p : {Probe{45, 30, w},
                         {59, 59, w},
                         {60, 30, black},
                         {39, 30, black},
                         {45, 9, black},
                         {45, 60, black},
                         {20, 30, rd},
                         {9, 30, black},
                         {20, 61, black},
                         {31, 30, black}}) {
    EXPECT_EQ(at(img, p.x, p.y), p.expected) << p.x << "," << p.y;
  }
}

TEST_F(Clipping, StencilMasksKeepOnlyPixelsAtTheThresholdAndNest) {
  // Mask texture: left half faint (alpha 51), right half opaque.
  Image maskImg = Image::filled(8, 8, {255, 255, 255, 255});
  // Alpha 51 is 51 / 255 = 0.2, below the outer mask's threshold of 0.5 but enough for a threshold
  // of 0.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) maskImg.set(x, y, {255, 255, 255, 51});
  auto mask = Texture::fromImage(context(), maskImg).texture;
  // The 8-pixel mask is stretched to 64. Linear filtering would blend alpha between the halves and
  // shift the edge away from x = 32.
  mask->setLinearFilter(false);
  auto white = solid({255, 255, 255, 255});
  auto green = solid({0, 255, 0, 255});
  const Rect all{0, 0, float(context().width()), float(context().height())};

  // Outer mask covers 0..64 wide, its opaque half is 32..64.
  ASSERT_EQ(r().pushStencil(0.5f, [&] { drawSprite(r(), sprite(mask, {0, 0, 64, 64})); }), "");
  // Inner mask with threshold 0 keeps its whole quad: 48..80 by 16..48.
  ASSERT_EQ(r().pushStencil(0.0f, [&] { drawSprite(r(), sprite(mask, {48, 16, 32, 32})); }), "");
  // Both masks hold here, so white reaches only their overlap, 48..64 by 16..48.
  drawSprite(r(), sprite(white, all));
  r().popStencil();
  drawSprite(r(), sprite(green, {0, 48, 128, 16}));  // the outer clip again: 32..64 by 48..64
  r().popStencil();
  r().endFrame();
  Image img = r().readPixels();
  struct Probe {
    int x, y;
    Rgba expected;
  };
  const Rgba black{0, 0, 0, 255}, w{255, 255, 255, 255}, g{0, 255, 0, 255};
  // (47, 20) fails the inner mask alone, (64, 20) the outer alone, and (20, 20) lies in the outer
  // mask's faint half. The green probes repeat the edges at 32 and 64 after the inner pop.
  for (const Probe& p : {Probe{50, 20, w},
                         {63, 40, w},
                         {47, 20, black},
                         {64, 20, black},
                         {70, 20, black},
                         {50, 10, black},
                         {20, 20, black},
                         {40, 56, g},
                         {31, 56, black},
                         {64, 56, black},
                         {100, 56, black}}) {
    EXPECT_EQ(at(img, p.x, p.y), p.expected) << p.x << "," << p.y;
  }

  // After the last pop nothing clips.
  r().beginFrame();
  drawSprite(r(), sprite(white, all));
  r().endFrame();
  EXPECT_EQ(at(r().readPixels(), 100, 100), w);
}

// The calls that fill pixels (clears and draws), counted on their way to
// the driver while it lives.
class PixelCalls {
 public:
  // Swaps two entries of the context's live function table for counting wrappers. The wrappers
  // capture nothing, so the counters and the saved table are static. Only one instance may live at
  // a time: a second would save the wrappers as the real functions, and they would then call
  // themselves without end.
  explicit PixelCalls(Context& c) : gl_(c.owner().state()->gl) {
    // The copy must come before the entries are replaced, since the wrappers forward through it.
    real = gl_;
    clears = draws = 0;
    gl_.Clear = [](GLbitfield mask) {
      ++clears;
      real.Clear(mask);
    };
    gl_.DrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
      ++draws;
      real.DrawElements(mode, count, type, indices);
    };
  }
  // The context is shared by the whole program, so the driver's own functions must be put back.
  // The context has to outlive this object.
  ~PixelCalls() {
    gl_.Clear = real.Clear;
    gl_.DrawElements = real.DrawElements;
  }
  PixelCalls(const PixelCalls&) = delete;
  PixelCalls& operator=(const PixelCalls&) = delete;
  static inline int clears = 0, draws = 0;

 private:
  static inline Gl real;
  Gl& gl_;
};

// A discarded screen counts its masks' draws as ever but clears and marks
// nothing; the next drawn frame clips as if none had come between.
TEST_F(Clipping, ADiscardedScreensMasksReachNoPixelsAndTheNextFrameClipsAsEver) {
  auto white = solid({255, 255, 255, 255});
  auto red = solid({255, 0, 0, 255});
  const Rect all{0, 0, float(context().width()), float(context().height())};
  PixelCalls calls(context());
  // The left half masked; the mask's quad, the fill and the pop's quad.
  auto frame = [&](const std::shared_ptr<Texture>& fill) {
    r().beginFrame();
    r().clear({0, 0, 0, 255});
    // A failed ASSERT returns from this lambda only, not from the test around it.
    ASSERT_EQ(r().pushStencil(0, [&] { drawSprite(r(), sprite(white, {0, 0, 64, 128})); }), "");
    drawSprite(r(), sprite(fill, all));
    r().popStencil();
    r().endFrame();
  };
  struct Case {
    bool discarded;
    const std::shared_ptr<Texture>* fill;
    int clears, draws;  // the colour's and the first mask's clears
    Rgba left;          // the right half stays black
  };
  const Rgba black{0, 0, 0, 255}, w{255, 255, 255, 255}, rd{255, 0, 0, 255};
  // The discarded frame leaves the white one on screen.
  for (const Case& c : {Case{false, &white, 2, 3, w}, Case{true, &red, 0, 0, w}, Case{false, &red, 2, 3, rd}}) {
    // The counters are static and run on between frames, so they start from zero for each case.
    calls.clears = calls.draws = 0;
    r().setScreenDiscarded(c.discarded);
    frame(*c.fill);
    // Switched off before reading back, so the probes see what the screen really holds. After the
    // discarded red frame that is still white.
    r().setScreenDiscarded(false);
    EXPECT_EQ(calls.clears, c.clears) << "discarded " << c.discarded;
    EXPECT_EQ(calls.draws, c.draws) << "discarded " << c.discarded;
    // The statistics report 3 even when the driver saw no draw, so they cannot show by themselves
    // that a frame was discarded.
    EXPECT_EQ(r().stats().drawCalls, 3) << "discarded " << c.discarded;
    const Image img = r().readPixels();
    EXPECT_EQ(at(img, 20, 60), c.left) << "discarded " << c.discarded;
    EXPECT_EQ(at(img, 100, 60), black) << "discarded " << c.discarded;
  }
}

TEST_F(Clipping, UnbalancedPopsAndLeftoversAreReported) {
  r().popScissor();
  r().popStencil();
  r().popTarget();
  // Popping an empty stack logs an error and carries on. Taking the errors also empties the log,
  // since the check further down expects a single entry.
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"renderer: popScissor without a pushed scissor",
                                                                 "renderer: popStencil without a pushed mask",
                                                                 "renderer: popTarget without a pushed target"}));
  r().pushScissor({0, 0, 10, 10});
  // This mask draws nothing, so it would hide everything if it stayed in force. That, and the
  // 10x10 scissor, make the pixel at (100, 100) a test that endFrame dropped both.
  ASSERT_EQ(r().pushStencil(0, [] {}), "");
  r().endFrame();
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"renderer: a frame ended with 1 scissors and 1 stencil masks still pushed"});
  // The next frame draws unclipped.
  r().beginFrame();
  drawSprite(r(), sprite(solid({255, 255, 255, 255}), {0, 0, 128, 128}));
  r().endFrame();
  EXPECT_EQ(at(r().readPixels(), 100, 100), (Rgba{255, 255, 255, 255}));
}

TEST_F(Clipping, AMaskCannotPushAnotherMask) {
  std::string inner;
  // The inner push is refused but the outer one still succeeds, so exactly one pop is due.
  ASSERT_EQ(r().pushStencil(0, [&] { inner = r().pushStencil(0, [] {}); }), "");
  EXPECT_EQ(inner, "stencil clipping: a mask cannot push another mask");
  r().popStencil();
  r().endFrame();
}

}  // namespace
}  // namespace engine::render
