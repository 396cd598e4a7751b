/*
 * Exercises Context::create through its two outcomes, a context or a null pointer with an error
 * text, and then the loss listeners of a context that was made. The tests fill a ContextOptions,
 * call create and check the result's properties or the wording of the error. A machine that cannot
 * supply what a test needs leads to a skip, so the failures that remain point at the engine.
 */
#include <gtest/gtest.h>

#include "engine/render/context.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace engine::render {
namespace {

TEST(Context, OffscreenKindsMakeAContextOfTheAskedSize) {
  for (Backend b : {Backend::SdlOffscreen, Backend::Egl}) {
    SCOPED_TRACE(backendName(b));
    ContextOptions o;
    o.width = 64;
    o.height = 32;
    o.backend = b;
    auto made = Context::create(o);
    if (!made.context) {
      // The shared context tells a machine without GL apart from a broken backend: if it exists, a
      // failing SdlOffscreen is a real failure.
      if (!testing::sharedContext().context) GTEST_SKIP() << "no GL context at all: " << made.error;
      // The fallback only has to work where the first choice does not.
      if (b == Backend::Egl) GTEST_SKIP() << made.error;
      FAIL() << made.error;
    }
    EXPECT_EQ(made.context->backend(), b);
    EXPECT_EQ(made.context->width(), 64);
    EXPECT_EQ(made.context->height(), 32);
    EXPECT_TRUE(made.context->hasStencil());
    EXPECT_NE(made.context->description().find("OpenGL ES"), std::string::npos) << made.context->description();
  }
}

TEST(Context, HeadlessAutoNeverOpensAWindow) {
  ContextOptions o;
  o.headless = true;
  o.width = 16;
  o.height = 16;
  auto made = Context::create(o);
  if (!made.context) GTEST_SKIP() << made.error;
  EXPECT_NE(made.context->backend(), Backend::Window);
}

TEST(Context, AWindowWithoutADisplayIsAClearError) {
  if (Context::displayAvailable()) GTEST_SKIP() << "a display is named; a window may open";
  ContextOptions o;
  o.backend = Backend::Window;
  auto made = Context::create(o);
  EXPECT_EQ(made.context, nullptr);
  // rfind with position 0 can match only at the start, so this is a "starts with" check.
  EXPECT_EQ(made.error.rfind("window: ", 0), 0u) << made.error;
}

TEST(Context, BadSizeIsAClearError) {
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 5}}) {
    ContextOptions o;
    o.width = w;
    o.height = h;
    o.headless = true;
    auto made = Context::create(o);
    EXPECT_EQ(made.context, nullptr);
    EXPECT_NE(made.error.find("is not positive"), std::string::npos) << made.error;
  }
}

TEST(Context, LostListenersHearTheLossAndMayLeaveWhileCalled) {
  ContextOptions o;
  o.headless = true;
  o.width = o.height = 8;
  auto made = Context::create(o);
  if (!made.context) GTEST_SKIP() << made.error;
  Context& ctx = *made.context;
  int first = 0, second = 0;
  int secondId = 0;
  // Captures secondId by reference because the id is assigned only after this registration. The
  // first report removes the second listener before its turn; the next one removes an id that is
  // already gone.
  ctx.addLostListener([&] {
    ++first;
    ctx.removeLostListener(secondId);
  });
  secondId = ctx.addLostListener([&] { ++second; });
  ctx.reportLost();
  ctx.reportLost();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace engine::render
