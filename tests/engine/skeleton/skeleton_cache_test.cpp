/*
 * Exercises the process-wide SkeletonDataCache together with the nodes built from its data:
 * blocking loads, background loads, removal, error texts and the placeholder for missing files. A
 * background load reads elsewhere and queues its result, and the callback runs on this thread when
 * pollCompleted is called, either by a test or by a Director step. The cache, the placeholder
 * switch and the Director are shared by the tests, so the fixture clears or restores them around
 * each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "tests/engine/skeleton/skeleton_test_util.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::skeleton {
namespace {

using testing::fixture;

std::string json(const std::string& folder) { return fixture(folder + "/skeleton.json"); }
std::string atlas(const std::string& folder) { return fixture(folder + "/skeleton.atlas"); }

class SkeletonCacheTest : public ::testing::Test {
 protected:
  // Emptying the cache first matters: data left by an earlier test would turn a load under test
  // into a cache hit. The placeholder switch is saved because several tests change it.
  void SetUp() override {
    saved_ = assets::placeholderArt();
    SkeletonDataCache::instance().removeAll();
  }
  void TearDown() override {
    assets::setPlaceholderArt(saved_);
    SkeletonDataCache::instance().removeAll();
    Director::instance().reset();
  }
  // Polls until done or a bounded number of rounds has passed.
  static void waitFor(const bool& done) {
    // The reference is read again each round, after the polls that may run the callback setting
    // it. No atomic is needed, since the callbacks run on this thread. The bound turns a callback
    // that does not come into a failed assertion instead of a hang.
    for (int i = 0; i < 200000 && !done; ++i) {
      SkeletonDataCache::instance().pollCompleted();
      assets::TextureCache::instance().pollCompleted();
      if (!done) std::this_thread::yield();
    }
  }
  bool saved_ = true;
};

TEST_F(SkeletonCacheTest, LoadsOnceAndSharesTheData) {
  auto& cache = SkeletonDataCache::instance();
  LoadedSkeleton first = cache.addSkeletonData(json("chain"), atlas("chain"));
  ASSERT_TRUE(first.data) << first.error;
  EXPECT_FALSE(first.placeholder);
  ASSERT_TRUE(first.data->atlas.pages[0].texture);
  EXPECT_EQ(first.data->atlas.pages[0].texture->width(), 8);
  LoadedSkeleton second = cache.addSkeletonData(json("chain"), atlas("chain"));
  // Compares pointers, so a second parse with equal contents would fail here.
  EXPECT_EQ(first.data, second.data);
  EXPECT_EQ(cache.getSkeletonData(json("chain")), first.data);
  EXPECT_NE(cache.description().find("3 bones, 2 animations"), std::string::npos) << cache.description();
}

TEST_F(SkeletonCacheTest, RemoveForgetsButNodesKeepTheirData) {
  auto& cache = SkeletonDataCache::instance();
  auto made = SkeletonNode::createFromFiles(json("chain"), atlas("chain"));
  ASSERT_TRUE(made.node) << made.error;
  // Removal drops only the cache's own hold on the data. The node made before it must go on
  // finding its animation and its bones.
  cache.removeSkeletonData(json("chain"));
  EXPECT_FALSE(cache.getSkeletonData(json("chain")));
  EXPECT_TRUE(made.node->setAnimation(0, "swing", true));
  made.node->update(0.5f);
  EXPECT_TRUE(made.node->boneWorldPosition("hand"));
}

TEST_F(SkeletonCacheTest, BadFilesGiveAnErrorNamingTheFile) {
  struct Case {
    const char* folder;
    std::string file;
    const char* expected;
  };
  // Runs with placeholders on and off, because a placeholder stands in only for missing files. A
  // file that exists but cannot be parsed is an error under both settings.
  for (bool placeholders : {true, false}) {
    assets::setPlaceholderArt(placeholders);
    for (const Case& c : {Case{"missing_bones", json("missing_bones"), ":1: bones: no bones"},
                          Case{"truncated_atlas", atlas("truncated_atlas"), ":9: bad \"xy\" of region \"box\""}}) {
      LoadedSkeleton loaded = SkeletonDataCache::instance().addSkeletonData(json(c.folder), atlas(c.folder));
      EXPECT_FALSE(loaded.data) << c.folder;
      // rfind with position 0 is a starts-with test, so the file name must open the message.
      EXPECT_EQ(loaded.error.rfind(c.file + ":", 0), 0u) << loaded.error;  // then the line
      EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
      auto made = SkeletonNode::createFromFiles(json(c.folder), atlas(c.folder));
      EXPECT_FALSE(made.node);
      EXPECT_EQ(made.error, loaded.error);
    }
  }
}

TEST_F(SkeletonCacheTest, MissingSkeletonIsAPlaceholderWithOneInfoLinePerName) {
  assets::setPlaceholderArt(true);
  testsupport::clearLog();
  // The name must be one that no other test loads: the info line is given once per name and the
  // record of it outlives the cache, so an earlier use would leave zero lines to count here.
  const std::string name = "skeleton/soldier/missing_for_test";
  auto& cache = SkeletonDataCache::instance();
  LoadedSkeleton a = cache.addSkeletonData(name + "/skeleton.json", name + "/skeleton.atlas");
  ASSERT_TRUE(a.data) << a.error;
  EXPECT_TRUE(a.placeholder);
  EXPECT_TRUE(a.data->placeholder);
  ASSERT_TRUE(a.data->atlas.pages[0].texture);
  EXPECT_EQ(a.data->atlas.pages[0].texture->width(), 64);
  // Forces the second load down the missing-file path again, so a count of one shows that the line
  // itself is held back, not just that the cache answered.
  cache.removeAll();
  LoadedSkeleton b = cache.addSkeletonData(name + "/skeleton.json", name + "/skeleton.atlas");
  ASSERT_TRUE(b.data);
  int lines = 0;
  for (const auto& l : testsupport::infoLines())
    lines += l == "skeleton " + name + " is missing: a placeholder stands in";
  EXPECT_EQ(lines, 1);

  // Any animation name plays the placeholder's own, so callers' end
  // callbacks still come.
  auto node = SkeletonNode::create(b.data);
  int completes = 0;
  node->setCompleteListener([&](const TrackEntry&) { ++completes; });
  ASSERT_TRUE(node->setAnimation(0, "attack", false));
  // One step of 2 seconds runs past the end of the unlooped animation, which must complete once,
  // not once per length passed.
  node->update(2);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(node->boneWorldPosition("anchor_hpbar"));
}

TEST_F(SkeletonCacheTest, MissingSkeletonWithoutPlaceholdersIsAnError) {
  assets::setPlaceholderArt(false);
  const std::string missing = fixture("nowhere/skeleton.json");
  LoadedSkeleton loaded = SkeletonDataCache::instance().addSkeletonData(missing, fixture("nowhere/skeleton.atlas"));
  EXPECT_FALSE(loaded.data);
  EXPECT_EQ(loaded.error, "skeleton file not found: " + missing);
}

TEST_F(SkeletonCacheTest, AsyncLoadCallsBackOnTheMainThreadOnceForTwoCalls) {
  auto& cache = SkeletonDataCache::instance();
  std::vector<LoadedSkeleton> results;
  bool done = false;
  const std::thread::id main = std::this_thread::get_id();
  cache.addSkeletonDataAsync(json("chain"), atlas("chain"), 1, [&](const LoadedSkeleton& l) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    results.push_back(l);
  });
  cache.addSkeletonDataAsync(json("chain"), atlas("chain"), 1, [&](const LoadedSkeleton& l) {
    results.push_back(l);
    done = true;
  });
  EXPECT_TRUE(cache.isLoading(json("chain")));
  // Holds however fast the read is, since a finished load still waits for a poll before its
  // callbacks run.
  EXPECT_TRUE(results.empty());
  waitFor(done);
  // Only the second callback sets done, so two results prove that the first call was answered as
  // well and not replaced by the second.
  ASSERT_EQ(results.size(), 2u);
  ASSERT_TRUE(results[0].data) << results[0].error;
  EXPECT_EQ(results[0].data, results[1].data);
  EXPECT_FALSE(cache.isLoading(json("chain")));
  EXPECT_EQ(cache.getSkeletonData(json("chain")), results[0].data);

  // Cached: the callback runs before the call returns.
  bool called = false;
  cache.addSkeletonDataAsync(json("chain"), atlas("chain"), 1, [&](const LoadedSkeleton& l) {
    called = true;
    EXPECT_EQ(l.data, results[0].data);
  });
  EXPECT_TRUE(called);
}

// After waitForLoads the reads are done, but callbacks still come only from
// the next poll, on the main thread.
TEST_F(SkeletonCacheTest, WaitForLoadsFinishesTheReadsAndLeavesTheCallbacksToThePoll) {
  auto& cache = SkeletonDataCache::instance();
  int called = 0;
  cache.addSkeletonDataAsync(json("chain"), atlas("chain"), 1, [&](const LoadedSkeleton& l) {
    EXPECT_TRUE(l.data) << l.error;
    ++called;
  });
  cache.waitForLoads();
  EXPECT_EQ(called, 0);
  // A load counts as loading until its callback has been delivered, not just until its file has
  // been read.
  EXPECT_TRUE(cache.isLoading(json("chain")));
  cache.pollCompleted();
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(cache.isLoading(json("chain")));
  cache.waitForLoads();  // nothing in flight: returns at once
}

TEST_F(SkeletonCacheTest, AsyncLoadCompletesFromTheDirectorsFrame) {
  bool done = false;
  LoadedSkeleton result;
  SkeletonDataCache::instance().addSkeletonDataAsync(json("missing_bones"), atlas("missing_bones"), 1,
                                                     [&](const LoadedSkeleton& l) {
                                                       result = l;
                                                       done = true;
                                                     });
  for (int i = 0; i < 200000 && !done; ++i) {
    // Nothing here polls the cache directly, so the callback can only come from the Director's
    // step. The failing fixture also shows that errors arrive through the same callback, with
    // empty data.
    Director::instance().step(1.0f / 60);
    if (!done) std::this_thread::yield();
  }
  ASSERT_TRUE(done);
  EXPECT_FALSE(result.data);
  EXPECT_NE(result.error.find("no bones"), std::string::npos) << result.error;
}

TEST_F(SkeletonCacheTest, ShippedWalkerPlaysItsWalk) {
  const std::string dir = std::string(GAME_SOURCE_DIR) + "/res/skeleton/walker/";
  auto made = SkeletonNode::createFromFiles(dir + "skeleton.json", dir + "skeleton.atlas");
  ASSERT_TRUE(made.node) << made.error;
  EXPECT_FALSE(made.placeholder);
  std::vector<std::string> sounds;
  made.node->setEventListener([&](const TrackEntry&, const AnimationEvent& ev) {
    if (ev.name == "sound") sounds.push_back(ev.stringValue);
  });
  ASSERT_TRUE(made.node->setAnimation(0, "walk", true));
  // Sixty steps of 1/60 cover about one second of the walk. The sounds are compared as an ordered
  // list, so a missing, repeated or swapped event fails.
  for (int i = 0; i < 60; ++i) made.node->update(1.0f / 60);
  EXPECT_EQ(sounds, (std::vector<std::string>{"step", "step2"}));
  EXPECT_TRUE(made.node->boneWorldPosition("anchor_top"));
}

}  // namespace
}  // namespace engine::skeleton
