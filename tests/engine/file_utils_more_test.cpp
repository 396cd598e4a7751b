/*
 * Exercises the shared file utilities against real temporary folders, both the read cache and the
 * rule that removal stays inside the writable folder. The fixture points the singleton at fresh
 * folders before a test and puts the old settings back afterwards. Cache tests judge it by its
 * entry count and by reading again after the file on disk was rewritten or deleted. Removal tests
 * compare the returned bool with what std::filesystem finds afterwards, and take the captured
 * error log between steps so that each count covers just the calls before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first because ofstream does not create them. The stream is a temporary,
// so it is flushed and closed by the end of its statement and the text is on disk on return.
// Binary mode keeps byte counts exact, which the cache limits below depend on.
void writeFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class FileUtilsMore : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPaths_ = fu().searchPaths();
    savedWritable_ = fu().writablePath();
    dir_ = testsupport::tempDir() + "/";
    writable_ = testsupport::tempDir() + "/";
    // Neither searched nor writable: files here are the witnesses that a refused removal, or one
    // that meets a link, left the rest of the disk alone.
    outside_ = testsupport::tempDir() + "/";
    fu().setSearchPaths({dir_});
    fu().setWritablePath(writable_);
  }
  void TearDown() override {
    // The cache belongs to the singleton and would outlive the test; zero limits switch it off and
    // empty it, as the first cache test expects to find it.
    fu().setFileReadCache(0, 0);
    fu().setSearchPaths(savedPaths_);
    fu().setWritablePath(savedWritable_);
  }
  static engine::FileUtils& fu() { return engine::FileUtils::instance(); }
  // The marker tells a file that cannot be read from an empty one, which would give "".
  std::string read(const std::string& name) { return fu().getStringFromFile(name).value_or("<none>"); }

  std::vector<std::string> savedPaths_;
  std::string savedWritable_, dir_, writable_, outside_;
};

TEST_F(FileUtilsMore, ReadCacheIsOffUntilSetAndKeepsTheMostRecentlyRead) {
  writeFile(dir_ + "a.txt", "aaaa");
  writeFile(dir_ + "b.txt", "bbbb");
  writeFile(dir_ + "c.txt", "cccc");
  EXPECT_EQ(read("a.txt"), "aaaa");
  EXPECT_EQ(fu().cachedFileCount(), 0u);

  // 4 MiB is far above the 12 bytes in play, so here the count limit of 2 alone decides what is
  // evicted.
  fu().setFileReadCache(4 * 1024 * 1024, 2);
  EXPECT_EQ(fu().fileReadCacheBytes(), 4u * 1024 * 1024);
  EXPECT_EQ(fu().fileReadCacheCount(), 2u);
  read("a.txt");
  read("b.txt");
  // Without this read a would be the oldest when c arrives, and a would be evicted instead of b.
  read("a.txt");  // b is now the least recently read
  read("c.txt");
  EXPECT_EQ(fu().cachedFileCount(), 2u);
  // Removing b's file cannot change what a and c give: they are cached;
  // b must be read from disk, and is gone.
  fs::remove(dir_ + "b.txt");
  EXPECT_EQ(read("b.txt"), "<none>");
  EXPECT_EQ(read("a.txt"), "aaaa");
  EXPECT_EQ(read("c.txt"), "cccc");

  fu().purgeCachedEntries();
  EXPECT_EQ(fu().cachedFileCount(), 0u);
  read("a.txt");
  // A byte limit of zero is enough to switch the cache off even with room for 256 files, and a's
  // entry is dropped at once.
  fu().setFileReadCache(0, 256);
  EXPECT_EQ(fu().cachedFileCount(), 0u);
  read("a.txt");
  EXPECT_EQ(fu().cachedFileCount(), 0u);
}

TEST_F(FileUtilsMore, ReadCacheNeverServesAChangedFile) {
  fu().setFileReadCache(1024, 16);
  writeFile(dir_ + "f.txt", "first");
  EXPECT_EQ(read("f.txt"), "first");
  // Same size, written in place, and through the atomic rename.
  writeFile(dir_ + "f.txt", "other");
  // "first" and "other" are both five bytes long, so comparing sizes alone would miss this change.
  EXPECT_EQ(read("f.txt"), "other");
  ASSERT_TRUE(fu().writeStringToFile("third", dir_ + "f.txt"));
  EXPECT_EQ(read("f.txt"), "third");
  writeFile(dir_ + "f.txt", "longer text");
  EXPECT_EQ(read("f.txt"), "longer text");
}

TEST_F(FileUtilsMore, ReadCacheHoldsNoMoreBytesThanSet) {
  // With room for 16 files, just the byte limit can act: 11 bytes never fit in 10, and 6 + 5 = 11
  // pushes out the six and leaves the five.
  fu().setFileReadCache(10, 16);
  writeFile(dir_ + "big.txt", std::string(11, 'x'));
  writeFile(dir_ + "six.txt", "666666");
  writeFile(dir_ + "five.txt", "55555");
  read("big.txt");
  EXPECT_EQ(fu().cachedFileCount(), 0u) << "a file above the limit is never kept";
  read("six.txt");
  read("five.txt");  // 11 bytes together: the older goes
  EXPECT_EQ(fu().cachedFileCount(), 1u);
  fs::remove(dir_ + "six.txt");
  EXPECT_EQ(read("six.txt"), "<none>");
  EXPECT_EQ(read("five.txt"), "55555");
}

TEST_F(FileUtilsMore, RemovalOutsideTheWritableFolderIsRefused) {
  writeFile(outside_ + "keep.txt", "keep");
  fs::create_directories(outside_ + "folder");
  // Gives a path that begins with the writable folder's own text yet resolves outside it, so
  // comparing path prefixes is not enough.
  fs::create_symlink(outside_, writable_ + "out");
  const std::string writableNoSlash = writable_.substr(0, writable_.size() - 1);
  const std::string sibling = fs::path(writableNoSlash).filename().string();
  // Besides paths that leave the folder, the list holds the writable folder itself in several
  // spellings: its contents may be removed, the folder may not.
  const std::string cases[] = {
      outside_ + "keep.txt",
      writable_ + "../" + fs::path(outside_.substr(0, outside_.size() - 1)).filename().string() + "/keep.txt",
      writable_ + "out/keep.txt",  // through a link that leaves the folder
      writable_,
      writableNoSlash,
      writable_ + ".",
      writable_ + "sub/../../" + sibling,
      "",
  };
  for (const std::string& path : cases) {
    EXPECT_FALSE(fu().removeFile(path)) << path;
    EXPECT_FALSE(fu().removeDirectory(path)) << path;
    const auto errors = testsupport::takeErrors();
    // One error from each of the two calls; taking them empties the log for the next path.
    EXPECT_EQ(errors.size(), 2u) << path;
    for (const auto& e : errors) EXPECT_NE(e.find("outside the writable folder"), std::string::npos) << e;
  }
  EXPECT_EQ(fu().removeDirectory(outside_ + "folder"), false);
  testsupport::takeErrors();
  EXPECT_TRUE(fs::exists(outside_ + "keep.txt"));
  EXPECT_TRUE(fs::exists(outside_ + "folder"));
  EXPECT_TRUE(fs::exists(writable_));
}

TEST_F(FileUtilsMore, RemovesFilesAndFoldersInsideTheWritableFolder) {
  writeFile(writable_ + "project.manifest", "{}");
  writeFile(writable_ + "tolvupdate/res/a.png", "png");
  writeFile(writable_ + "tolvupdate/b.txt", "b");
  writeFile(outside_ + "target/kept.txt", "kept");
  // The tree to be deleted holds a link to a folder elsewhere; a recursive delete that followed it
  // would destroy kept.txt.
  fs::create_symlink(outside_ + "target", writable_ + "tolvupdate/link");

  // Each call refuses the other's kind and logs one error. Nothing is deleted, since the matching
  // calls below still succeed.
  EXPECT_FALSE(fu().removeFile(writable_ + "tolvupdate"));
  EXPECT_FALSE(fu().removeDirectory(writable_ + "project.manifest"));
  EXPECT_EQ(testsupport::takeErrors().size(), 2u);

  EXPECT_TRUE(fu().removeFile(writable_ + "project.manifest"));
  EXPECT_FALSE(fs::exists(writable_ + "project.manifest"));
  EXPECT_TRUE(fu().removeDirectory(writable_ + "tolvupdate/"));
  EXPECT_FALSE(fs::exists(writable_ + "tolvupdate"));
  EXPECT_TRUE(fs::exists(outside_ + "target/kept.txt")) << "a link is removed, not followed";

  // Already gone: false, and nothing to report.
  EXPECT_FALSE(fu().removeFile(writable_ + "project.manifest"));
  EXPECT_FALSE(fu().removeDirectory(writable_ + "tolvupdate/"));
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(FileUtilsMore, ALinkInsideTheFolderIsRemovedAsALink) {
  writeFile(outside_ + "kept.txt", "kept");
  fs::create_symlink(outside_ + "kept.txt", writable_ + "link.txt");
  EXPECT_TRUE(fu().removeFile(writable_ + "link.txt"));
  // symlink_status looks at the link entry itself, so the answer does not depend on the target,
  // which still exists.
  EXPECT_FALSE(fs::exists(fs::symlink_status(writable_ + "link.txt")));
  EXPECT_TRUE(fs::exists(outside_ + "kept.txt"));
}

}  // namespace
