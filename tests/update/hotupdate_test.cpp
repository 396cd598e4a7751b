// The hot update's rules: versions, sizes, retries, the Wi-Fi question,
// completion and the start of the game, and a failed set-up.

#include "update/hotupdate.hpp"

#include "tests/update/update_fixture.hpp"

namespace updatetest {
namespace {

// Digits are cut, never rounded: 1048575 / 1024 is 1023.999 and shows as 1023.9K, and one byte
// shows as 0.0K, while exactly zero has no decimal at all. The M unit starts at 1048576 with two
// decimals and drops to one from 10485760, so 9.999 gives 9.99M and the next byte 10.0M.
TEST(FileSizeTextTest, TruncatesToItsUnit) {
  struct Case {
    double bytes;
    const char* text;
  } cases[] = {{0, "0K"},          {1, "0.0K"},         {1536, "1.5K"},      {1048575, "1023.9K"},
               {1048576, "1.00M"}, {10485759, "9.99M"}, {10485760, "10.0M"}, {104857600, "100.0M"}};
  for (const Case& c : cases) EXPECT_EQ(update::GetFileSizeString(c.bytes), c.text) << c.bytes;
}

using HotUpdateTest = UpdateFixture;

// The sign between the versions depends on the served "versions": "1" and "10,11" give $, while
// "2" or none gives @. The saved client version is what follows the first point of the remote one,
// so 1.2.4 saves 2.4. A remote "1" has no such part: its target reads "1." and nothing is saved.
TEST_F(HotUpdateTest, VersionRulesPickTheTargetTheLineAndTheSavedMinor) {
  struct Case {
    const char* local;
    const char* remote;
    std::optional<std::string> versions;
    const char* line;
    const char* target;
    std::optional<std::string> clt;
  } cases[] = {
      {"1.5", "1.7", "1", "v1.5$1.7", "1.7", "7"},
      {"1.5", "1.7", "2", "v1.5@1.7", "1.7", "7"},
      {"1.5", "1.7", "10,11", "v1.5$1.7", "1.7", "7"},
      {"1.5", "1.7", std::nullopt, "v1.5@1.7", "1.7", "7"},
      {"1.2.3", "1.2.4", "1", "v1.2.3$1.2.4", "1.2.4", "2.4"},
      {"1.5", "1", "1", "v1.5$1", "1.", std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case needs an empty writable folder, otherwise the files and the saved version of the
    // case before would take part in this one.
    fs::remove_all(writable_);
    fs::create_directories(writable_);
    packaged(c.local);
    serve(c.remote, {{"res/a.json", std::string("a of ") + c.remote}}, c.versions);
    std::optional<std::string> target;
    start();
    // Four frames are enough to read the remote manifest while the updater still exists. Once it
    // has been released the check below sees "released" and fails.
    step(0.2);
    target = hot().updater() ? std::optional<std::string>(hot().updater()->targetVersion()) : std::nullopt;
    EXPECT_EQ(target.value_or("released"), c.target) << c.remote;
    step(1);
    ASSERT_FALSE(scene().versions.empty());
    // The local version is shown alone first, and the line with both versions comes later.
    EXPECT_EQ(scene().versions.front(), std::string("v") + c.local) << c.remote;
    EXPECT_EQ(scene().versions.back(), c.line) << c.remote;
    EXPECT_EQ(scene().descs.back(), "更新完成") << c.remote;
    EXPECT_EQ(savedClt(), c.clt) << c.remote;
    EXPECT_EQ(started_, 1) << c.remote;
    // SetUp runs once for the whole table, so the counter has to be cleared by hand between cases.
    started_ = 0;
  }
}

// The packaged version is 1.5 and the served one 2.0, so the first parts differ, and the alert
// names both as (1-2).
TEST_F(HotUpdateTest, ANewMajorEndsWithoutDownloadingOrSaving) {
  serve("2.0", {{"res/a.json", "a"}});
  start();
  step(1);
  ASSERT_EQ(scene().alerts.size(), 1u);
  const Shown& alert = scene().alerts.front();
  EXPECT_EQ(alert.text, "游戏程序已更新(1-2)，请重新下载安装包");
  // Neither an action nor a title for cancel, so the player has only one way out.
  EXPECT_FALSE(alert.cancel || alert.cancelTitle);
  EXPECT_EQ(server_->requestsFor(std::string(kBase) + "res/a.json"), 0u);
  // The recording scene has no buttons; calling the stored action is the press.
  alert.ok();
  EXPECT_EQ(ended_, 1);
  step(1);
  EXPECT_EQ(started_, 0);
  // savedClt reads its value from this file, so its absence shows that no client version was
  // written.
  EXPECT_FALSE(fs::exists(writable_ + "savedLogin.xml"));
}

TEST_F(HotUpdateTest, UpToDateSavesTheLocalMinorAndStartsTheGameLater) {
  serve("1.5", {});
  start();
  step(0.1);
  EXPECT_EQ(started_, 0);
  // The completion is seen on a pump tick; the game waits 0.2 s after it.
  for (int i = 0; i < 10 && !scene().completeUpdate; ++i) engine::Director::instance().step(0.05f);
  // The loop above stops on the very frame that completes the update. That makes it possible to
  // check that the game has not started yet, which a fixed longer step would miss.
  ASSERT_TRUE(scene().completeUpdate);
  EXPECT_EQ(scene().descs.back(), "更新完成");
  EXPECT_EQ(savedClt(), "5");
  EXPECT_EQ(started_, 0);
  EXPECT_TRUE(update::UpdateUtil::IsInit());
  // Eight frames cover the wait of 0.2 s, and the further second below shows that the game is not
  // started twice.
  step(0.4);
  EXPECT_EQ(started_, 1);
  EXPECT_EQ(scene().left, 1);
  // What the update read is gone before the game starts.
  EXPECT_FALSE(update::UpdateUtil::IsInit());
  step(1);
  EXPECT_EQ(started_, 1);
}

TEST_F(HotUpdateTest, KeepRunHoldsTheGame) {
  serve("1.5", {});
  start();
  // Has to follow start, because the scene is only created while the update is being run.
  scene().keepRun = true;
  step(2);
  EXPECT_TRUE(scene().completeUpdate);
  EXPECT_EQ(started_, 0);
  // Completion is not repeated: the finished update starts the game soon after the hold is lifted.
  scene().keepRun = false;
  step(0.5);
  EXPECT_EQ(started_, 1);
}

TEST_F(HotUpdateTest, ALocalVersionWithoutAPointSavesNoClientVersion) {
  packaged("7");
  serve("7", {});
  start();
  step(1);
  EXPECT_EQ(scene().descs.back(), "更新完成");
  EXPECT_EQ(savedClt(), std::nullopt);
  EXPECT_EQ(started_, 1);
}

// The number at the end of the message is the count of automatic retries left: 1 after the first
// failure, 0 after the second. The third failure brings the alert.
TEST_F(HotUpdateTest, ManifestErrorsRetryTwiceThenAsk) {
  start();  // nothing served
  step(0.2);
  ASSERT_FALSE(scene().descs.empty());
  EXPECT_EQ(scene().descs.back(), "无法链接服务器，正在重新尝试……1");
  // The wait is 2 s and began during the four frames above, so a little of it may already be gone.
  EXPECT_GT(hot().retryTime(), 1.8);
  EXPECT_LE(hot().retryTime(), 2);
  EXPECT_EQ(server_->requestsFor(manifestUrl()), 1u);
  // This makes 2.0 s in all, just short of the retry, because the countdown began only after the
  // first request had failed. The next 0.4 s take it past the end.
  step(1.8);
  EXPECT_EQ(server_->requestsFor(manifestUrl()), 1u);
  step(0.4);
  EXPECT_EQ(server_->requestsFor(manifestUrl()), 2u);
  EXPECT_EQ(scene().descs.back(), "无法链接服务器，正在重新尝试……0");
  step(2.2);
  EXPECT_EQ(server_->requestsFor(manifestUrl()), 3u);
  ASSERT_EQ(scene().alerts.size(), 1u);
  EXPECT_EQ(scene().alerts[0].text, "无法链接服务器，请检查您的网络设置，或尝试重新链接WIFI");
  EXPECT_EQ(scene().alerts[0].okTitle, "重试");
  EXPECT_FALSE(scene().alerts[0].cancel || scene().alerts[0].cancelTitle);
  // With the alert open nothing is requested, however long the player waits.
  step(10);
  EXPECT_EQ(server_->requestsFor(manifestUrl()), 3u);
  // The automatic retries are not given back.
  scene().alerts[0].ok();
  step(0.2);
  EXPECT_EQ(server_->requestsFor(manifestUrl()), 4u);
  EXPECT_EQ(scene().alerts.size(), 2u);
  // Then the server answers.
  serve("1.5", {});
  scene().alerts[1].ok();
  step(1);
  EXPECT_EQ(scene().descs.back(), "更新完成");
  EXPECT_EQ(started_, 1);
}

TEST_F(HotUpdateTest, AFileThatAlwaysFailsIsRetriedTwiceThenAsked) {
  serve("1.6", {{"res/a.json", "a 1.6"}});
  // The manifest itself is served normally, so here the retries concern a single file.
  server_->files[std::string(kBase) + "res/a.json"].fail = 1000;
  const std::string file = std::string(kBase) + "res/a.json";
  start();
  step(0.3);
  EXPECT_EQ(server_->requestsFor(file), 1u);
  EXPECT_EQ(scene().descs.back(), "无法链接服务器，正在重新尝试……1");
  // Slightly more than the wait of 2 s, so each of these steps holds exactly one further request.
  step(2.1);
  EXPECT_EQ(server_->requestsFor(file), 2u);
  step(2.1);
  EXPECT_EQ(server_->requestsFor(file), 3u);
  ASSERT_EQ(scene().alerts.size(), 1u);
  EXPECT_EQ(scene().alerts[0].okTitle, "重试");
  step(30);
  EXPECT_EQ(server_->requestsFor(file), 3u);
  EXPECT_EQ(started_, 0);
  // The client version must not be saved while a file is still outstanding.
  EXPECT_FALSE(fs::exists(writable_ + "savedLogin.xml"));
  server_->files[file].fail = 0;
  scene().alerts[0].ok();
  step(1);
  EXPECT_EQ(scene().descs.back(), "更新完成");
  EXPECT_EQ(savedClt(), "6");
  EXPECT_EQ(started_, 1);
  testsupport::takeErrors();
}

TEST_F(HotUpdateTest, ProgressShowsSizesAndPercent) {
  serve("1.6", {{"res/a.bin", std::string(2048, 'a')}, {"res/b.bin", std::string(2048, 'b')}});
  start();
  step(1);
  std::vector<std::string> sizes;
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  for (const std::string& d : scene().descs)
    if (d.rfind("正在下载更新", 0) == 0) sizes.push_back(d);
  ASSERT_FALSE(sizes.empty());
  // Two files of 2048 bytes make 4096, which is 4.0K.
  EXPECT_EQ(sizes.back(), "正在下载更新  4.0K/4.0K");
  EXPECT_EQ(std::count(scene().descs.begin(), scene().descs.end(), "正在更新版本信息……"), 1);
  EXPECT_DOUBLE_EQ(scene().percents.back(), 100);
  for (double p : scene().percents) EXPECT_TRUE(p >= 0 && p <= 100) << p;
}

// The only file is empty, so the total is zero: the text must read 0K/0K and the percentage stay
// 0, where a plain division would be 0 / 0.
TEST_F(HotUpdateTest, NothingToDownloadShowsNoProgress) {
  serve("1.6", {{"res/empty.txt", ""}});
  start();
  step(1);
  std::size_t downloads = 0;
  for (std::size_t i = 0; i < scene().descs.size(); ++i) {
    if (scene().descs[i].rfind("正在下载更新", 0) != 0) continue;
    ++downloads;
    EXPECT_EQ(scene().descs[i], "正在下载更新  0K/0K");
  }
  // Makes sure the loop above really compared something.
  EXPECT_GT(downloads, 0u);
  EXPECT_DOUBLE_EQ(scene().percents.back(), 0);
  EXPECT_EQ(scene().descs.back(), "更新完成");
}

TEST_F(HotUpdateTest, OffWifiTheDownloadIsAskedForOnce) {
  network_ = "4G";
  serve("1.6", {{"res/a.json", "a 1.6"}});
  const std::string file = std::string(kBase) + "res/a.json";
  start();
  step(0.5);
  ASSERT_EQ(scene().alerts.size(), 1u);
  // A copy, because another alert would grow the vector and could leave a reference dangling.
  const Shown ask = scene().alerts[0];
  EXPECT_EQ(ask.text, "游戏需要更新，当前并非WIFI网络环境，确定需要继续吗？");
  EXPECT_EQ(ask.cancelTitle, "退出");
  EXPECT_FALSE(ask.okTitle);
  // The question comes before the download: until it is answered no file is requested, though the
  // manifest has been read.
  EXPECT_EQ(server_->requestsFor(file), 0u);
  EXPECT_TRUE(hot().needUpdate());

  // A later new-version event neither asks nor starts a second download.
  native::AssetsUpdater::Event again;
  again.code = native::AssetsUpdater::kNewVersionFound;
  hot().PumpEvent(again);
  step(0.5);
  EXPECT_EQ(scene().alerts.size(), 1u);
  EXPECT_EQ(server_->requestsFor(file), 0u);

  ask.ok();
  step(1);
  EXPECT_EQ(server_->requestsFor(file), 1u);
  EXPECT_EQ(started_, 1);
}

TEST_F(HotUpdateTest, DecliningTheDownloadOffWifiEnds) {
  network_ = "4G";
  serve("1.6", {{"res/a.json", "a 1.6"}});
  start();
  step(0.5);
  ASSERT_EQ(scene().alerts.size(), 1u);
  scene().alerts[0].cancel();
  // In the test endApp only counts, so frames can go on and show that nothing is downloaded or
  // started afterwards.
  EXPECT_EQ(ended_, 1);
  step(1);
  EXPECT_EQ(server_->requestsFor(std::string(kBase) + "res/a.json"), 0u);
  EXPECT_EQ(started_, 0);
}

TEST_F(HotUpdateTest, NoLocalManifestEnds) {
  fs::remove(fs::path(root_) / update::HotUpdate::kLocalManifest);
  // The packaged one of the source tree would answer otherwise.
  engine::FileUtils::instance().setSearchPaths({root_, GAME_SOURCE_DIR});
  // The search path that ends in /res is dropped above, so the texts need a copy in root_. Without
  // them the set-up itself would fail and this alert would not be reached.
  writeAll(fs::path(root_) / update::UpdateUtil::kTextsFile, R"({"updateTips": ["tip"]})");
  start();
  step(0.5);
  ASSERT_EQ(scene().alerts.size(), 1u);
  EXPECT_EQ(scene().alerts[0].text, "游戏程序遭遇破坏，请重新下载安装包");
  scene().alerts[0].ok();
  EXPECT_EQ(ended_, 1);
  testsupport::takeErrors();
}

TEST_F(HotUpdateTest, TheBeginEmptiesTheLaunchParameters) {
  native::G_PARAM().set("DEBUG_MODEL", core::Value(true));
  serve("1.5", {});
  start();
  // A single frame: the parameters have to be gone by then, well before the update completes.
  step(0.05);
  EXPECT_TRUE(native::G_PARAM().empty());
}

TEST_F(HotUpdateTest, AFailedSetUpDeletesTheDownloadsRunsOnceMoreThenLogs) {
  // Without the update's texts the set-up fails every time.
  engine::FileUtils::instance().setSearchPaths({root_, GAME_SOURCE_DIR});
  // Leaves an earlier download and its manifest behind, so that the deletion checked below has
  // something to remove.
  writeAll(writable_ + "tolvupdate/res/a.json", "old");
  writeAll(writable_ + "project.manifest", manifestText("1.5", {}));
  start();
  // No frame has been stepped: the first failure, the deletion and the second run all happen
  // inside start. Each run makes its own scene, hence two.
  EXPECT_EQ(scenes_, 2);
  EXPECT_FALSE(fs::exists(writable_ + "tolvupdate"));
  EXPECT_FALSE(fs::exists(writable_ + "project.manifest"));
  const auto errors = testsupport::takeErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), update::kAppWrong);
  // Two set-ups fail but the message is logged once, so the first failure leads to the new run
  // without this message.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), std::string(update::kAppWrong)), 1);
  step(1);
  EXPECT_EQ(started_, 0);
}

}  // namespace
}  // namespace updatetest
