#pragma once
// The hot update: the first thing the client runs. It compares the packaged
// manifest with the update server's, applies the version rules, asks before
// downloading off Wi-Fi, downloads the changed files with progress, records
// `cltVersion` in "savedLogin.xml" and then starts the game on the new
// files. Everything runs on the main thread: the updater's events arrive
// from its poll, queued handlers run on the 0.1 s pump.

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/table.hpp"
#include "engine/scheduler.hpp"
#include "native/assetsupdater.hpp"
#include "update/updatescreens.hpp"

namespace update {

// Size text: "%0.1fM" from 10 MiB up, "%0.2fM" from 1 MiB up, "%0.1fK"
// above 0, each truncated, and "0K" for 0.
std::string GetFileSizeString(double bytes);

// What the update takes from the program around it.
struct HotUpdateEnv {
  // The asset updater over a local manifest path and a storage folder.
  std::function<std::unique_ptr<native::AssetsUpdater>(const std::string& local, const std::string& storage)>
      makeUpdater;
  std::function<std::string()> networkKind;  // "WIFI" for Wi-Fi
  std::function<void()> endApp;
  // The game's own start (its `main`), run once by StartApp.
  std::function<void()> startGame;
  // Stands for the manifests' update address when not empty.
  std::string updateUrl;
  // The scene the update shows (tests watch it); a plain UpdateScene when empty.
  std::function<std::unique_ptr<UpdateScene>()> makeScene;
};

// The environment of the real client: the updater over libcurl, the
// platform's network kind and the director's end.
HotUpdateEnv defaultEnv(std::function<void()> startGame, std::string updateUrl);

class HotUpdate {
 public:
  static constexpr const char* kLocalManifest = "manifests/resource.manifest";
  static constexpr const char* kStorageFolder = "tolvupdate";
  static constexpr const char* kSavedLogin = "savedLogin.xml";
  static constexpr float kPumpSeconds = 0.1f;
  static constexpr double kRetrySeconds = 2;
  static constexpr int kAutoRetries = 2;
  static constexpr double kStartDelaySeconds = 0.2;
  static constexpr int kNewVersionLater = 20;
  static constexpr const char* kWifi = "WIFI";

  HotUpdate(UpdateScene& scene, HotUpdateEnv env);
  ~HotUpdate();
  HotUpdate(const HotUpdate&) = delete;
  HotUpdate& operator=(const HotUpdate&) = delete;

  // Set-up: the text layer, the scene, and a frame callback that begins
  // once the scene is ready. Raises when a step fails.
  void setUp();
  // Called instead of raising when the begin step fails in its frame.
  std::function<void(const std::exception& e)> onSetUpError;
  // Begin (the scene is ready): the pump, the updater, the saved map and
  // the version check.
  void enterSceneComplete();

  void PumpEvent(const native::AssetsUpdater::Event& event);
  void StartApp();
  void retryUpdate();
  // One pump tick of dt seconds (the scheduler's, or a test's).
  void pump(float dt);
  // What the update loaded goes: its texts, the local settings read, the
  // layout cache and the file caches. Runs once per update object.
  void RevertPackage();

  bool needUpdate() const { return needUpdate_; }
  double retryTime() const { return retryTime_; }
  int retriesLeft() const { return retriesLeft_; }
  int failedRetriesLeft() const { return failedRetriesLeft_; }
  bool started() const { return started_; }
  native::AssetsUpdater* updater() const { return updater_.get(); }
  const core::Table& savedLogin() const { return *saved_; }
  // The writable path + kStorageFolder, and the cached manifest beside it.
  static std::string storagePath();
  static std::string cachedManifestPath();

 private:
  using Handler = std::function<void(const native::AssetsUpdater::Event*)>;
  void on(int code, bool queued, Handler handler);
  void raise(int code);
  void versionRules();
  void startDownload();
  void manifestError();
  void progress(const native::AssetsUpdater::Event& e);
  void complete();
  void updateFailed();
  void retryAlert();
  void stopPump();
  void startPumping();

  UpdateScene& scene_;
  HotUpdateEnv env_;
  std::unique_ptr<native::AssetsUpdater> updater_;
  core::Ref<core::Table> saved_ = core::Table::make();
  struct Entry {
    bool queued;
    Handler handler;
  };
  std::map<int, Entry> handlers_;
  std::deque<int> queue_;
  bool needUpdate_ = false;
  double retryTime_ = -1;
  int retriesLeft_ = kAutoRetries;
  int failedRetriesLeft_ = kAutoRetries;
  bool started_ = false;
  bool reverted_ = false;
  std::string localVersion_;
  std::optional<std::string> clt_;  // the minor the client will run
  engine::Scheduler::Id pumpId_ = 0, waitId_ = 0, pollHook_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace update
