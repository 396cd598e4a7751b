/*
 * Replaces the network, the scene, the end of the application and the start of the game through
 * HotUpdateEnv, so that a test can read back what the update did. SetUp makes one temporary folder
 * for packaged files and one for written ones, and packages version 1.5. A test then usually calls
 * serve, start and step, and looks at the recorded scene, the counters and the server's request
 * counts. scene() needs start first, since the scene is made during the run. Paths, director,
 * local config and launch parameters are shared by the whole process, so TearDown restores or
 * clears them.
 */
#pragma once
// The hot update against an update server in memory, on a scene that
// records what the update shows; the director is stepped by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/localconfig.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/gparam.hpp"
#include "tests/support/fake_fetcher.hpp"
#include "tests/support/log_capture.hpp"
#include "update/updaterun.hpp"
#include "update/updateutil.hpp"

namespace updatetest {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
inline constexpr const char* kBase = "http://update.test/";

// Sizes and hashes are computed from the same bytes that serve hands to the server, so the two
// agree. Text is joined without escaping, so paths and versions must hold no quotes or
// backslashes. Passing nullopt leaves the "versions" key out, which differs from the default "1".
inline std::string manifestText(const std::string& version, const Files& files,
                                const std::optional<std::string>& versions = "1") {
  std::string assets;
  for (const auto& [path, bytes] : files) {
    if (!assets.empty()) assets += ",";
    assets += "\"" + path + "\":{\"size\":" + std::to_string(bytes.size()) + ",\"sha256\":\"" +
              native::Sha256::of(bytes) + "\"}";
  }
  return "{\"version\":\"" + version + "\"" + (versions ? ",\"versions\":\"" + *versions + "\"" : std::string()) +
         ",\"assets\":{" + assets + "}}";
}

// An output stream does not create folders, so the parent is made first. Existing content is
// replaced, and the file is closed when the statement ends.
inline void writeAll(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// An action may be empty and a title absent; tests use both to tell which buttons were asked for.
struct Shown {
  std::string text;
  update::UiUpdateAlert::Action ok, cancel;
  std::optional<std::string> okTitle, cancelTitle;
};

// Each call is appended, so back() is what the player would see now and front() what came first.
// initComplete is set on entry, as there is no splash or layout to wait for.
class RecordingScene : public update::UpdateScene {
 public:
  void enterScene() override {
    ++entered;
    initComplete = true;
  }
  void leaveScene() override { ++left; }
  void setVersion(const std::string& text) override { versions.push_back(text); }
  void setUpgradeDesc(const std::string& text) override { descs.push_back(text); }
  void setUpgradePercent(double percent) override { percents.push_back(percent); }
  void Alert(const std::string& text, update::UiUpdateAlert::Action ok, update::UiUpdateAlert::Action cancel,
             std::optional<std::string> okTitle, std::optional<std::string> cancelTitle) override {
    alerts.push_back({text, std::move(ok), std::move(cancel), std::move(okTitle), std::move(cancelTitle)});
  }
  int entered = 0, left = 0;
  std::vector<std::string> versions, descs;
  std::vector<double> percents;
  std::vector<Shown> alerts;
};

class UpdateFixture : public ::testing::Test {
 protected:
  // root_ comes first in the search paths, so a file packaged by a test wins over the one in the
  // source tree. writable_ ends in a slash because file names are appended to it directly.
  void SetUp() override {
    root_ = testsupport::tempDir();
    writable_ = testsupport::tempDir() + "/";
    auto& files = engine::FileUtils::instance();
    savedPaths_ = files.searchPaths();
    savedWritable_ = files.writablePath();
    files.setWritablePath(writable_);
    files.setSearchPaths({root_, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    app::LocalConfig::Reset();
    engine::Director::instance().reset();
    server_ = std::make_shared<testsupport::FakeServer>();
    packaged("1.5");
  }
  void TearDown() override {
    // The update goes first, while the paths it worked with are still in place; its callbacks also
    // point into this fixture.
    update::reset();
    update::UpdateUtil::Reset();
    engine::Director::instance().reset();
    auto& files = engine::FileUtils::instance();
    files.setSearchPaths(savedPaths_);
    files.setWritablePath(savedWritable_);
    app::LocalConfig::Reset();
    native::G_PARAM().clear();
  }

  void packaged(const std::string& version) {
    writeAll(fs::path(root_) / update::HotUpdate::kLocalManifest, manifestText(version, {}));
  }
  // Only the bytes are assigned: files served earlier stay on the server, and a fail value set by
  // a test is kept.
  void serve(const std::string& version, const Files& files, const std::optional<std::string>& versions = "1") {
    server_->files[std::string(kBase) + "project.manifest"].bytes = manifestText(version, files, versions);
    for (const auto& [path, bytes] : files) server_->files[kBase + path].bytes = bytes;
  }
  std::string manifestUrl() const { return std::string(kBase) + "project.manifest"; }

  // The callbacks hold this and read the fields when called, so a test may change network_ until
  // the update asks for it. Each updater gets its own fetcher, but the server is shared, so
  // request counts add up across retries and runs.
  update::HotUpdateEnv env() {
    update::HotUpdateEnv e;
    e.makeUpdater = [this](const std::string& local, const std::string& storage) {
      return std::make_unique<native::AssetsUpdater>(local, storage,
                                                     std::make_unique<testsupport::FakeFetcher>(server_));
    };
    e.networkKind = [this] { return network_; };
    e.endApp = [this] { ++ended_; };
    e.startGame = [this] { ++started_; };
    e.updateUrl = kBase;
    e.makeScene = [this] {
      auto s = std::make_unique<RecordingScene>();
      // The update owns the scene; this pointer only observes it and moves to the newest one when
      // a set-up is run again.
      scene_ = s.get();
      ++scenes_;
      return s;
    };
    return e;
  }
  void start() { update::run(env()); }
  // seconds of frames of 1/20 s.
  void step(double seconds) {
    // Adding 0.5 before the cut rounds to the nearest frame: 0.05 s gives one frame, 1.95 s gives
    // 39.
    for (int i = 0, n = static_cast<int>(seconds * 20 + 0.5); i < n; ++i) engine::Director::instance().step(0.05f);
  }
  RecordingScene& scene() { return *scene_; }
  update::HotUpdate& hot() { return *update::current(); }
  // A missing file and a value that is not text both give nullopt, so a test cannot tell them
  // apart.
  std::optional<std::string> savedClt() const {
    auto r = engine::FileUtils::instance().getValueMapFromFile(writable_ + "savedLogin.xml");
    if (!r.map) return std::nullopt;
    const core::Value v = r.map->get("cltVersion");
    return v.isText() ? std::optional<std::string>(std::string(v.asText())) : std::nullopt;
  }

  std::string root_, writable_, savedWritable_;
  std::vector<std::string> savedPaths_;
  std::shared_ptr<testsupport::FakeServer> server_;
  std::string network_ = "WIFI";
  int ended_ = 0, started_ = 0, scenes_ = 0;
  RecordingScene* scene_ = nullptr;
};

}  // namespace updatetest
