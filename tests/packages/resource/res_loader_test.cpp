// Counting references per url, group loads and their callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.hpp"
#include "tests/packages/resource/res_fixture.hpp"
#include "tests/support/errors.hpp"

namespace app::testing {
namespace {

using Lines = std::vector<std::string>;

// Checks when the loader's count per url rises and falls, when a cached texture is freed, and in
// what order callbacks arrive. Tests write small files, register image items for them, request
// loads and then pump until the recorded callbacks have come in. A counted load takes its
// reference at the request, so counts are checked straight away while callbacks often need
// pumping. The count belongs to the url and not to the item name, so two items of one file share
// it. A texture leaves the cache only when as many releases as counted loads have been made.
class ResLoaderTest : public ResTest {
 protected:
  app::ResLoader& loader() { return res().ResLoader; }
  ResItem image(const std::string& name, const std::string& url) {
    return res().ResConfig.createCustomItem(name, "image", url);
  }
  // Three images on disk, grouped under "three".
  void threeImages() {
    for (const char* n : {"a", "b", "c"}) {
      writePng(std::string("img/") + n + ".png");
      image(n, std::string("img/") + n + ".png");
    }
    // ASSERT macros need a function that returns void, so this helper hands nothing back.
    ASSERT_TRUE(res().createGroup("three", {"a", "b", "c"}));
  }
};

// Two items share one url: the count is 2 before anything is read, yet the file is opened a single
// time. Each request still gets its own callback with its own item's name, in request order.
TEST_F(ResLoaderTest, TwoAsyncLoadsOfOneUrlCountTwoReadOnceAndCallBackInOrder) {
  writePng("img/hero.png");
  auto first = image("hero", "img/hero.png");
  auto second = image("hero_again", "img/hero.png");
  // A baseline, since the counter is compared by its difference and may already be above zero.
  const int reads = textures().fileReads();
  Calls calls;
  EXPECT_TRUE(loader().loadItemAsync(first, true, calls.record()));
  EXPECT_TRUE(loader().loadItemAsync(second, true, calls.record()));
  EXPECT_EQ(loader().refCount("img/hero.png"), 2);  // counted at the request
  // Nothing is cached yet, so neither callback may run inside the request; both wait for the pump.
  EXPECT_EQ(calls.size(), 0u);
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls.names, (Lines{"hero", "hero_again"}));
  EXPECT_EQ(textures().fileReads(), reads + 1);
  EXPECT_TRUE(loggedInfo("loadItemAsync item hero load complete isCache:true"));
  EXPECT_EQ(loader().refCount("img/hero.png"), 2);

  // Count 2: only the count falls. Count 1: freed at once.
  loader().unloadRes(first);
  EXPECT_EQ(loader().refCount("img/hero.png"), 1);
  EXPECT_TRUE(cached("img/hero.png"));
  loader().unloadRes(second);
  EXPECT_EQ(loader().refCount("img/hero.png"), 0);
  EXPECT_FALSE(cached("img/hero.png"));
  EXPECT_TRUE(loggedInfo("unloadRes hero_again"));
  // The log gives the count found before the release: hero_again is released at 1, logs 1.0 and
  // leaves 0.
  EXPECT_TRUE(loggedInfo("hero_again ref count = 1.0"));

  // A url holding no reference: nothing but the log lines.
  testsupport::clearLog();
  loader().unloadRes(first);
  EXPECT_EQ(testsupport::infoLines(), (Lines{"unloadRes hero", "hero ref count = 0.0"}));
}

// Two requests are outstanding, but queued() is 1 and not 2: the request being read is no longer
// counted as waiting. The second url starts loading only when the first is done.
TEST_F(ResLoaderTest, TheImageLoaderKeepsOneReadInFlight) {
  writePng("img/one.png");
  writePng("img/two.png");
  Calls calls;
  loader().loadItemAsync(image("one", "img/one.png"), calls.record());
  loader().loadItemAsync(image("two", "img/two.png"), calls.record());
  // loading() and queued() are reached through the concrete type, so the cast is checked for null
  // before use.
  auto imageLoader = std::dynamic_pointer_cast<ImageAnalyzer>(loader().getAnalyzer("image"));
  ASSERT_NE(imageLoader, nullptr);
  EXPECT_TRUE(imageLoader->loading());
  EXPECT_EQ(imageLoader->queued(), 1u);
  EXPECT_TRUE(textures().isLoading("img/one.png"));
  EXPECT_FALSE(textures().isLoading("img/two.png"));
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls.names, (Lines{"one", "two"}));
  EXPECT_FALSE(imageLoader->loading());
  res().unloadRes("one");
  res().unloadRes("two");
  EXPECT_FALSE(cached("img/one.png"));
  EXPECT_FALSE(cached("img/two.png"));
}

// The last release while the read is in flight frees nothing (the texture
// is not cached yet); the texture that then arrives stays cached with no
// reference, and a later request finds it without a read.
TEST_F(ResLoaderTest, ReleasingDuringTheReadLeavesTheArrivalCachedWithoutReference) {
  writePng("img/late.png");
  auto item = image("late", "img/late.png");
  Calls calls;
  loader().loadItemAsync(item, calls.record());
  // Takes the count from 1 back to 0 but does not cancel the request: its callback is still
  // awaited below.
  loader().unloadRes(item);
  EXPECT_EQ(loader().refCount("img/late.png"), 0);
  EXPECT_FALSE(cached("img/late.png"));
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  EXPECT_EQ(calls.names, Lines{"late"});
  ASSERT_TRUE(cached("img/late.png"));
  EXPECT_EQ(loader().refCount("img/late.png"), 0);
  const int reads = textures().fileReads();
  // The texture is cached now, so this request takes the count from 0 to 1 and calls back before
  // it returns. That is why no pump follows.
  loader().loadItemAsync(item, calls.record());
  EXPECT_EQ(calls.size(), 2u) << "cached: completes at once";
  EXPECT_EQ(textures().fileReads(), reads);
  // With the count at 1 and the texture in the cache, this release frees it, unlike the one made
  // during the read.
  loader().unloadRes(item);
  EXPECT_FALSE(cached("img/late.png"));
}

// The count goes 1, 0, 1 while the texture is still on its way. Both requests call back, and since
// the count is 1 afterwards, a single release frees the texture.
TEST_F(ResLoaderTest, AReferenceTakenAgainBeforeTheArrivalKeepsTheTexture) {
  writePng("img/again.png");
  auto item = image("again", "img/again.png");
  Calls calls;
  loader().loadItemAsync(item, calls.record());
  loader().unloadRes(item);
  loader().loadItemAsync(item, calls.record());
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 2; }));
  EXPECT_TRUE(cached("img/again.png"));
  EXPECT_EQ(loader().refCount("img/again.png"), 1);
  loader().unloadRes(item);
  EXPECT_FALSE(cached("img/again.png"));
}

// With isCache false neither the asynchronous nor the synchronous load touches the count. A
// release then finds 0 and leaves the texture where it is.
TEST_F(ResLoaderTest, ALoadWithoutCacheTakesNoReference) {
  writePng("img/free.png");
  auto item = image("free", "img/free.png");
  Calls calls;
  loader().loadItemAsync(item, false, calls.record());
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  EXPECT_TRUE(loggedInfo("loadItemAsync item free load complete isCache:false"));
  EXPECT_EQ(loader().refCount("img/free.png"), 0);
  loader().unloadRes(item);
  EXPECT_TRUE(cached("img/free.png")) << "never counted, so never freed here";
  loader().loadItem(item, false);
  EXPECT_EQ(loader().refCount("img/free.png"), 0);
  // Taken out by hand, because a release through the loader frees nothing while the count is 0.
  textures().removeTexture("img/free.png");
}

// The synchronous load leaves all three images cached, so the later group loads have nothing to
// wait for and call back before they return. Each group load still adds one reference to each
// item, so the counts go 1, 2, 3.
TEST_F(ResLoaderTest, AGroupAllCachedCompletesBeforeLoadGroupReturns) {
  threeImages();
  res().loadGroupSync("three");
  EXPECT_TRUE(loggedInfo("group total item:3.0"));
  EXPECT_EQ(loader().refCount("img/a.png"), 1);
  Calls calls;
  // The list after the callback is handed on to it: the 7 comes back as its first extra argument.
  res().loadGroup("three", true, calls.record(), {core::Value(7)});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls.names, Lines{"three"});
  ASSERT_EQ(calls.extras[0].size(), 1u);
  EXPECT_EQ(calls.extras[0][0], core::Value(7));
  EXPECT_EQ(loader().refCount("img/b.png"), 2);

  // Without isCache the callback takes its place and a reference is taken.
  res().loadGroup("three", calls.record(), {core::Value("x")});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls.extras[1][0], core::Value("x"));
  EXPECT_EQ(loader().refCount("img/c.png"), 3);

  // Three releases answer three loads: the synchronous one, the one with isCache and the one
  // without. The counts fall 3, 2, 1, 0, and the textures go with the last.
  for (int i = 0; i < 3; ++i) res().unloadRes("three");
  for (const char* url : {"img/a.png", "img/b.png", "img/c.png"}) {
    EXPECT_EQ(loader().refCount(url), 0) << url;
    EXPECT_FALSE(cached(url)) << url;
  }
}

// For three items the progress function sees 0, 1 and 2 loaded; there is no 3/3, since the
// completion callback takes its place.
TEST_F(ResLoaderTest, GroupProgressSeesZeroToTotalLessOneThenCompletes) {
  threeImages();
  struct Run {
    bool cachedFirst;
  };
  // The first pass reads from disk and the second finds everything cached; the reports must be the
  // same in both.
  for (const Run run : {Run{false}, Run{true}}) {
    // Passing false keeps this load uncounted. The progress load then holds the only reference, so
    // the one release at the end of the pass frees the images.
    if (run.cachedFirst) res().loadGroupSync("three", false);
    Lines seen;
    // Both lambdas hold seen by reference, so the load has to finish within the pass, before seen
    // goes out of scope.
    res().loadGroupProgress(
        "three", [&](int loaded, int total) { seen.push_back(std::to_string(loaded) + "/" + std::to_string(total)); },
        [&](const std::string& name, core::Args) { seen.push_back("done " + name); });
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (Lines{"0/3", "1/3", "2/3", "done three"})) << run.cachedFirst;
    res().unloadRes("three");
  }
  EXPECT_FALSE(cached("img/a.png"));
}

TEST_F(ResLoaderTest, AnEmptyGroupCompletesAtOnce) {
  // Creation succeeds although no item is registered under the name, which leaves a group without
  // items.
  ASSERT_TRUE(res().createGroup("void", {"nothing"}));
  testsupport::takeErrors();  // "add item failed!"
  Calls calls;
  res().loadGroup("void", calls.record());
  res().loadGroupProgress(
      "void", [](int, int) { ADD_FAILURE() << "no items, no progress"; }, calls.record());
  // No pump comes before this check: with nothing to wait for, both calls complete before they
  // return.
  EXPECT_EQ(calls.names, (Lines{"void", "void"}));
}

// A missing file is reported and its group still completes.
TEST_F(ResLoaderTest, AMissingImageIsReportedAndTheGroupCompletes) {
  struct Case {
    bool placeholders;
    bool errorLine;
  };
  // With placeholder art off, the missing file is an error line and nothing is cached. With it on,
  // the same text is only an info line and a placeholder texture is cached under the missing url.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    engine::assets::setPlaceholderArt(c.placeholders);
    // Each case has a url of its own, so nothing cached for one can answer the other.
    const std::string url = std::string("img/none_such_") + (c.placeholders ? "on" : "off") + ".png";
    writePng("img/here.png");
    image("here", "img/here.png");
    image("gone", url);
    // The second pass creates g again, now with another url behind gone, and this has to succeed
    // as well.
    ASSERT_TRUE(res().createGroup("g", {"here", "gone"}, true));
    testsupport::clearLog();
    Calls calls;
    res().loadGroup("g", calls.record());
    ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; })) << "placeholders " << c.placeholders;
    const std::string report = "file " + url + " not exist";
    if (c.errorLine) {
      EXPECT_EQ(testsupport::takeErrors(), Lines{report});
      EXPECT_FALSE(cached(url));
    } else {
      EXPECT_TRUE(testsupport::takeErrors().empty());
      EXPECT_TRUE(loggedInfo(report));
      // An ASSERT, because the next line dereferences the cached texture.
      ASSERT_TRUE(cached(url));
      EXPECT_EQ(textures().getTextureForKey(url)->width(), engine::assets::kPlaceholderSize);
    }
    res().unloadRes("g");
    EXPECT_FALSE(cached(url));
    EXPECT_FALSE(cached("img/here.png"));
  }
}

// The synchronous load counts the request even though no texture came of it. The caller therefore
// owes a release just as after a good load: 1, then 0.
TEST_F(ResLoaderTest, AMissingImageLoadedSynchronouslyIsReportedAndStillCounted) {
  engine::assets::setPlaceholderArt(false);
  auto item = image("gone", "img/gone.png");
  res().loadRes("gone");
  EXPECT_EQ(testsupport::takeErrors(), Lines{"file img/gone.png not exist"});
  EXPECT_EQ(loader().refCount("img/gone.png"), 1);
  res().unloadRes("gone");
  EXPECT_EQ(loader().refCount("img/gone.png"), 0);
}

TEST_F(ResLoaderTest, AnUnreadableImageCallsBackThenReportsAndTheQueueMovesOn) {
  engine::assets::setPlaceholderArt(false);
  // The file exists but holds no picture, so this takes another path than a missing file and gives
  // another message.
  write("img/broken.png", "this is no picture");
  writePng("img/fine.png");
  Lines order;
  // Each callback notes its name and how many errors were logged by then. Broken sees 0 and fine
  // sees 1, which places the report between the two callbacks.
  auto log = [&](const std::string& name, core::Args) {
    order.push_back(name);
    int errors = 0;
    // Reads the log without emptying it; takeErrors here would remove the line that is checked at
    // the end.
    for (const auto& line : testsupport::loggedLines()) errors += line.error;
    order.push_back("errors so far " + std::to_string(errors));
  };
  res().loadCustomItem(image("broken", "img/broken.png"), log);
  res().loadCustomItem(image("fine", "img/fine.png"), log);
  // Two callbacks push two entries each, hence 4.
  ASSERT_TRUE(pumpUntil([&] { return order.size() == 4; }));
  // The report comes after the request's own callback.
  EXPECT_EQ(order, (Lines{"broken", "errors so far 0", "fine", "errors so far 1"}));
  const Lines errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  // rfind from position 0 tests for a prefix, so whatever follows glErr is left open.
  EXPECT_EQ(errors[0].rfind("can't load image img/broken.png glErr ", 0), 0u) << errors[0];
  res().unloadRes("broken");
  res().unloadRes("fine");
}

// An error raised in a callback is logged with its text and goes no further, so the second request
// still runs. Only that second callback records, hence one call.
TEST_F(ResLoaderTest, ACallbackThatRaisesIsReportedAndTheNextRequestStillRuns) {
  writePng("img/one.png");
  writePng("img/two.png");
  Calls calls;
  res().loadCustomItem(image("one", "img/one.png"), [](const std::string&, core::Args) { core::raise("boom"); });
  res().loadCustomItem(image("two", "img/two.png"), calls.record());
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  EXPECT_EQ(testsupport::takeErrors(), Lines{"boom"});
  // The reference of one was taken at the request, so it is released like the other although its
  // callback raised.
  res().unloadRes("one");
  res().unloadRes("two");
}

// No loader takes the kind particle. The asynchronous request returns false without a reference or
// a callback, so a caller must not wait for one, while the synchronous load raises. Inside a group
// the item is logged and passed over, and the group completes on the image alone.
TEST_F(ResLoaderTest, KindsWithoutALoaderAreRefusedAndDoNotHoldAGroupBack) {
  auto spark = res().ResConfig.createCustomItem("spark", "particle", "fx/spark.plist");
  Calls calls;
  EXPECT_FALSE(loader().loadItemAsync(spark, calls.record()));
  EXPECT_EQ(loader().refCount("fx/spark.plist"), 0);
  EXPECT_EQ(calls.size(), 0u);
  EXPECT_NE(testsupport::errorOf([&] { res().loadRes("spark"); }), "");

  writePng("img/a.png");
  image("a", "img/a.png");
  ASSERT_TRUE(res().createGroup("mixed", {"a", "spark"}));
  res().loadGroup("mixed", calls.record());
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  EXPECT_TRUE(loggedInfo("group mixed: no loader takes spark of kind particle"));
  res().unloadRes("mixed");
  EXPECT_FALSE(cached("img/a.png"));
}

// An unknown name raises out of the call itself. The three calls that are given a callback never
// run it, so the error is the only answer a caller gets.
TEST_F(ResLoaderTest, UnknownNamesAreScriptErrors) {
  Calls calls;
  EXPECT_EQ(testsupport::errorOf([&] { res().loadRes("nope"); }), "RES: no resource item named \"nope\"");
  EXPECT_EQ(testsupport::errorOf([&] { res().loadResAsync("nope", calls.record()); }),
            "RES: no resource item named \"nope\"");
  EXPECT_EQ(testsupport::errorOf([&] { res().loadGroup("nope", calls.record()); }),
            "RES: no resource group named \"nope\"");
  // The null progress function does no harm here, since the group name is refused before any
  // progress is reported.
  EXPECT_EQ(testsupport::errorOf([&] { res().loadGroupProgress("nope", nullptr, calls.record()); }),
            "RES: no resource group named \"nope\"");
  EXPECT_EQ(testsupport::errorOf([&] { res().loadGroupSync("nope"); }), "RES: no resource group named \"nope\"");
  EXPECT_EQ(calls.size(), 0u);
}

// No item is registered for this file. The path serves as name and url at once: the callback
// receives it, the count is kept under it and unloadRes accepts it. Another kind than image is
// logged as an error and not raised.
TEST_F(ResLoaderTest, LoadByPathTakesImagesOnlyAndTheirPathReleasesThem) {
  writePng("icon/gold.png");
  Calls calls;
  res().loadResByPath("icon/gold.png", "spritesheet", calls.record());
  EXPECT_EQ(testsupport::takeErrors(), Lines{"only surpport image type for now!!"});
  res().loadResByPath("icon/gold.png", "image", calls.record(), {core::Value(1), core::Value(2)});
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  EXPECT_EQ(calls.names, Lines{"icon/gold.png"});
  EXPECT_EQ(calls.extras[0].size(), 2u);
  EXPECT_EQ(loader().refCount("icon/gold.png"), 1);
  res().unloadRes("icon/gold.png");
  EXPECT_FALSE(cached("icon/gold.png"));
}

// unloadRes looks for a group of that name before an item. The group's only member falls from 1 to
// 0, while the item called both keeps its count of 1.
TEST_F(ResLoaderTest, ReleasingANameThatIsAGroupAndAnItemReleasesTheGroup) {
  writePng("img/a.png");
  writePng("img/both.png");
  image("a", "img/a.png");
  image("both", "img/both.png");
  ASSERT_TRUE(res().createGroup("both", {"a"}));
  res().loadRes("a");
  res().loadRes("both");
  res().unloadRes("both");
  EXPECT_EQ(loader().refCount("img/a.png"), 0);
  EXPECT_EQ(loader().refCount("img/both.png"), 1);
  EXPECT_NE(res().getGroupByName("both"), nullptr) << "the group stays registered";
  // Passing the item instead of its name goes round the group, which is how an item is released
  // when a group shares its name.
  res().unloadRes(res().ResConfig.getResItemInfo("both"));
  EXPECT_FALSE(cached("img/both.png"));
}

// unloadResAll does not set counts to zero. Here it releases x three times: through g1, through g2
// and as an item. Four loads leave 4 - 3 = 1, so the texture stays; the second call brings the
// count to 0, and its remaining releases find nothing to do.
TEST_F(ResLoaderTest, UnloadAllReleasesOncePerGroupAndOncePerItem) {
  writePng("img/x.png");
  image("x", "img/x.png");
  ASSERT_TRUE(res().createGroup("g1", {"x"}));
  ASSERT_TRUE(res().createGroup("g2", {"x"}));
  for (int i = 0; i < 4; ++i) res().loadRes("x");
  res().unloadResAll();
  EXPECT_EQ(loader().refCount("img/x.png"), 1);
  EXPECT_TRUE(cached("img/x.png"));
  res().unloadResAll();
  EXPECT_EQ(loader().refCount("img/x.png"), 0);
  EXPECT_FALSE(cached("img/x.png"));
}

TEST_F(ResLoaderTest, DumpLogsEveryCountAndEachLoader) {
  writePng("img/x.png");
  image("x", "img/x.png");
  res().loadRes("x");
  res().loadRes("x");
  // Cleared after the loads, so the searches below see only what dump writes.
  testsupport::clearLog();
  res().dump();
  EXPECT_TRUE(loggedInfo("res img/x.png refcount=2.0"));
  // One texture gives one line in the cache's description, however many references the loader
  // counts for it.
  EXPECT_EQ(infoHolding("\"img/x.png\" rc="), 1) << "the texture cache's own description";
  res().unloadRes("x");
  res().unloadRes("x");
}

}  // namespace
}  // namespace app::testing
