#pragma once
// One off-screen context for the whole test program: tests that need GL skip
// only when no context can be made at all.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/render/context.hpp"

namespace engine::render::testing {

struct SharedContext {
  std::unique_ptr<Context> context;
  std::string error;
};

inline SharedContext& sharedContext() {
  static SharedContext shared = [] {
    ContextOptions o;
    o.headless = true;
    o.width = 128;
    o.height = 128;
    auto made = Context::create(o);
    keepGlDriversLoaded();
    return SharedContext{std::move(made.context), made.error};
  }();
  return shared;
}

// Before any test makes and drops a context of its own.
inline const bool kSharedContextFirst = (sharedContext(), true);

}  // namespace engine::render::testing

// Gives the shared context as `ctx`, or skips the test.
#define RENDER_NEED_CONTEXT()                                               \
  auto& shared_ = ::engine::render::testing::sharedContext();               \
  if (!shared_.context) GTEST_SKIP() << "no GL context: " << shared_.error; \
  ::engine::render::Context& ctx = *shared_.context;                        \
  ctx.makeCurrent()

#include <cstdlib>

#include "engine/director.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine::render::testing {

// A renderer whose world units are the shared context's pixels.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& shared = sharedContext();
    if (!shared.context) GTEST_SKIP() << "no GL context: " << shared.error;
    ctx_ = shared.context.get();
    ctx_->makeCurrent();
    RendererOptions o;
    o.designHeight = static_cast<float>(ctx_->height());
    auto made = Renderer::create(*ctx_, o);
    ASSERT_TRUE(made.renderer) << made.error;
    renderer_ = std::move(made.renderer);
    renderer_->beginFrame();
    renderer_->clear({0, 0, 0, 255});
  }

  Renderer& r() { return *renderer_; }
  Context& context() { return *ctx_; }

  std::shared_ptr<Texture> solid(Rgba colour, int w = 4, int h = 4) {
    Image img = Image::filled(w, h, colour);
    auto made = Texture::fromImage(*ctx_, img);
    EXPECT_TRUE(made.texture) << made.error;
    return made.texture;
  }

  Sprite sprite(std::shared_ptr<Texture> t, Rect at, Look look = Look::Normal) {
    Sprite s;
    s.texture = std::move(t);
    s.width = at.width;
    s.height = at.height;
    s.transform = Affine::translation(at.x, at.y);
    s.look = look;
    return s;
  }

  // The pixel at world (x, y) of the picture, world y running up.
  static Rgba at(const Image& img, int x, int y) { return img.at(x, img.height - 1 - y); }

  Context* ctx_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

inline ::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 2) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance &&
      d(got.a, want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
                                       << int(got.a) << "), want (" << int(want.r) << ", " << int(want.g) << ", "
                                       << int(want.b) << ", " << int(want.a) << ")";
}

// A screen of its own for picture tests of whole views: half the design
// size by default (large enough for text strokes; the design size where
// small texts are looked at), the director's frame size set to it, with a
// renderer and a scene renderer. No context: `context` is null and `error`
// says why.
struct PictureScreen {
  std::unique_ptr<Context> context;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<SceneRenderer> scenes;
  std::string error;
};

inline PictureScreen makePictureScreen(int width = 568, int height = 320) {
  (void)sharedContext();
  PictureScreen s;
  ContextOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  auto own = Context::create(o);
  if (!own.context) {
    s.error = own.error;
    return s;
  }
  s.context = std::move(own.context);
  s.context->makeCurrent();
  ::engine::Director::instance().setFrameSize(
      {static_cast<float>(s.context->width()), static_cast<float>(s.context->height())});
  auto made = Renderer::create(*s.context, {});
  if (!made.renderer) {
    s.context.reset();
    s.error = made.error;
    return s;
  }
  s.renderer = std::move(made.renderer);
  s.scenes = std::make_unique<SceneRenderer>(*s.renderer);
  return s;
}

}  // namespace engine::render::testing
