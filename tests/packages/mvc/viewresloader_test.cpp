/*
 * Exercises how ViewResLoader turns resource tags into counted loads and gives them back. A call
 * takes a list of tags, reports progress per distinct tag and returns an optional call tag, which
 * Unload later uses to release what that call counted. Two counts are checked side by side: refOf
 * counts calls per tag, while urlRefs reads the resource loader's own count per url. Both live in
 * shared state outside the test objects, as does the texture cache, which decides whether a report
 * comes inside Load or only after frames are stepped.
 */
#include <gtest/gtest.h>

#include "packages/mvc/viewresloader.hpp"
#include "packages/resource/res.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

using app::ViewResInfo;
using app::ViewResLoader;

namespace {

struct HudView : app::ViewBase {
  using ViewBase::ViewBase;
  static inline const app::ViewClass<HudView> kViewClass{{
      .RESOURCE_FILENAME = "test/hud",
      .RES_REQUIRE = std::vector<app::ResRequire>{"icon/hud.png"},
  }};
};

struct CityView : app::ViewBase {
  using ViewBase::ViewBase;
  // Covers the forms a requirement can take: a plain tag, a reference to another view ending in
  // "#view", and a function that returns tags. The hud reference stands twice so that the
  // expansion test can show that repeats are kept.
  static inline const app::ViewClass<CityView> kViewClass{{
      .RESOURCE_FILENAME = "test/city",
      .RES_REQUIRE =
          std::vector<app::ResRequire>{
              "icon/minibg.jpg",
              "app.views.test.hud#view",
              std::function<std::vector<std::string>()>([] { return std::vector<std::string>{"map/terrain.plist"}; }),
              "spritesheets/citybldg.spritesheet",
              "app.views.test.hud#view",
          },
  }};
};

// Inherits CityView's fields, which do not count for it.
struct SubCityView : CityView {
  using CityView::CityView;
};

struct Recorder {
  // Copies of the progress records in the order they arrived, so size() is the number of reports
  // so far.
  std::vector<ViewResInfo> seen;
  // The returned callback holds a pointer to this Recorder, so the Recorder must outlive every
  // report of the call it is given to.
  ViewResLoader::Progress fn() {
    return [this](const ViewResInfo& copy) { seen.push_back(copy); };
  }
};

class ViewResLoaderTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    // A texture left by an earlier test would make a load finish inside Load, and the tests that
    // rely on a tag being in flight would no longer test that.
    engine::assets::TextureCache::instance().removeAll();
  }
  // Counts by url in the resource loader. It stays at 1 however many calls share the tag, unlike
  // refOf.
  int urlRefs(const std::string& url) { return app::RES().ResLoader.refCount(url); }
};

}  // namespace

TEST_F(ViewResLoaderTest, NoListGivesNoCallAndTheCompletionRunsAtOnce) {
  // An empty list yields no call tag and does not use up a sequence number.
  EXPECT_FALSE(ViewResLoader::Load({}));
  EXPECT_EQ(ViewResLoader::callSeq(), 0u);
  auto view = engine::Node::create();
  int done = 0;
  ViewResLoader::LoadViewRes(*view, {}, {}, [&] { ++done; });
  EXPECT_EQ(done, 1);
  // Cleaning up the view afterwards must not run the completion a second time.
  view->cleanup();
  EXPECT_EQ(done, 1);
}

TEST_F(ViewResLoaderTest, CachedTagsAreCountedAndReportedBeforeLoadReturns) {
  writePng("img/a.png");
  writePng("img/b.png");
  // With both textures cached beforehand, no frame has to be stepped: the reports are complete
  // when Load returns.
  engine::assets::TextureCache::instance().addImage("img/a.png");
  engine::assets::TextureCache::instance().addImage("img/b.png");
  Recorder rec;
  auto call = ViewResLoader::Load({"img/a.png", "img/b.png", "img/a.png"}, rec.fn());
  ASSERT_TRUE(call);
  // A repeated tag loads once: loadIdx 1 and 2 for three tags, two equal.
  ASSERT_EQ(rec.seen.size(), 2u);
  EXPECT_EQ(rec.seen[0].loadIdx, 1);
  EXPECT_EQ(rec.seen[1].loadIdx, 2);
  // The tag list in the report is already free of repeats and keeps the order of first appearance.
  EXPECT_EQ(rec.seen[1].resTagAry, (std::vector<std::string>{"img/a.png", "img/b.png"}));
  EXPECT_EQ(rec.seen[1].callTag, *call);
  // The number is raised before it is used, so the first call after a count of 0 ends in "_1".
  EXPECT_EQ(call->substr(call->find('_')), "_1");
  EXPECT_EQ(ViewResLoader::refOf("img/a.png"), 1);
  EXPECT_EQ(urlRefs("img/a.png"), 1);
  ViewResLoader::Unload(call);
  EXPECT_EQ(ViewResLoader::refOf("img/a.png"), 0);
  EXPECT_EQ(urlRefs("img/a.png"), 0);
  // A second release of the same call, or of nothing, does nothing.
  ViewResLoader::Unload(call);
  ViewResLoader::Unload(std::nullopt);
  EXPECT_EQ(ViewResLoader::callCount(), 0u);
}

TEST_F(ViewResLoaderTest, ProgressCopiesCannotChangeTheCall) {
  writePng("img/a.png");
  engine::assets::TextureCache::instance().addImage("img/a.png");
  // The item is reached through a pointer, so copying the record alone would still share it. The
  // callback overwrites the url to prove that the items are copied too; otherwise Unload would
  // release "changed.png" and leave img/a.png counted.
  auto call = ViewResLoader::Load({"img/a.png"}, [](const ViewResInfo& copy) {
    auto& mutableCopy = const_cast<ViewResInfo&>(copy);
    mutableCopy.resItemAry[0]->url = "changed.png";
    mutableCopy.resTagAry.clear();
  });
  ViewResLoader::Unload(call);
  EXPECT_EQ(urlRefs("img/a.png"), 0);  // released by its own url
}

TEST_F(ViewResLoaderTest, TwoCallsShareOneReferencePerTag) {
  writePng("img/t.png");
  Recorder a, b;
  auto callA = ViewResLoader::Load({"img/t.png"}, a.fn());
  // The first call really loads, so its report needs frames; the second finds the tag counted and
  // reports inside Load.
  ASSERT_TRUE(stepUntil([&] { return a.seen.size() == 1; }));
  auto callB = ViewResLoader::Load({"img/t.png"}, b.fn());
  ASSERT_EQ(b.seen.size(), 1u);  // counted, reported at once, not loaded
  EXPECT_EQ(ViewResLoader::refOf("img/t.png"), 2);
  EXPECT_EQ(urlRefs("img/t.png"), 1);
  ViewResLoader::Unload(callA);
  // One call still holds the tag, so the texture must survive the first release; the second
  // release brings the count to 0 and drops it from the cache.
  EXPECT_NE(engine::assets::TextureCache::instance().getTextureForKey("img/t.png"), nullptr);
  EXPECT_EQ(ViewResLoader::refOf("img/t.png"), 1);
  ViewResLoader::Unload(callB);
  EXPECT_EQ(ViewResLoader::refOf("img/t.png"), 0);
  EXPECT_EQ(engine::assets::TextureCache::instance().getTextureForKey("img/t.png"), nullptr);
}

TEST_F(ViewResLoaderTest, AReleaseWhileATagIsInFlightStopsTheReports) {
  writePng("img/a.png");
  writePng("img/b.png");
  Recorder rec;
  auto call = ViewResLoader::Load({"img/a.png", "img/b.png"}, rec.fn());
  // No frame has run since Load, so the first tag has not arrived yet.
  ViewResLoader::Unload(call);
  EXPECT_EQ(ViewResLoader::callCount(), 1u);  // waits for the tag in flight
  ASSERT_TRUE(stepUntil([&] { return ViewResLoader::callCount() == 0; }));
  // The late arrival ends the call silently and leaves no count on either url.
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_EQ(ViewResLoader::refOf("img/a.png"), 0);
  EXPECT_EQ(urlRefs("img/a.png"), 0);
  EXPECT_EQ(urlRefs("img/b.png"), 0);
}

TEST_F(ViewResLoaderTest, AReleaseFromAProgressCallbackTakesEffectAtOnce) {
  writePng("img/a.png");
  writePng("img/b.png");
  std::optional<std::string> call;
  int reports = 0;
  // The callback captures call by reference and needs it assigned before the first report. That
  // holds because the images are not cached, so the report comes from a later frame and not from
  // inside Load.
  call = ViewResLoader::Load({"img/a.png", "img/b.png"}, [&](const ViewResInfo&) {
    ++reports;
    ViewResLoader::Unload(call);
  });
  ASSERT_TRUE(stepUntil([&] { return ViewResLoader::callCount() == 0; }));
  // Extra frames give a wrongly continued second tag the chance to report before the count is
  // checked.
  step(5);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(urlRefs("img/a.png"), 0);
  EXPECT_EQ(urlRefs("img/b.png"), 0);
}

TEST_F(ViewResLoaderTest, AParticleTagIsRefusedReportedAndNeverCounted) {
  Recorder rec;
  auto call = ViewResLoader::Load({"fx/sparkle.particle"}, rec.fn());
  // The refusal is reported inside Load, without a frame. The call itself exists until it is
  // unloaded, though the tag's count stays 0.
  ASSERT_EQ(rec.seen.size(), 1u);
  EXPECT_EQ(rec.seen[0].resItemAry[0]->type, "particle");
  EXPECT_EQ(ViewResLoader::refOf("fx/sparkle.particle"), 0);
  ViewResLoader::Unload(call);
  EXPECT_EQ(ViewResLoader::callCount(), 0u);
}

TEST_F(ViewResLoaderTest, ATagWithoutARuleLoadsNothingOfItsCall) {
  writePng("img/a.png");
  // The good tag comes first, yet it is not counted either: one tag that cannot be converted
  // refuses the whole list.
  EXPECT_FALSE(ViewResLoader::Load({"img/a.png", "snd/x.wav"}));
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"can't convert resTag snd/x.wav to resItem"}));
  EXPECT_EQ(ViewResLoader::refOf("img/a.png"), 0);
  // The preload of a view with such a tag still completes.
  auto view = engine::Node::create();
  bool done = false;
  ViewResLoader::LoadViewRes(*view, {"snd/x.wav"}, {}, [&] { done = true; });
  testsupport::takeErrors();
  EXPECT_TRUE(done);
}

TEST_F(ViewResLoaderTest, MissingFilesAreReportedAndThePreloadCompletes) {
  writePng("img/ok.png");
  auto view = engine::Node::create();
  bool done = false;
  Recorder rec;
  // Three of the four files are missing, one each of image, sheet and skeleton. The skeleton tag
  // is looked up as hero/nobody/skeleton.json, which is the path the error names.
  ViewResLoader::LoadViewRes(*view, {"img/gone.png", "ui/nosheet.plist", "img/ok.png", "hero/nobody.skeleton"},
                             rec.fn(), [&] { done = true; });
  ASSERT_TRUE(stepUntil([&] { return done; }));
  auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("file img/gone.png not exist"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("file ui/nosheet.plist not exist"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("file hero/nobody/skeleton.json not exist"), std::string::npos) << errors[2];
  // Missing files advance the progress as well, so the last report reads 4 although one tag was
  // loaded.
  EXPECT_EQ(rec.seen.back().loadIdx, 4);
  EXPECT_EQ(ViewResLoader::refOf("img/gone.png"), 0);
  EXPECT_EQ(ViewResLoader::refOf("img/ok.png"), 1);
  // Cleaning up the view releases what its preload counted, with no Unload by the caller.
  view->cleanup();
  EXPECT_EQ(ViewResLoader::refOf("img/ok.png"), 0);

  // With placeholder art on, a missing file is only noted.
  engine::assets::setPlaceholderArt(true);
  bool again = false;
  auto other = engine::Node::create();
  ViewResLoader::LoadViewRes(*other, {"img/gone.png"}, {}, [&] { again = true; });
  // No frame is stepped here: with its only file missing, the preload completes before LoadViewRes
  // returns.
  EXPECT_TRUE(again);
  EXPECT_TRUE(testsupport::takeErrors().empty());
  other->cleanup();
}

TEST_F(ViewResLoaderTest, ACallThatSkippedAMissingFileReleasesNoOtherCallsCount) {
  // The file does not exist yet, so this call counts nothing for the tag but still returns a call
  // to release.
  auto skipped = ViewResLoader::Load({"img/late.png"});
  testsupport::takeErrors();
  writePng("img/late.png");
  bool loaded = false;
  auto holder = ViewResLoader::Load({"img/late.png"}, [&](const ViewResInfo&) { loaded = true; });
  ASSERT_TRUE(stepUntil([&] { return loaded; }));
  // Releasing by tag name alone would take the count from 1 to 0 here and unload the texture under
  // the holder.
  ViewResLoader::Unload(skipped);
  EXPECT_EQ(ViewResLoader::refOf("img/late.png"), 1);
  EXPECT_EQ(urlRefs("img/late.png"), 1);
  ViewResLoader::Unload(holder);
  EXPECT_EQ(urlRefs("img/late.png"), 0);
}

TEST_F(ViewResLoaderTest, TheCompletionNeverRunsForAViewCleanedUpFirst) {
  writePng("img/a.png");
  auto view = engine::Node::create();
  bool done = false;
  ViewResLoader::LoadViewRes(*view, {"img/a.png"}, {}, [&] { done = true; });
  // Cleanup comes while the image is still loading, so the completion is pending at this point.
  view->cleanup();
  ASSERT_TRUE(stepUntil([&] { return ViewResLoader::callCount() == 0; }));
  step(3);
  EXPECT_FALSE(done);
  EXPECT_EQ(urlRefs("img/a.png"), 0);
}

TEST_F(ViewResLoaderTest, TheSequenceNumberWrapsAfter24Bits) {
  writePng("img/a.png");
  engine::assets::TextureCache::instance().addImage("img/a.png");
  // The next call takes 16777215, the largest 24-bit number, and the one after it starts again at
  // 0.
  ViewResLoader::setCallSeq(16777214);
  auto last = ViewResLoader::Load({"img/a.png"});
  auto wrapped = ViewResLoader::Load({"img/a.png"});
  EXPECT_EQ(last->substr(last->find('_')), "_16777215");
  EXPECT_EQ(wrapped->substr(wrapped->find('_')), "_0");
  ViewResLoader::Unload(last);
  ViewResLoader::Unload(wrapped);
}

TEST_F(ViewResLoaderTest, TagListsExpandViewReferencesFunctionsAndLayoutTextures) {
  writeLayout("test/hud", {"ui/hud.png"});
  writeLayout("test/city", {"ui/city.jpg", "ui/hud.png"});
  app::registerView<HudView>("test.hud");
  app::registerView<CityView>("test.city");
  app::registerView<SubCityView>("test.subcity");
  // Plain tags come first, then references and functions in list order, then the view's own layout
  // textures. Each hud reference expands to icon/hud.png and ui/hud.png, one before and one after
  // map/terrain.plist. With ui/hud.png also in the city layout, that tag appears three times.
  EXPECT_EQ(
      ViewResLoader::GetViewResTagAry("app.views.test.city"),
      (std::vector<std::string>{"icon/minibg.jpg", "spritesheets/citybldg.spritesheet", "icon/hud.png", "ui/hud.png",
                                "map/terrain.plist", "icon/hud.png", "ui/hud.png", "ui/city.jpg", "ui/hud.png"}));
  EXPECT_TRUE(ViewResLoader::GetViewResTagAry("app.views.test.subcity").empty());
  EXPECT_TRUE(ViewResLoader::GetViewResTagAry(nullptr).empty());
}

TEST_F(ViewResLoaderTest, ResItemsFromTags) {
  struct Case {
    std::string tag;
    std::string name, type, url, textures, atlas;
    std::optional<std::string> param;
  };
  // The type comes from the text after the last dot, so the dot in the folder "a.b" does no harm.
  // After an "@" the text up to the next "@" is the parameter: "hero/h1.skeleton@animation@x"
  // gives "animation". Sheets name a .pvr.ccz texture, and both sheet endings give the type
  // "spritesheet".
  const Case cases[] = {
      {"icon/city/minibg.jpg", "icon/city/minibg", "image", "icon/city/minibg.jpg", "", "", std::nullopt},
      {"a.b/pic.png", "a.b/pic", "image", "a.b/pic.png", "", "", std::nullopt},
      {"spritesheets/x.spritesheet", "spritesheets/x", "spritesheet", "spritesheets/x.plist", "spritesheets/x.pvr.ccz",
       "", std::nullopt},
      {"sheets/y.plist", "sheets/y", "spritesheet", "sheets/y.plist", "sheets/y.pvr.ccz", "", std::nullopt},
      {"hero/h1.skeleton@animation@x", "hero/h1", "skeleton", "hero/h1/skeleton.json", "hero/h1/skeleton.png",
       "hero/h1/skeleton.atlas", "animation"},
      {"fx/f.particle", "fx/f", "particle", "fx/f.plist", "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    app::ResItem item = ViewResLoader::GetResItem(c.tag);
    ASSERT_TRUE(item) << c.tag;
    EXPECT_EQ(item->name, c.name) << c.tag;
    EXPECT_EQ(item->type, c.type) << c.tag;
    EXPECT_EQ(item->url, c.url) << c.tag;
    EXPECT_EQ(item->textures, c.textures) << c.tag;
    EXPECT_EQ(item->atlas, c.atlas) << c.tag;
    EXPECT_EQ(item->param, c.param) << c.tag;
  }
  EXPECT_FALSE(ViewResLoader::GetResItem("nodot"));
  // The part from "@" on is cut off before the rule is looked up, so the error shows snd/a.wav
  // without "@x".
  EXPECT_FALSE(ViewResLoader::GetResItem("snd/a.wav@x"));
  EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{"can't get resTag nodot resItem tailTag nil",
                                                                 "can't get resTag snd/a.wav resItem tailTag wav"}));
}
