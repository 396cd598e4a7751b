// The asset updater against an update server in memory: manifests read and
// refused, the local manifest chosen, files downloaded, checked, resumed
// and committed whole, and a stop at any step of a commit leaving the old
// or the new set whole.

#include "native/assetsupdater.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/file_utils.hpp"
#include "tests/support/fake_fetcher.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace fs = std::filesystem;
using native::AssetsUpdater;
using Files = std::map<std::string, std::string>;

// The trailing slash is needed because file names are joined straight onto this text, both when
// files are served and when requests are counted.
constexpr const char* kBase = "http://update.test/";

// Sizes and hashes are worked out from the bytes themselves, so the result agrees with the files
// it describes. The map is walked in key order, so equal arguments give equal text, which lets a
// test compare a manifest on disk with a fresh call. Nothing is escaped here: a path or version
// holding a quote or backslash would break the JSON.
std::string manifestText(const std::string& version, const Files& files, const std::string& versions = "1") {
  std::string assets;
  for (const auto& [path, bytes] : files) {
    if (!assets.empty()) assets += ",";
    assets += "\"" + path + "\":{\"size\":" + std::to_string(bytes.size()) + ",\"sha256\":\"" +
              native::Sha256::of(bytes) + "\"}";
  }
  return "{\"version\":\"" + version + "\",\"versions\":\"" + versions + "\",\"assets\":{" + assets + "}}";
}

// A file that is missing reads as empty text rather than as an error, so a comparison with
// non-empty bytes simply fails.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An output stream does not make folders, so they are made first. The unnamed stream closes at the
// end of its statement, so the bytes are written out before the next line of a test reads them.
void writeAll(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Each test gets its own packaged folder, writable folder and server. Updaters made within one
// test share all three, so a second make() acts as a later start of the program on the same disk.
class AssetsUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testsupport::tempDir();
    writable_ = testsupport::tempDir();
    // FileUtils is one instance for the whole process. Its search paths are put back in TearDown,
    // or later tests would look for files in this test's folder.
    savedPaths_ = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({root_});
    // The packaged version is 1.5 with no assets. The versions used in the tests are chosen around
    // it: 1.4 is older, 1.6 newer, 2.0 of another major.
    writeAll(fs::path(root_) / "manifests/resource.manifest", manifestText("1.5", {}));
    server_ = std::make_shared<testsupport::FakeServer>();
  }
  void TearDown() override { engine::FileUtils::instance().setSearchPaths(savedPaths_); }

  std::string storage() const { return writable_ + "/tolvupdate"; }
  // The committed manifest lies beside the download folder, not in it, so removing storage() alone
  // leaves it in place.
  std::string cached() const { return writable_ + "/project.manifest"; }

  // The server offers this version.
  void serve(const std::string& version, const Files& files) {
    // Only the bytes are assigned. Other settings of an entry already on the server stay, and so
    // do files from an earlier call that the new version no longer names.
    server_->files[std::string(kBase) + "project.manifest"].bytes = manifestText(version, files);
    for (const auto& [path, bytes] : files) server_->files[kBase + path].bytes = bytes;
  }
  std::unique_ptr<AssetsUpdater> make() {
    auto u = std::make_unique<AssetsUpdater>("manifests/resource.manifest", storage(),
                                             std::make_unique<testsupport::FakeFetcher>(server_));
    u->setUpdateUrl(kBase);
    // The listener holds a pointer to the fixture, so an updater must not outlive the test that
    // made it.
    u->setEventListener([this](const AssetsUpdater::Event& e) { events_.push_back(e.code); });
    return u;
  }
  // The number of rounds is fixed and nothing here looks for the end. A stuck updater therefore
  // fails the checks that follow instead of hanging, but a test whose work needs more than 50
  // polls would be left unfinished.
  void pollUntilQuiet(AssetsUpdater& u) {
    for (int i = 0; i < 50; ++i) u.poll();
  }
  // Checks, downloads and polls until the updater is done.
  void updateTo(AssetsUpdater& u) {
    // The order matters: update() works from what the check found, so the check gets its polls
    // first.
    u.checkUpdate();
    pollUntilQuiet(u);
    u.update();
    pollUntilQuiet(u);
  }
  // This looks through all codes recorded so far, those of earlier updaters in the same test
  // included. It tells nothing about order or number.
  bool saw(int code) const { return std::find(events_.begin(), events_.end(), code) != events_.end(); }

  // The set a start finds: its version, and whether each of its files is
  // in the download folder with its manifest's bytes.
  std::string wholeVersion(const std::map<std::string, Files>& versions) {
    // Recovery runs before the updater is made, because the updater picks its local manifest while
    // it is built and should find a settled folder. A version not in the map, or a file with other
    // bytes, gives a text that equals no version, so the failed check shows the cause. Extra files
    // in the folder are not noticed.
    AssetsUpdater::recover(storage());
    auto u = make();
    const std::string v = u->localManifest().version;
    auto it = versions.find(v);
    if (it == versions.end()) return "unknown " + v;
    for (const auto& [path, bytes] : it->second)
      if (readAll(fs::path(storage()) / path) != bytes) return v + " with " + path + " wrong";
    return v;
  }

  std::string root_, writable_;
  std::vector<std::string> savedPaths_;
  std::shared_ptr<testsupport::FakeServer> server_;
  std::vector<int> events_;
};

TEST(ManifestTest, ReadsAndRefuses) {
  native::Manifest m;
  // An empty text means the manifest was accepted; otherwise the result is the error message.
  EXPECT_EQ(native::parseManifest(manifestText("1.6", {{"a/b.json", "x"}}), m), "");
  EXPECT_EQ(m.version, "1.6");
  EXPECT_EQ(m.value("versions"), "1");
  EXPECT_EQ(m.value("missing"), "");
  ASSERT_EQ(m.assets.count("a/b.json"), 1u);
  EXPECT_EQ(m.assets["a/b.json"].size, 1u);

  // This is a well-formed hash, so the rows with a bad size can fail only for their size. The row
  // with 64 capital letters shows that upper-case hex is refused.
  const std::string sha(64, 'a');
  struct Case {
    std::string text;
    std::string error;  // a part of it
  } cases[] = {
      {"", "manifest"},
      {"[]", "not an object"},
      {"{}", "\"version\" must be a text"},
      {"{\"version\":1}", "\"version\" must be a text"},
      {"{\"version\":\"1.5\",\"assets\":[1]}", "\"assets\" must be an object"},
      {"{\"version\":\"1.5\",\"assets\":{\"a\":{\"size\":-1,\"sha256\":\"" + sha + "\"}}}", "no whole size"},
      {"{\"version\":\"1.5\",\"assets\":{\"a\":{\"size\":1.5,\"sha256\":\"" + sha + "\"}}}", "no whole size"},
      {"{\"version\":\"1.5\",\"assets\":{\"a\":{\"size\":1,\"sha256\":\"ABC\"}}}", "SHA-256"},
      {"{\"version\":\"1.5\",\"assets\":{\"a\":{\"size\":1,\"sha256\":\"" + std::string(64, 'A') + "\"}}}", "SHA-256"},
      {"{\"version\":\"1.5\",\"assets\":{\"a\":3}}", "not an object"},
  };
  for (const Case& c : cases) {
    native::Manifest out;
    // A bad text that was accepted would give an empty error, in which no expected part is found,
    // so it fails here too.
    EXPECT_NE(native::parseManifest(c.text, out).find(c.error), std::string::npos) << c.text;
  }
}

TEST(ManifestTest, AssetPathsThatCouldLeaveTheFolderAreRefused) {
  // The two spellings differ where JSON needs an escape, as for a backslash or a zero byte. The
  // zero byte also needs the explicit length 3, since a plain literal would end after the first
  // letter.
  struct Case {
    std::string path;
    std::string jsonKey;  // the path as written in a manifest
  } cases[] = {{"../x", "../x"},
               {"a/../../x", "a/../../x"},
               {"/etc/passwd", "/etc/passwd"},
               {"a\\b", "a\\\\b"},
               {std::string("a\0b", 3), "a\\u0000b"},
               {"a//b", "a//b"},
               {"./a", "./a"},
               {"a/.", "a/."},
               {"a/", "a/"},
               {"", ""},
               {"C:x", "C:x"},
               {".manifest", ".manifest"},
               {"x.part", "x.part"},
               {"x.tmp", "x.tmp"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(native::isSafeAssetPath(c.path)) << c.jsonKey;
    native::Manifest m;
    const std::string text = "{\"version\":\"1.5\",\"assets\":{\"" + c.jsonKey + "\":{\"size\":1,\"sha256\":\"" +
                             std::string(64, 'a') + "\"}}}";
    EXPECT_NE(native::parseManifest(text, m).find("refused asset path"), std::string::npos) << c.jsonKey;
  }
  // Dots are refused only when they make up a whole part as "." or "..". Names that merely contain
  // or begin with them, such as "a..b" or "...", are ordinary.
  for (const char* path : {"a", "res/ui/x.json", "audio/music/loading.mp3", "a..b/c", ".hidden/x", ".../x", "..a/b"})
    EXPECT_TRUE(native::isSafeAssetPath(path)) << path;
}

TEST(ManifestTest, VersionsSplitAtTheFirstPointAndCompareAsNumbers) {
  struct Case {
    const char* version;
    const char* major;
    const char* minor;
  } splits[] = {{"1.5", "1", "5"}, {"1.2.3", "1", "2.3"}, {"1", "1", ""}, {".5", "", "5"}, {"10.0", "10", "0"}};
  for (const Case& c : splits) {
    EXPECT_EQ(native::versionMajor(c.version), c.major) << c.version;
    EXPECT_EQ(native::versionMinor(c.version), c.minor) << c.version;
  }
  // As text "1.10" would sort before "1.9"; as numbers 10 is above 9. A part that is not a number
  // counts as 0, so "1.x" equals "1.0", and a version with a further part is the newer one.
  struct Order {
    const char *a, *b;
    int sign;
  } orders[] = {{"1.10", "1.9", 1}, {"1.5", "1.5", 0}, {"1.5", "1.5.1", -1}, {"2.0", "10.0", -1}, {"1.x", "1.0", 0}};
  for (const Order& o : orders) {
    const int got = native::compareVersions(o.a, o.b);
    // Only the sign of the result is compared, so any positive or negative number will do.
    EXPECT_EQ((got > 0) - (got < 0), o.sign) << o.a << " vs " << o.b;
  }
}

// The other tests build their manifests with this same function, so a wrong hash would agree with
// itself there. These fixed values are what would show it.
TEST(ManifestTest, Sha256OfKnownTexts) {
  EXPECT_EQ(native::Sha256::of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(native::Sha256::of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(AssetsUpdaterTest, TheCachedManifestServesOnlyForThePackagedMajorAndNotOlder) {
  // Against the packaged 1.5, a cached 1.7 or 1.5 is used. 1.4 is too old, and 2.0 is newer but of
  // another major; both fall back to 1.5, and the old downloads go with them.
  struct Case {
    const char* cachedVersion;
    const char* expected;
    bool downloadsKept;
  } cases[] = {{"1.7", "1.7", true},
               {"1.5", "1.5", true},
               {"1.4", "1.5", false},
               {"2.0", "1.5", false},
               {nullptr, "1.5", false}};
  for (const Case& c : cases) {
    fs::remove_all(storage());
    fs::remove(cached());
    writeAll(fs::path(storage()) / "a.txt", "old");
    if (c.cachedVersion) writeAll(cached(), manifestText(c.cachedVersion, {{"a.txt", "old"}}));
    // Building the updater is enough to choose the manifest and drop stale downloads; no check or
    // poll is made here.
    auto u = make();
    EXPECT_TRUE(u->localLoaded());
    EXPECT_EQ(u->localManifest().version, c.expected) << (c.cachedVersion ? c.cachedVersion : "none");
    EXPECT_EQ(fs::exists(fs::path(storage()) / "a.txt"), c.downloadsKept)
        << (c.cachedVersion ? c.cachedVersion : "none");
  }
  testsupport::clearLog();
}

TEST_F(AssetsUpdaterTest, NoPackagedManifestIsReported) {
  fs::remove(fs::path(root_) / "manifests/resource.manifest");
  auto u = make();
  EXPECT_FALSE(u->localLoaded());
  u->checkUpdate();
  u->poll();
  // The whole list is compared, so a second event of any kind would fail.
  EXPECT_EQ(events_, std::vector<int>{AssetsUpdater::kNoLocalManifest});
}

TEST_F(AssetsUpdaterTest, ManifestErrorsAndUpToDate) {
  {
    auto u = make();  // nothing served
    u->checkUpdate();
    pollUntilQuiet(*u);
    EXPECT_EQ(events_.back(), AssetsUpdater::kManifestDownloadError);
  }
  server_->files[std::string(kBase) + "project.manifest"].bytes = "{not json";
  {
    auto u = make();
    u->checkUpdate();
    pollUntilQuiet(*u);
    EXPECT_EQ(events_.back(), AssetsUpdater::kManifestParseError);
  }
  // The server now offers the packaged manifest itself, so both sides are at 1.5.
  server_->files[std::string(kBase) + "project.manifest"].bytes =
      readAll(fs::path(root_) / "manifests/resource.manifest");
  {
    auto u = make();
    u->checkUpdate();
    pollUntilQuiet(*u);
    EXPECT_EQ(events_.back(), AssetsUpdater::kAlreadyUpToDate);
  }
}

TEST_F(AssetsUpdaterTest, ANewVersionIsDownloadedCheckedAndCommitted) {
  const Files v16 = {{"res/ui/a.json", "layout 1.6"}, {"audio/m.mp3", std::string(3000, 'm')}};
  serve("1.6", v16);
  auto u = make();
  u->checkUpdate();
  pollUntilQuiet(*u);
  ASSERT_TRUE(saw(AssetsUpdater::kNewVersionFound));
  u->update();
  // The total is known as soon as update() returns: 3000 bytes of audio and the 10 letters of
  // "layout 1.6".
  EXPECT_EQ(u->totalBytes(), 3000u + 10u);
  pollUntilQuiet(*u);
  EXPECT_TRUE(saw(AssetsUpdater::kUpdateFinished));
  EXPECT_EQ(u->downloadedBytes(), u->totalBytes());
  EXPECT_EQ(readAll(cached()), manifestText("1.6", v16));
  for (const auto& [path, bytes] : v16) EXPECT_EQ(readAll(fs::path(storage()) / path), bytes);
  EXPECT_FALSE(fs::exists(u->stagingPath()));
  EXPECT_FALSE(fs::exists(u->setAsidePath()));

  // 1.7 changes one file; the other is carried over from the committed set.
  const Files v17 = {{"res/ui/a.json", "layout 1.7"}, {"audio/m.mp3", std::string(3000, 'm')}};
  serve("1.7", v17);
  // The requests of the 1.6 download are forgotten, so the counts below cover only the later
  // updates.
  server_->requests.clear();
  auto next = make();
  EXPECT_EQ(next->localManifest().version, "1.6");
  updateTo(*next);
  EXPECT_EQ(server_->requestsFor(std::string(kBase) + "audio/m.mp3"), 0u);
  EXPECT_EQ(wholeVersion({{"1.7", v17}}), "1.7");

  // A committed file spoilt on disk is downloaded again, not carried over.
  const Files v18 = {{"res/ui/a.json", "layout 1.8"}, {"audio/m.mp3", std::string(3000, 'm')}};
  // The spoilt file keeps its length of 3000, so its size gives nothing away and only the hash
  // can.
  writeAll(fs::path(storage()) / "audio/m.mp3", std::string(3000, 'X'));
  serve("1.8", v18);
  auto third = make();
  updateTo(*third);
  EXPECT_EQ(server_->requestsFor(std::string(kBase) + "audio/m.mp3"), 1u);
  EXPECT_EQ(wholeVersion({{"1.8", v18}}), "1.8");
}

TEST_F(AssetsUpdaterTest, ACutTransferResumesFromTheSavedSize) {
  const std::string big(4000, 'b');
  serve("1.6", {{"big.bin", big}});
  server_->files[std::string(kBase) + "big.bin"].cutAfter = 1500;
  auto u = make();
  updateTo(*u);
  EXPECT_TRUE(saw(AssetsUpdater::kUpdateAssetError));
  EXPECT_TRUE(saw(AssetsUpdater::kUpdateFailed));
  EXPECT_EQ(fs::file_size(fs::path(u->stagingPath()) / "big.bin.part"), 1500u);
  EXPECT_FALSE(fs::exists(cached()));

  // A later start resumes the part too: the staging folder is kept.
  auto again = make();
  updateTo(*again);
  ASSERT_FALSE(server_->requests.empty());
  // The last request starts at byte 1500, where the part ended, and the remaining 2500 bytes
  // complete the file.
  EXPECT_EQ(server_->requests.back().from, 1500u);
  EXPECT_TRUE(saw(AssetsUpdater::kUpdateFinished));
  EXPECT_EQ(readAll(fs::path(storage()) / "big.bin"), big);
  testsupport::takeErrors();
}

TEST_F(AssetsUpdaterTest, BadTransfersNeverCommit) {
  struct Case {
    const char* name;
    void (*spoil)(testsupport::FakeServer::File&);
  } cases[] = {
      {"wrong bytes", [](testsupport::FakeServer::File& f) { f.wrongBytes = true; }},
      {"past its size", [](testsupport::FakeServer::File& f) { f.extra = "more"; }},
      {"fails", [](testsupport::FakeServer::File& f) { f.fail = 1000; }},
  };
  for (const Case& c : cases) {
    // Each row starts from an empty disk, so no part left by the row before can be resumed.
    fs::remove_all(writable_);
    events_.clear();
    serve("1.6", {{"f.bin", "file bytes"}});
    c.spoil(server_->files[std::string(kBase) + "f.bin"]);
    auto u = make();
    updateTo(*u);
    EXPECT_TRUE(saw(AssetsUpdater::kUpdateFailed)) << c.name;
    EXPECT_FALSE(saw(AssetsUpdater::kUpdateFinished)) << c.name;
    EXPECT_FALSE(fs::exists(cached())) << c.name;
    EXPECT_FALSE(fs::exists(fs::path(storage()) / "f.bin")) << c.name;
    EXPECT_EQ(u->failedAssets(), std::set<std::string>{"f.bin"}) << c.name;
    // A part with wrong bytes is not kept for resuming.
    if (std::string(c.name) != "fails") {
      EXPECT_FALSE(fs::exists(fs::path(u->stagingPath()) / "f.bin.part")) << c.name;
    }
  }
  testsupport::takeErrors();
}

TEST_F(AssetsUpdaterTest, AWholeFileIsSentAgainWhenTheServerIgnoresTheRange) {
  serve("1.6", {{"f.bin", std::string(100, 'f')}});
  auto& file = server_->files[std::string(kBase) + "f.bin"];
  file.cutAfter = 30;
  // The transfer stops after 30 of 100 bytes, and the retry is answered from the first byte.
  // Adding that answer to the part would give 130 bytes, so the part has to be started over.
  file.ignoreRange = true;
  auto u = make();
  updateTo(*u);
  u->downloadFailedAssets();
  pollUntilQuiet(*u);
  EXPECT_TRUE(saw(AssetsUpdater::kUpdateFinished));
  EXPECT_EQ(readAll(fs::path(storage()) / "f.bin"), std::string(100, 'f'));
  testsupport::takeErrors();
}

TEST_F(AssetsUpdaterTest, AStopAtAnyStepOfACommitLeavesOneVersionWhole) {
  // Both old files change and one is added, so a mix such as the new a.txt beside the old b.txt
  // matches neither set.
  const Files v16 = {{"a.txt", "a 1.6"}, {"b.txt", "b 1.6"}};
  const Files v17 = {{"a.txt", "a 1.7"}, {"b.txt", "b 1.7"}, {"c.txt", "c 1.7"}};
  // A type of its own lets the catch below take only the planned stop; any other exception still
  // fails the test.
  struct Stop {};
  for (const char* step : {"file", "setaside", "swap", "manifest", "cleanup"}) {
    for (int nth = 1; nth <= 3; ++nth) {
      fs::remove_all(writable_);
      serve("1.6", v16);
      {
        auto u = make();
        updateTo(*u);
      }
      ASSERT_EQ(wholeVersion({{"1.6", v16}}), "1.6");
      serve("1.7", v17);
      auto u = make();
      int seen = 0;
      bool stopped = false;
      u->commitStepHook = [&](std::string_view s) {
        // Only steps of the chosen name are counted: with "file" and 2, the first such step passes
        // and the second throws.
        if (s == step && ++seen == nth) {
          stopped = true;
          throw Stop{};
        }
      };
      try {
        updateTo(*u);
      } catch (const Stop&) {
      }
      // The updater goes away as it would when the program ends, so the check below has only the
      // disk to work from.
      u.reset();
      if (!stopped) continue;  // fewer steps of that name
      const std::string found = wholeVersion({{"1.6", v16}, {"1.7", v17}});
      EXPECT_TRUE(found == "1.6" || found == "1.7") << step << " " << nth << ": " << found;
    }
  }
  testsupport::takeErrors();
}

}  // namespace
