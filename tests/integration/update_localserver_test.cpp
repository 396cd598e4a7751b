// The asset updater over libcurl against localserver's update side: files
// with ranges, and the controls that fail, cut and spoil a file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/file_utils.hpp"
#include "native/assetsupdater.hpp"
#include "tests/support/log_capture.hpp"
#include "tools/localserver/httpside.hpp"
#include "tools/localserver/updatefiles.hpp"

namespace {

namespace fs = std::filesystem;
using native::AssetsUpdater;

// Takes the asset updater from a local 1.5 to a served 1.6 over real HTTP and looks at what lands
// on disk. The fixture writes both trees in SetUp; a test then calls serve(), updater() and
// download() in that order, since the updater's address needs the port of a started server. Events
// reach the tests through a single field that the listener overwrites and the wait loop reads
// after each poll. A last test checks the control lines without any server.
void writeAll(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string, so a comparison with expected content
// fails without an exception.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Size and hash come from the same map that SetUp writes to the served folder, so an unspoiled
// transfer matches its entry. For big.mp3 the size is 300000.
std::string manifest(const std::string& version, const std::map<std::string, std::string>& files) {
  std::string assets;
  for (const auto& [path, bytes] : files) {
    if (!assets.empty()) assets += ",";
    assets += "\"" + path + "\":{\"size\":" + std::to_string(bytes.size()) + ",\"sha256\":\"" +
              native::Sha256::of(bytes) + "\"}";
  }
  return "{\"version\":\"" + version + "\",\"versions\":\"1\",\"assets\":{" + assets + "}}";
}

class UpdateLocalServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testsupport::tempDir();
    served_ = testsupport::tempDir();
    writable_ = testsupport::tempDir();
    savedPaths_ = engine::FileUtils::instance().searchPaths();
    // The temporary root is the only search path, so the relative manifest name given to the
    // updater resolves to the 1.5 written below.
    engine::FileUtils::instance().setSearchPaths({root_});
    writeAll(fs::path(root_) / "manifests/resource.manifest", manifest("1.5", {}));
    for (const auto& [path, bytes] : files_) writeAll(fs::path(served_) / path, bytes);
    writeAll(fs::path(served_) / "project.manifest", manifest("1.6", files_));
  }
  void TearDown() override { engine::FileUtils::instance().setSearchPaths(savedPaths_); }

  // The default controls spoil nothing. Controls are handed over at construction, so a test has to
  // fill them in before this call.
  void serve(localserver::UpdateFiles::Controls controls = {}) {
    update_ = std::make_unique<localserver::UpdateFiles>(served_, std::move(controls));
    update_->mount(http_.server());
    http_.start(0);
  }
  std::unique_ptr<AssetsUpdater> updater() {
    auto u = std::make_unique<AssetsUpdater>("manifests/resource.manifest", writable_ + "/tolvupdate");
    u->setUpdateUrl("http://127.0.0.1:" + std::to_string(http_.port()) + localserver::UpdateFiles::kPrefix);
    // Only the latest code is kept. The listener captures the fixture, so the updater must not be
    // polled after the fixture is gone.
    u->setEventListener([this](const AssetsUpdater::Event& e) { last_ = e.code; });
    return u;
  }
  // Polls until an event of one of the codes arrives (or 20 s pass).
  int until(AssetsUpdater& u, std::initializer_list<int> codes) {
    // Forgets the previous outcome, so a second wait for the same code needs a new event. It also
    // drops whatever was raised before the wait, so the awaited event has to come out of poll().
    last_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      u.poll();
      for (int c : codes)
        if (last_ == c) return c;
    }
    // Timed out. The result matches none of the awaited codes, so the caller's comparison fails.
    return -1;
  }
  int download(AssetsUpdater& u) {
    u.checkUpdate();
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_EQ(until(u, {AssetsUpdater::kNewVersionFound}), AssetsUpdater::kNewVersionFound);
    u.update();
    return until(u, {AssetsUpdater::kUpdateFinished, AssetsUpdater::kUpdateFailed});
  }

  // One small file and one large enough to be cut midway, so that a resume has something left to
  // fetch.
  std::map<std::string, std::string> files_ = {{"res/ui/a.json", "{\"a\": 16}"},
                                               {"audio/big.mp3", std::string(300000, 'x')}};
  std::string root_, served_, writable_;
  std::vector<std::string> savedPaths_;
  localserver::HttpSide http_;
  std::unique_ptr<localserver::UpdateFiles> update_;
  int last_ = -1;
};

TEST_F(UpdateLocalServerTest, DownloadsAndCommits) {
  serve();
  auto u = updater();
  EXPECT_EQ(download(*u), AssetsUpdater::kUpdateFinished);
  EXPECT_EQ(readAll(writable_ + "/tolvupdate/audio/big.mp3"), std::string(300000, 'x'));
  EXPECT_EQ(readAll(writable_ + "/project.manifest"), readAll(fs::path(served_) / "project.manifest"));
}

TEST_F(UpdateLocalServerTest, ACutFileResumesAndAWrongOneNeverCommits) {
  localserver::UpdateFiles::Controls controls;
  // With a count of 1 each, a.json is bad in two rounds, refused and then spoiled, while big.mp3
  // is bad only in the first.
  controls.cut["audio/big.mp3"] = 1;
  controls.corrupt["res/ui/a.json"] = 1;
  controls.fail["res/ui/a.json"] = 1;
  serve(controls);
  auto u = updater();
  EXPECT_EQ(download(*u), AssetsUpdater::kUpdateFailed);
  // DownloadsAndCommits finds this manifest after a success, so its absence shows that the failed
  // round committed nothing.
  EXPECT_FALSE(fs::exists(writable_ + "/project.manifest"));
  const auto part = fs::path(u->stagingPath()) / "audio/big.mp3.part";
  // Fatal, because file_size throws on a missing file. The part holds half of the 300000 bytes.
  ASSERT_TRUE(fs::exists(part));
  EXPECT_EQ(fs::file_size(part), 150000u);
  // The failed one, then the wrong one, then both good.
  u->downloadFailedAssets();
  EXPECT_EQ(until(*u, {AssetsUpdater::kUpdateFinished, AssetsUpdater::kUpdateFailed}), AssetsUpdater::kUpdateFailed);
  // big.mp3 has left the set, so its second half arrived in this round; a.json came with the wrong
  // content and stays in.
  EXPECT_EQ(u->failedAssets(), std::set<std::string>{"res/ui/a.json"});
  u->downloadFailedAssets();
  EXPECT_EQ(until(*u, {AssetsUpdater::kUpdateFinished, AssetsUpdater::kUpdateFailed}), AssetsUpdater::kUpdateFinished);
  EXPECT_EQ(readAll(writable_ + "/tolvupdate/audio/big.mp3"), std::string(300000, 'x'));
  EXPECT_EQ(readAll(writable_ + "/tolvupdate/res/ui/a.json"), "{\"a\": 16}");
  testsupport::takeErrors();
}

TEST_F(UpdateLocalServerTest, PathsOutsideTheFolderAreNotServed) {
  // The file really exists beside the served folder, so a 404 for the first two paths means a
  // refusal and not a missing file.
  writeAll(fs::path(served_).parent_path() / "secret.txt", "no");
  serve();
  httplib::Client client("127.0.0.1", http_.port());
  // The same step upwards written plainly, percent-encoded and with backslashes.
  for (const char* path : {"/update/../secret.txt", "/update/%2e%2e/secret.txt", "/update/a\\..\\b"}) {
    auto res = client.Get(path);
    // The result is empty when no response came at all, so it is checked before the status is
    // read.
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
  // An open-ended range: bytes 299990 to 299999 of the 300000 are left, which makes 10, and 206
  // marks a partial reply.
  auto range = client.Get("/update/audio/big.mp3", {{"Range", "bytes=299990-"}});
  ASSERT_TRUE(range);
  EXPECT_EQ(range->status, 206);
  EXPECT_EQ(range->body, std::string(10, 'x'));
}

TEST(UpdateControlsTest, ControlLinesAreCheckedAndApplied) {
  localserver::UpdateFiles files(testsupport::tempDir());
  struct Case {
    const char* line;
    bool ok;
  } cases[] = {{"fail a.txt 2", true}, {"cut a.txt 1", true},   {"corrupt a.txt 3", true}, {"throttle 1000", true},
               {"fail a.txt", false},  {"cut a.txt -1", false}, {"throttle", false},       {"explode a.txt 1", false}};
  // control() returns an empty text for a line it accepts. The refused ones lack a count, have a
  // negative one, lack the throttle's number or use an unknown word.
  for (const Case& c : cases) EXPECT_EQ(files.control(c.line).empty(), c.ok) << c.line;
}

}  // namespace
