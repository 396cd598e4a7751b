/*
 * Checks a cache that maps image names to shared textures, through its single process-wide
 * instance. A load, direct or asynchronous, ends in a cached texture, or in a labelled placeholder
 * or an error naming the file, depending on the placeholder art switch. Asynchronous loads pass
 * through two stages: the decode finishes in the background, then a Director step delivers the
 * callbacks on the main thread, so tests wait first and step second. Tests write their own image
 * files before loading them, and use file read counts and log lines to tell a cache hit from a
 * fresh load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/director.hpp"
#include "tests/engine/assets/assets_fixture.hpp"

namespace engine::assets {
namespace {

using render::Image;
using render::Rgba;

// The cache outlives each test, so tests that look at the read counter compare it with a value
// taken earlier in the same test, never with zero.
class TextureCacheTest : public testing::AssetsTest {
 protected:
  TextureCache& cache() { return TextureCache::instance(); }
  // Finished decodes deliver their callbacks in the next frame.
  void finishLoads() {
    // The order matters: a step taken before the decodes are done could find nothing to deliver.
    // The step has a delta of 0, so a frame passes without any game time.
    cache().waitForLoads();
    Director::instance().step(0);
  }
};

TEST_F(TextureCacheTest, LoadsAPngOnceAndKeepsItsPixels) {
  // The picture is not square and its marked pixel sits in the last column and row, so swapped
  // sides or a wrong row length would show. Its alpha of 128 also shows whether colours come back
  // unmultiplied: multiplied by alpha, the 200 would be about 100.
  Image img = Image::filled(3, 2, {10, 20, 30, 255});
  img.set(2, 1, {200, 100, 50, 128});
  writePng("ui/a.png", img);
  const int reads = cache().fileReads();
  LoadedTexture t = cache().addImage("ui/a.png");
  ASSERT_TRUE(t.texture) << t.error;
  EXPECT_FALSE(t.placeholder);
  EXPECT_TRUE(t.texture->isDeferred());
  EXPECT_EQ(t.texture->width(), 3);
  EXPECT_EQ(t.texture->height(), 2);
  EXPECT_EQ(t.texture->pixels().at(2, 1), (Rgba{200, 100, 50, 128}));
  // Asking again and looking up by key must both give the very same texture object, and the read
  // counter may rise by only one over all these calls.
  EXPECT_EQ(cache().addImage("ui/a.png").texture, t.texture);
  EXPECT_EQ(cache().getTextureForKey("ui/a.png"), t.texture);
  EXPECT_EQ(cache().fileReads(), reads + 1);
}

TEST_F(TextureCacheTest, TwoAsyncLoadsOfOneFileReadItOnceAndCallBackInCallOrder) {
  writePng("a.png", Image::filled(4, 4, {255, 0, 0, 255}));
  writePng("b.png", Image::filled(2, 2, {0, 255, 0, 255}));
  const int reads = cache().fileReads();
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<render::Texture>> got;
  auto record = [&](const char* tag) {
    // The tag is captured by value because the parameter of record is gone by the time the
    // callback runs. The two vectors are captured by reference and outlive the step that delivers.
    return [&, tag](const LoadedTexture& t) {
      calls.push_back(tag);
      got.push_back(t.texture);
    };
  };
  // The second request for a.png comes after the one for b.png on purpose. Callbacks grouped by
  // file would give a1, a2, b; the expected order is that of the calls.
  cache().addImageAsync("a.png", record("a1"));
  cache().addImageAsync("b.png", record("b"));
  cache().addImageAsync("a.png", record("a2"));
  // Asked without waiting, so the answer must not depend on how far the background decode has
  // come: a name counts as loading until its callbacks have been delivered.
  EXPECT_TRUE(cache().isLoading("a.png"));
  cache().waitForLoads();
  EXPECT_TRUE(calls.empty()) << "callbacks wait for the main thread's frame";
  Director::instance().reset();  // the frame hook outlives a reset
  Director::instance().step(0);
  ASSERT_EQ(calls, (std::vector<std::string>{"a1", "b", "a2"}));
  // Three requests but two files: the second request for a.png joins the one under way, which is
  // also why got[0] and got[2] are the same texture.
  EXPECT_EQ(cache().fileReads(), reads + 2);
  ASSERT_TRUE(got[0]);
  EXPECT_EQ(got[0], got[2]);
  EXPECT_EQ(got[0]->width(), 4);
  EXPECT_FALSE(cache().isLoading("a.png"));
}

// The threads of this process, from /proc; -1 where there is none.
int threadCount() {
  std::error_code ec;
  int n = 0;
  // Linux lists one directory per thread here. The error_code forms are used so that a system
  // without /proc gives an error to test instead of an exception; a count cut short by an error is
  // discarded below.
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++n;
  return ec ? -1 : n;
}

// Every load goes to the one worker: a session that loads a thousand
// pictures must not hold a thousand sleeping threads.
TEST_F(TextureCacheTest, LoadsOneAfterAnotherShareOneWorker) {
  // A load before the first count, so a worker that starts on demand is already included in it. No
  // file of this name is written here, and the callback is null: neither may stop the load from
  // running its course.
  cache().addImageAsync("first.png", nullptr);
  finishLoads();
  const int before = threadCount();
  if (before < 0) GTEST_SKIP() << "no /proc/self/task";
  // Each load is finished before the next begins, and each name is new so that the cache cannot
  // answer it. If every load left a thread behind, the count would end 20 higher.
  for (int i = 0; i < 20; ++i) {
    const std::string name = "one_worker_" + std::to_string(i) + ".png";
    writePng(name, Image::filled(1, 1, {0, 0, 255, 255}));
    cache().addImageAsync(name, nullptr);
    finishLoads();
  }
  EXPECT_EQ(threadCount(), before);
}

TEST_F(TextureCacheTest, ACachedNameCallsBackAtOnce) {
  writePng("a.png", Image::filled(1, 1, {1, 2, 3, 255}));
  auto sync = cache().addImage("a.png");
  bool called = false;
  // The callback runs inside this call, before it returns and without a frame. Callers must
  // therefore have everything the callback uses ready before they ask.
  cache().addImageAsync("a.png", [&](const LoadedTexture& t) {
    called = true;
    EXPECT_EQ(t.texture, sync.texture);
  });
  EXPECT_TRUE(called);
  EXPECT_FALSE(cache().isLoading("a.png"));
}

TEST_F(TextureCacheTest, AsyncLoadOfAMissingFileGivesAPlaceholderOrTheError) {
  std::vector<LoadedTexture> got;
  cache().addImageAsync("ui/gone.png", [&](const LoadedTexture& t) { got.push_back(t); });
  finishLoads();
  // An assertion, not an expectation, because the next lines index the vector.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].placeholder);
  ASSERT_TRUE(got[0].texture);
  EXPECT_EQ(placeholderLines("ui/gone.png"), 1);

  // From here a failed load gives no texture but an error text. A second name is used so that
  // whatever the first load left in the cache plays no part.
  setPlaceholderArt(false);
  cache().addImageAsync("ui/gone2.png", [&](const LoadedTexture& t) { got.push_back(t); });
  finishLoads();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FALSE(got[1].texture);
  EXPECT_NE(got[1].error.find("ui/gone2.png"), std::string::npos) << got[1].error;
  // A failed load must leave no entry behind under its name.
  EXPECT_FALSE(cache().getTextureForKey("ui/gone2.png"));
}

TEST_F(TextureCacheTest, ReleaseAtOneFreesAndAtTwoDecrements) {
  writePng("a.png", Image::filled(1, 1, {}));
  writePng("b.png", Image::filled(1, 1, {}));
  cache().addImage("a.png");
  // Loading takes no reference of its own, so two retains give a count of 2, not 3. The first
  // release brings it to 1 and the texture stays; the second finds it at 1 and removes the entry,
  // after which the count of the absent name reads 0.
  cache().retain("a.png");
  cache().retain("a.png");
  EXPECT_EQ(cache().referenceCount("a.png"), 2);
  cache().release("a.png");
  EXPECT_EQ(cache().referenceCount("a.png"), 1);
  EXPECT_TRUE(cache().getTextureForKey("a.png"));
  cache().release("a.png");
  EXPECT_FALSE(cache().getTextureForKey("a.png"));
  EXPECT_EQ(cache().referenceCount("a.png"), 0);
  // Never retained: a release frees it too.
  cache().addImage("b.png");
  cache().release("b.png");
  EXPECT_FALSE(cache().getTextureForKey("b.png"));
  cache().release("never-loaded.png");  // nothing to do
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsRetainedAndHeldTextures) {
  for (const char* n : {"kept.png", "held.png", "dropped.png"}) writePng(n, Image::filled(1, 1, {}));
  cache().addImage("kept.png");
  cache().retain("kept.png");
  // Nothing retains this one: the shared pointer in this variable is all that protects it, so it
  // has to live past the clean-up call. For dropped.png the returned pointer dies at the end of
  // its statement, leaving only the cache as owner.
  auto held = cache().addImage("held.png").texture;
  cache().addImage("dropped.png");
  cache().removeUnusedTextures();
  EXPECT_TRUE(cache().getTextureForKey("kept.png"));
  EXPECT_TRUE(cache().getTextureForKey("held.png"));
  EXPECT_FALSE(cache().getTextureForKey("dropped.png"));
  const std::string info = cache().getCachedTextureInfo();
  // The rc shown is the count from retain, here 1. The total is 2 because the held texture is
  // listed as well.
  EXPECT_NE(info.find("\"kept.png\" rc=1 size=1x1"), std::string::npos) << info;
  EXPECT_NE(info.find("textures: 2"), std::string::npos) << info;
  // An explicit removal does not ask about references: the entry goes although its count is still
  // 1.
  cache().removeTexture("kept.png");
  EXPECT_FALSE(cache().getTextureForKey("kept.png"));
}

TEST_F(TextureCacheTest, ACorruptPngGivesAnErrorNamingTheFile) {
  // With placeholder art on, these loads would return a texture and hide the error text that is
  // checked here.
  setPlaceholderArt(false);
  // A correct eight-byte PNG signature followed by plain text, so the file passes a look at its
  // first bytes and has to fail further in.
  write("bad/corrupt.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really a png at all");
  write("bad/empty.png", "");
  write("bad/picture.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
  write("bad/truncated.png", "");
  {
    // A real PNG cut in half.
    writePng("bad/whole.png", Image::filled(16, 16, {9, 9, 9, 255}));
    std::ifstream in(dir_ + "bad/whole.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    write("bad/truncated.png", bytes.substr(0, bytes.size() / 2));
  }
  {
    // A header claiming 100000 x 100000 pixels: refused before decoding.
    std::ifstream in(dir_ + "bad/whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the fixed offsets used below. A PNG has 8 bytes of signature, 4 of chunk length and 4
    // of chunk type, so the type is at 12, the width at 16 and the height at 20.
    ASSERT_EQ(bytes.compare(12, 4, "IHDR"), 0);
    // Big-endian 0x000186A0 is 100000. The length is passed explicitly because the first byte is
    // zero, and a plain C string would end there and be empty. The header's checksum is left as it
    // was; the error must speak of the size all the same.
    const std::string huge("\x00\x01\x86\xA0", 4);
    bytes.replace(16, 4, huge);
    bytes.replace(20, 4, huge);
    write("bad/huge.png", bytes);
    // Sides near 2^32, whose product overflows a 64-bit count.
    const std::string widest("\xFF\xFF\xFF\xFF", 4);
    // 0xFFFFFFFF times 0xCFC0001F is about 1.5e19, past the signed 64-bit maximum of about 9.2e18.
    // A signed product would turn negative, and a simple upper limit would accept it.
    bytes.replace(16, 4, widest);
    bytes.replace(20, 4, std::string("\xCF\xC0\x00\x1F", 4));
    write("bad/hugeside.png", bytes);
    // Likewise a JPEG frame of 60000 x 60000.
    write("bad/huge.jpg", std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\xEA\x60\xEA\x60\x01\x01\x11\x00\xFF\xD9", 17));
    // The same frame behind bytes that are no marker (a stuffed zero, fill,
    // garbage), which the decoder skips.
    write("bad/hiddenhuge.jpg",
          std::string(
              "\xFF\xD8\xFF\xFF\xFF\x00\x01\x00\x00\xFF\xC0\x00\x0B\x08\xEA\x60\xEA\x60\x01\x01\x11\x00\xFF\xD9", 24));
  }
  for (const char* name : {"bad/corrupt.png", "bad/empty.png", "bad/truncated.png", "bad/huge.png", "bad/hugeside.png",
                           "bad/huge.jpg", "bad/hiddenhuge.jpg", "bad/picture.svg"}) {
    LoadedTexture t = cache().addImage(name);
    EXPECT_FALSE(t.texture) << name;
    EXPECT_NE(t.error.find(name), std::string::npos) << t.error;
    // Four of the names contain "huge". For those it is not enough that loading fails: the reason
    // must be the size, which shows that the dimensions were checked.
    if (std::string(name).find("huge") != std::string::npos) {
      EXPECT_NE(t.error.find("bad size"), std::string::npos) << t.error;
    }
  }
  // With placeholder art on the same files give placeholders.
  setPlaceholderArt(true);
  // The same name failed in the loop above, so this also shows that a failure is not remembered as
  // the answer. The single placeholder line counted below includes that earlier attempt.
  LoadedTexture t = cache().addImage("bad/corrupt.png");
  ASSERT_TRUE(t.texture);
  EXPECT_TRUE(t.placeholder);
  EXPECT_EQ(placeholderLines("bad/corrupt.png"), 1);
}

TEST_F(TextureCacheTest, AMissingImageIsALabelledPlaceholderWithOneWarning) {
  LoadedTexture a = cache().addImage("ui/nothing.png");
  ASSERT_TRUE(a.texture);
  EXPECT_TRUE(a.placeholder);
  EXPECT_EQ(a.texture->width(), kPlaceholderSize);
  EXPECT_EQ(a.texture->height(), kPlaceholderSize);
  // Emptying the cache makes the next call a real load. Without it a cache hit could explain the
  // single warning, and the rule of one per name would go untested.
  cache().removeAll();
  cache().addImage("ui/nothing.png");
  EXPECT_EQ(placeholderLines("ui/nothing.png"), 1) << "one warning per name";
  // A replaced image is reported as a warning only; nothing may reach the error log.
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(TextureCacheTest, WithPlaceholdersOffAMissingImageFailsNamingTheFile) {
  setPlaceholderArt(false);
  LoadedTexture t = cache().addImage("ui/nothing.png");
  EXPECT_FALSE(t.texture);
  EXPECT_NE(t.error.find("ui/nothing.png"), std::string::npos);
  EXPECT_EQ(placeholderLines("ui/nothing.png"), 0);
}

TEST_F(TextureCacheTest, LoadsJpeg) {
  // A 1x1 baseline JPEG.
  static const unsigned char kJpeg[] = {
      0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
      0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07, 0x07, 0x09, 0x09, 0x08,
      0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B, 0x0C, 0x19, 0x12, 0x13, 0x0F, 0x14, 0x1D, 0x1A, 0x1F, 0x1E, 0x1D, 0x1A,
      0x1C, 0x1C, 0x20, 0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C, 0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29, 0x2C, 0x30, 0x31, 0x34,
      0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D, 0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00,
      0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x1F, 0x00, 0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01,
      0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
      0x0A, 0x0B, 0xFF, 0xC4, 0x00, 0xB5, 0x10, 0x00, 0x02, 0x01, 0x03, 0x03, 0x02, 0x04, 0x03, 0x05, 0x05, 0x04, 0x04,
      0x00, 0x00, 0x01, 0x7D, 0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
      0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33,
      0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x34, 0x35, 0x36,
      0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
      0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84,
      0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5,
      0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6,
      0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6,
      0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFF, 0xDA, 0x00, 0x08, 0x01,
      0x01, 0x00, 0x00, 0x3F, 0x00, 0xFB, 0xD3, 0xFF, 0xD9};
  // The size is given explicitly since the data contains zero bytes.
  write("photo.jpg", std::string(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg));
  // Otherwise a failed decode would come back as a placeholder and the assertion on the texture
  // would still pass.
  setPlaceholderArt(false);
  LoadedTexture t = cache().addImage("photo.jpg");
  ASSERT_TRUE(t.texture) << t.error;
  EXPECT_EQ(t.texture->width(), 1);
  // JPEG carries no alpha channel, so the loader has to fill in full opacity.
  EXPECT_EQ(t.texture->pixels().at(0, 0).a, 255);
}

}  // namespace
}  // namespace engine::assets
