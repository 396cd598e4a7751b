// The caches that keep placeholder pictures by name are bounded: a stream of
// invented names (picture names typed in chat) cannot grow them for ever.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/assets/assets_fixture.hpp"

namespace engine::assets {
namespace {

using Picture = std::shared_ptr<render::Texture>;

class PlaceholderCacheTest : public testing::AssetsTest {};

struct Store {
  const char* label;
  std::function<Picture(const std::string&)> ask;  // the picture of a missing name
};

std::string nameOf(std::size_t i) { return "chat/invented_" + std::to_string(i) + ".png"; }

TEST_F(PlaceholderCacheTest, KeepsTheMostRecentlyUsedAndMakesDroppedOnesAgain) {
  const Store stores[] = {
      {"texture cache", [](const std::string& n) { return TextureCache::instance().addImage(n).texture; }},
      {"sprite frames", [](const std::string& n) { return SpriteFrameCache::instance().getSpriteFrame(n)->texture; }},
  };
  constexpr std::size_t N = kPlaceholderCacheEntries;
  for (const Store& s : stores) {
    SCOPED_TRACE(s.label);
    reset();
    std::vector<Picture> held;
    for (std::size_t i = 0; i < N; ++i) held.push_back(s.ask(nameOf(i)));
    ASSERT_NE(held[0], nullptr);
    EXPECT_EQ(s.ask(nameOf(0)), held[0]) << "full, nothing dropped yet";

    // The first was used again: the second is now the oldest and goes.
    s.ask(nameOf(N));
    EXPECT_EQ(s.ask(nameOf(0)), held[0]) << "recently used, kept";
    const Picture again = s.ask(nameOf(1));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, held[1]) << "dropped, then made again on demand";
    EXPECT_EQ(again->pixels().pixels, held[1]->pixels().pixels) << "the same picture";
    EXPECT_EQ(held[1]->width(), kPlaceholderSize) << "the dropped picture stays valid for who holds it";
    EXPECT_FALSE(held[1]->pixels().empty());

    // A long stream: only the last N names are kept. Asking for them oldest
    // first drops nothing; the one before them was dropped.
    const std::size_t first = 10 * N;
    std::vector<Picture> stream;
    for (std::size_t i = first; i < first + 3 * N; ++i) stream.push_back(s.ask(nameOf(i)));
    for (std::size_t k = 2 * N; k < 3 * N; ++k) EXPECT_EQ(s.ask(nameOf(first + k)), stream[k]) << k;
    EXPECT_NE(s.ask(nameOf(first + 2 * N - 1)), stream[2 * N - 1]);
  }
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(PlaceholderCacheTest, TheTextureCacheHoldsAtMostTheBoundOfPlaceholders) {
  TextureCache& cache = TextureCache::instance();
  constexpr std::size_t N = kPlaceholderCacheEntries;
  for (std::size_t i = 0; i < 3 * N; ++i) cache.addImage(nameOf(i));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < 3 * N; ++i) kept += cache.getTextureForKey(nameOf(i)) != nullptr;
  EXPECT_EQ(kept, N);
  EXPECT_EQ(cache.getTextureForKey(nameOf(2 * N - 1)), nullptr) << "the oldest went";
  EXPECT_NE(cache.getTextureForKey(nameOf(2 * N)), nullptr);
  // A removed placeholder leaves room: the bound counts what is cached.
  cache.removeTexture(nameOf(2 * N));
  cache.addImage(nameOf(0));
  EXPECT_NE(cache.getTextureForKey(nameOf(2 * N + 1)), nullptr) << "nothing else had to go";
}

TEST_F(PlaceholderCacheTest, OneWarningPerNameAmongTheLastNamesWarnedAbout) {
  warnPlaceholder("ui/first.png", "not found");
  warnPlaceholder("ui/first.png", "not found");
  EXPECT_EQ(placeholderLines("ui/first.png"), 1);
  for (std::size_t i = 0; i + 1 < kPlaceholderWarnedNames; ++i) warnPlaceholder(nameOf(i), "not found");
  warnPlaceholder("ui/first.png", "not found");
  EXPECT_EQ(placeholderLines("ui/first.png"), 1) << "still among the remembered names";
  warnPlaceholder(nameOf(kPlaceholderWarnedNames), "not found");
  warnPlaceholder(nameOf(kPlaceholderWarnedNames + 1), "not found");
  warnPlaceholder(nameOf(0), "not found");
  EXPECT_EQ(placeholderLines(nameOf(0)), 2) << "forgotten, so warned about again";
  EXPECT_EQ(placeholderLines("ui/first.png"), 1);
}

}  // namespace
}  // namespace engine::assets
