// The type loaders through the package: each kind loads into the engine's
// caches and a free leaves them as they were (or as the rules keep them).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/packages/resource/res_fixture.hpp"
#include "tests/support/errors.hpp"

namespace app::testing {
namespace {

using Lines = std::vector<std::string>;
using engine::audio::AudioEngine;

class ResTypesTest : public ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    audio().end();
    audio().setStandInDriver("dummy");
    audio().setRecording(true);
    audio().clearEvents();
  }
  void TearDown() override {
    // The base class is torn down while audio still runs. Then the engine is ended and recording
    // switched off, so that neither the setting nor old events reach tests that share this engine.
    ResTest::TearDown();
    audio().end();
    audio().setRecording(false);
    audio().clearEvents();
  }
  static AudioEngine& audio() { return AudioEngine::instance(); }
  static bool audioEvent(const std::string& line) {
    const auto& e = audio().events();
    return std::find(e.begin(), e.end(), line) != e.end();
  }
  static bool frame(const std::string& name) { return SpriteFrameCache::instance().findSpriteFrame(name) != nullptr; }
  static bool skeletonData(const std::string& json) {
    return SkeletonDataCache::instance().getSkeletonData(json) != nullptr;
  }
  // Loads the registered item synchronously or through the async road.
  void load(const std::string& key, bool async) {
    if (!async) return res().loadRes(key);
    Calls calls;
    res().loadResAsync(key, calls.record());
    // The callback records into the local calls, so the load has to complete before this function
    // returns. The key goes into the message because many cases come through here.
    ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; })) << key;
    EXPECT_EQ(calls.names, Lines{key});
  }
};

// One row of the table: how to set up the item, and which engine state counts as loaded and as
// freed. asBefore is a check of its own and not simply the opposite of loaded, because skeleton
// data and the music event are still there after a release.
struct TypeCase {
  const char* label;
  std::function<void(ResTypesTest&)> make;  // writes files, registers "it"
  std::function<bool()> loaded;             // the engine holds it
  std::function<bool()> asBefore;           // after the free
};

// Every row runs synchronously and then asynchronously with the same files and item name. The
// second pass so also shows that a kind can be loaded again after its release.
TEST_F(ResTypesTest, EachKindLoadsAndFreesThroughThePackage) {
  // Registers every row under the one name it, replacing the row before. Textures and atlas stay
  // empty for kinds that have none.
  auto reg = [](ResTypesTest& t, const char* type, const std::string& url, const std::string& textures = {},
                const std::string& atlas = {}) {
    t.res().ResConfig.createCustomItem("it", type, url, textures, atlas);
  };
  const std::vector<TypeCase> cases = {
      {"image",
       [&](ResTypesTest& t) {
         t.writePng("img/t.png");
         reg(t, "image", "img/t.png");
       },
       [] { return cached("img/t.png"); }, [] { return !cached("img/t.png"); }},
      {"sprite sheet",
       [&](ResTypesTest& t) {
         t.writeSheet("sheets/icons");
         reg(t, "spritesheet", "sheets/icons.plist", "sheets/icons.png");
       },
       [] { return cached("sheets/icons.png") && frame("icons_a.png") && frame("icons_b.png"); },
       [] {
         return !cached("sheets/icons.png") && !frame("icons_a.png") &&
                !SpriteFrameCache::instance().isSheetLoaded("sheets/icons.plist");
       }},
      // The preloader names a sheet's texture ".pvr.ccz"; the frames bring
      // the plist's own texture, and the free takes both out again.
      {"sprite sheet with a texture name of its own",
       [&](ResTypesTest& t) {
         t.writeSheet("sheets/pack");
         reg(t, "spritesheet", "sheets/pack.plist", "sheets/pack.pvr.ccz");
       },
       [] { return cached("sheets/pack.png") && frame("pack_a.png"); },
       [] { return !cached("sheets/pack.png") && !cached("sheets/pack.pvr.ccz") && !frame("pack_a.png"); }},
      // The skeleton data stays cached after the free; its texture goes.
      {"skeleton", [&](ResTypesTest& t) { reg(t, "skeleton", kSkeletonJson, kSkeletonPng, kSkeletonAtlas); },
       [] { return cached(kSkeletonPng) && skeletonData(kSkeletonJson); },
       [] { return !cached(kSkeletonPng) && skeletonData(kSkeletonJson); }},
      {"sound effect", [&](ResTypesTest& t) { reg(t, "soundeffect", kBlip); },
       [] { return audio().isEffectLoaded(kBlip); }, [] { return !audio().isEffectLoaded(kBlip); }},
      // Music is preloaded and never unloaded.
      {"music", [&](ResTypesTest& t) { reg(t, "bgmusic", kBlip); },
       [] { return audioEvent(std::string("preloadMusic ") + kBlip); },
       [] { return audio().events().back() == std::string("preloadMusic ") + kBlip; }},
  };
  for (const TypeCase& c : cases) {
    for (const bool async : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (async ? " async" : " sync"));
      // Skeleton data outlives a release. Without this the asynchronous pass would find the data
      // of the synchronous one and prove nothing about its own load.
      SkeletonDataCache::instance().removeAll();
      // The music row reads the event list: an event left by the first pass would make the item
      // look loaded before the second began. The row's last check wants the preload to be the
      // newest event, which shows that the release added none.
      audio().clearEvents();
      c.make(*this);
      // Guards the row itself: if the engine already held the item, the check after the load would
      // mean nothing.
      ASSERT_FALSE(c.loaded());
      load("it", async);
      EXPECT_TRUE(c.loaded());
      // The count is kept under the item's main url, so for a sheet that is the plist and for a
      // skeleton the json, not the texture.
      EXPECT_EQ(res().ResLoader.refCount(res().ResConfig.getResItemInfo("it")->url), 1);
      res().unloadRes("it");
      EXPECT_EQ(res().ResLoader.refCount(res().ResConfig.getResItemInfo("it")->url), 0);
      EXPECT_TRUE(c.asBefore());
      EXPECT_TRUE(testsupport::takeErrors().empty());
    }
  }
}

// A name ending in .pvr.ccz whose file is missing is replaced by the same name with .png; whether
// that png exists is not asked.
TEST_F(ResTypesTest, ACompressedTextureThatIsNotThereIsThePngOfItsName) {
  // Only the file's existence matters to the split, so its content need not be a texture.
  write("sheets/real.pvr.ccz", "x");
  // The third row shows the list form: a.png is kept, b.pvr.ccz is missing and becomes b.png, the
  // empty entry between the commas is dropped, and c.jpg is kept. In the last row nothing stands
  // before the ending, and the name is left as it is.
  const struct {
    const char* textures;
    std::vector<std::string> files;
  } cases[] = {
      {"sheets/gone.pvr.ccz", {"sheets/gone.png"}},
      {"sheets/real.pvr.ccz", {"sheets/real.pvr.ccz"}},
      {"a.png,b.pvr.ccz,,c.jpg", {"a.png", "b.png", "c.jpg"}},
      {".pvr.ccz", {".pvr.ccz"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.textures);
    EXPECT_EQ(splitTextures(c.textures), c.files);
  }
}

// Freeing a sheet or a skeleton takes its textures out of the cache even
// when an image item of the same file still counts it: textures are
// reference counted, so what that item holds stays drawable.
TEST_F(ResTypesTest, FreeingASheetOrSkeletonRemovesTexturesAnImageShares) {
  writeSheet("sheets/shared");
  const struct {
    const char* name;
    const char* type;
    std::string url, texture, atlas;
  } cases[] = {
      {"sheet", "spritesheet", "sheets/shared.plist", "sheets/shared.png", ""},
      {"skeleton", "skeleton", kSkeletonJson, kSkeletonPng, kSkeletonAtlas},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    res().ResConfig.createCustomItem(c.name, c.type, c.url, c.texture, c.atlas);
    res().ResConfig.createCustomItem(std::string(c.name) + "_picture", "image", c.texture);
    // Counts 1 under the texture's url. The sheet or skeleton loaded next counts under its own
    // url, so the two counts never mix.
    res().loadRes(std::string(c.name) + "_picture");
    // Keeps a handle to the texture from before the release, to check it once the cache has let it
    // go.
    const auto held = textures().getTextureForKey(c.texture);
    ASSERT_NE(held, nullptr);
    res().loadRes(c.name);
    res().unloadRes(c.name);
    EXPECT_FALSE(cached(c.texture));
    EXPECT_EQ(res().ResLoader.refCount(c.texture), 1) << "the image item's count is its own";
    EXPECT_GT(held->width(), 0) << "the texture the image item got stays valid";
    // The texture has already left the cache, yet the release still brings the count to 0 and logs
    // no error.
    res().unloadRes(std::string(c.name) + "_picture");
    EXPECT_EQ(res().ResLoader.refCount(c.texture), 0);
    EXPECT_TRUE(testsupport::takeErrors().empty());
  }
}

// Released before its texture arrived: the release found nothing to free,
// and what then arrives (texture and frames) stays without a reference.
TEST_F(ResTypesTest, ASheetReleasedWhileItsTextureLoadsKeepsWhatArrives) {
  writeSheet("sheets/late");
  res().ResConfig.createCustomItem("sheet", "spritesheet", "sheets/late.plist", "sheets/late.png");
  Calls calls;
  res().loadResAsync("sheet", calls.record());
  // The count falls from 1 to 0 before texture or frames exist. The request is not cancelled, so
  // its callback still has to be pumped for.
  res().unloadRes("sheet");
  EXPECT_FALSE(cached("sheets/late.png"));
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  EXPECT_TRUE(SpriteFrameCache::instance().isSheetLoaded("sheets/late.plist"));
  EXPECT_TRUE(frame("late_a.png"));
  EXPECT_TRUE(cached("sheets/late.png"));
  EXPECT_EQ(res().ResLoader.refCount("sheets/late.plist"), 0);
}

// The sheet has its plist but no texture, and the skeleton has none of its files. Each failure is
// reported, and the group still calls back once.
TEST_F(ResTypesTest, SheetAndSkeletonsWithMissingFilesStillComplete) {
  engine::assets::setPlaceholderArt(false);
  writeSheet("sheets/lost");
  // writeSheet makes the plist and its png; removing the png leaves a plist that points at a
  // missing texture.
  std::remove((dir_ + "sheets/lost.png").c_str());
  res().ResConfig.createCustomItem("sheet", "spritesheet", "sheets/lost.plist", "sheets/lost.png");
  res().ResConfig.createCustomItem("bones", "skeleton", "skel/none/skeleton.json", "skel/none/skeleton.png",
                                   "skel/none/skeleton.atlas");
  ASSERT_TRUE(res().createGroup("g", {"sheet", "bones"}));
  Calls calls;
  res().loadGroup("g", calls.record());
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  const Lines errors = testsupport::takeErrors();
  // Looks for a part of a line in any position, so neither the order of the reports nor their full
  // wording is fixed by this test.
  auto has = [&](const std::string& part) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("file sheets/lost.png not exist"));
  EXPECT_TRUE(has("file skel/none/skeleton.png not exist"));
  EXPECT_TRUE(has("skel/none/skeleton.json")) << "the skeleton's own report names its file";
  res().unloadRes("g");
  EXPECT_FALSE(SpriteFrameCache::instance().isSheetLoaded("sheets/lost.plist"));
}

// Relies on placeholder art being on when the test starts. The missing skeleton then gets data
// marked as placeholder under its own json name, and the missing texture is only an info line.
TEST_F(ResTypesTest, WithPlaceholderArtAMissingSkeletonResolvesToThePlaceholder) {
  res().ResConfig.createCustomItem("bones", "skeleton", "skel/ghost/skeleton.json", "skel/ghost/skeleton.png",
                                   "skel/ghost/skeleton.atlas");
  Calls calls;
  res().loadResAsync("bones", calls.record());
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  auto data = SkeletonDataCache::instance().getSkeletonData("skel/ghost/skeleton.json");
  // An ASSERT, because data is dereferenced next.
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->placeholder);
  EXPECT_TRUE(loggedInfo("file skel/ghost/skeleton.png not exist"));
  res().unloadRes("bones");
  EXPECT_FALSE(cached("skel/ghost/skeleton.png"));
}

// A missing sound gives an info line instead of an error, and the callback runs before
// loadResAsync returns, so there is no pump.
TEST_F(ResTypesTest, AMissingSoundIsALineAndCompletes) {
  res().ResConfig.createCustomItem("quiet", "soundeffect", "audio/none_such.wav");
  Calls calls;
  res().loadResAsync("quiet", calls.record());
  EXPECT_EQ(calls.size(), 1u) << "sounds complete at once";
  EXPECT_TRUE(loggedInfo("audio: no such sound file \"audio/none_such.wav\""));
  res().unloadRes("quiet");
}

// Both loaders look for the image loader when they are constructed, so the image loader must be
// set first. Its absence is only logged at that point; the error is raised when an item is loaded.
TEST_F(ResTypesTest, SheetAndSkeletonLoadersNeedAnImageLoaderFirst) {
  app::ResLoader bare;
  SpriteSheetAnalyzer sheet(bare);
  SkeletonAnalyzer skeleton(bare);
  EXPECT_EQ(testsupport::takeErrors(), (Lines{"can't find image analyzer!!!!", "can't find image analyzer!!!!"}));
  auto item = makeResItem("s", "spritesheet", "s.plist", "s.png");
  EXPECT_NE(testsupport::errorOf([&] { sheet.loadItem(item); }), "");
  EXPECT_NE(testsupport::errorOf([&] { skeleton.loadItemAsync(item, nullptr, {}); }), "");
  // A loader that raises at the request has taken nothing.
  bare.setAnalyzer("spritesheet", std::make_shared<SpriteSheetAnalyzer>(bare));
  // Constructing the registered loader logs the missing image loader once more, so that line is
  // drained here.
  testsupport::takeErrors();
  EXPECT_NE(testsupport::errorOf([&] { bare.loadItemAsync(item, [](const std::string&, core::Args) {}); }), "");
  // The request raised and the count is still 0, so a caller that catches the error has nothing to
  // release.
  EXPECT_EQ(bare.refCount("s.plist"), 0);
}

}  // namespace
}  // namespace app::testing
