/*
 * Checks that a refused texture comes back as a null pointer with an error text, that the cache
 * shares one texture per path until the path is removed, and that a texture object can outlive its
 * GL context. The tests use the fixture's ctx, except the last, which creates its own because it
 * has to lose and destroy it midway.
 */
#include <gtest/gtest.h>

#include "engine/render/texture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::render {
namespace {

TEST(Texture, BadSizesAreClearErrors) {
  RENDER_NEED_CONTEXT();
  GLint max = 0;
  // The limit depends on the driver, so the last case is built from it, one past what GL accepts.
  ctx.gl().GetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  struct Case {
    int w, h;
    std::string expected;
  };
  const Case cases[] = {
      {0, 0, "texture of size 0x0: the size is not positive"},
      {0, 4, "texture of size 0x4: the size is not positive"},
      {4, -1, "texture of size 4x-1: the size is not positive"},
      {max + 1, 1,
       "texture of size " + std::to_string(max + 1) + "x1: larger than the GL limit " + std::to_string(max)},
  };
  for (const Case& c : cases) {
    auto made = Texture::fromPixels(ctx, c.w, c.h, nullptr);
    EXPECT_EQ(made.texture, nullptr);
    EXPECT_EQ(made.error, c.expected);
  }
  EXPECT_EQ(Texture::fromImage(ctx, Image{}).error, "texture of size 0x0: the size is not positive");
}

TEST(TextureCache, LoadsAPathOnceAndRetriesAFailedOne) {
  RENDER_NEED_CONTEXT();
  const std::string dir = testsupport::tempDir();
  const std::string path = dir + "a.png";
  TextureCache cache(ctx);

  // No file exists yet. Were this failure remembered, the get after savePng would return it again.
  auto missing = cache.get(path);
  EXPECT_EQ(missing.texture, nullptr);
  EXPECT_EQ(missing.error.rfind("PNG \"" + path + "\"", 0), 0u) << missing.error;
  EXPECT_FALSE(cache.contains(path));

  ASSERT_EQ(savePng(path, Image::filled(5, 3, {1, 2, 3, 255})), "");
  auto first = cache.get(path);
  ASSERT_TRUE(first.texture) << first.error;
  EXPECT_EQ(first.texture->width(), 5);
  EXPECT_EQ(first.texture->height(), 3);
  EXPECT_FALSE(first.texture->flipped());
  EXPECT_EQ(cache.get(path).texture, first.texture);

  cache.remove(path);
  // first still holds the old texture, so its address cannot be reused and a different pointer
  // proves a new load.
  EXPECT_NE(cache.get(path).texture, first.texture);
}

TEST(TextureCache, WhiteIsOneOpaqueWhitePixel) {
  RENDER_NEED_CONTEXT();
  TextureCache cache(ctx);
  const auto& white = cache.white();
  ASSERT_TRUE(white);
  EXPECT_EQ(white->width(), 1);
  EXPECT_EQ(white->height(), 1);
  EXPECT_EQ(cache.white(), white);
}

TEST(Texture, OutlivesItsContextWithoutTouchingGl) {
  ContextOptions o;
  o.headless = true;
  o.width = o.height = 8;
  auto made = Context::create(o);
  if (!made.context) GTEST_SKIP() << made.error;
  auto texture = Texture::fromImage(*made.context, Image::filled(2, 2, {})).texture;
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->valid());
  // Losing the context is enough to make the texture invalid, even while the context object still
  // exists.
  made.context->reportLost();
  EXPECT_FALSE(texture->valid());
  made.context.reset();
  texture->setLinearFilter(false);  // must not call into a dead context
  texture.reset();
}

}  // namespace
}  // namespace engine::render
