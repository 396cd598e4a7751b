/*
 * Runs the update from the first version check to the start of the game. setUp waits for the
 * scene; enterSceneComplete then registers the handlers and starts the check. Updater events enter
 * through PumpEvent, which runs a handler at once or queues its code for the next pump.
 * versionRules and startDownload lead to the download, failures come back through retryUpdate, and
 * complete lets pump schedule StartApp. Scheduled calls and callbacks hold this object, so
 * stopPump and alive_ have to cut them off when it goes.
 */
#include "update/hotupdate.hpp"

#include <cmath>
#include <cstdio>

#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/savedlogin.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "native/gparam.hpp"
#include "native/platforminterface.hpp"
#include "update/updateutil.hpp"

namespace update {

using native::AssetsUpdater;

// Cuts the digits off instead of rounding, so a size is never shown larger than it is: 2047 bytes
// give 19 tenths and "1.9K", where plain formatting would show 2.0. From 10 MB on one decimal is
// kept, below that two. Zero and negative sizes give "0K".
std::string GetFileSizeString(double bytes) {
  char buf[64];
  if (bytes >= 10485760)
    std::snprintf(buf, sizeof buf, "%0.1fM", std::floor(bytes / 104857.6) / 10);
  else if (bytes >= 1048576)
    std::snprintf(buf, sizeof buf, "%0.2fM", std::floor(bytes / 10485.76) / 100);
  else if (bytes > 0)
    std::snprintf(buf, sizeof buf, "%0.1fK", std::floor(bytes / 102.4) / 10);
  else
    return "0K";
  return buf;
}

HotUpdateEnv defaultEnv(std::function<void()> startGame, std::string updateUrl) {
  HotUpdateEnv env;
  env.makeUpdater = [](const std::string& local, const std::string& storage) {
    return std::make_unique<AssetsUpdater>(local, storage);
  };
  env.networkKind = [] { return native::IPlatformInterface::GetNetWorkStatus(); };
  env.endApp = [] { engine::Director::instance().end(); };
  env.startGame = std::move(startGame);
  env.updateUrl = std::move(updateUrl);
  return env;
}

HotUpdate::HotUpdate(UpdateScene& scene, HotUpdateEnv env) : scene_(scene), env_(std::move(env)) {}

// Alerts and the updater's listener may still hold callbacks with a copy of alive_; clearing the
// shared flag keeps them from using the destroyed object. The scheduler's entries are removed
// separately.
HotUpdate::~HotUpdate() {
  *alive_ = false;
  stopPump();
}

std::string HotUpdate::storagePath() { return engine::FileUtils::instance().writablePath() + kStorageFolder; }

std::string HotUpdate::cachedManifestPath() {
  return engine::FileUtils::instance().writablePath() + AssetsUpdater::kCachedManifestName;
}

void HotUpdate::setUp() {
  UpdateUtil::Init();
  scene_.enterScene();
  // The scene's ready callback may run while its splash is being removed:
  // the update begins from a frame of its own.
  auto& scheduler = engine::Director::instance().scheduler();
  scheduler.scheduleUpdate(this, [this](float) {
    if (!scene_.initComplete) return;
    // Unscheduled before the call, so the set-up runs once even if it throws.
    engine::Director::instance().scheduler().unscheduleUpdate(this);
    try {
      enterSceneComplete();
    } catch (const std::exception& e) {
      // Without an error callback the exception goes on to whoever runs the scheduler.
      if (!onSetUpError) throw;
      onSetUpError(e);
    }
  });
}

void HotUpdate::startPumping() {
  auto& scheduler = engine::Director::instance().scheduler();
  pumpId_ = scheduler.schedule([this](float dt) { pump(dt); }, kPumpSeconds, this);
}

// An id of 0 means nothing is scheduled. Resetting the ids lets StartApp call this and the
// destructor call it again.
void HotUpdate::stopPump() {
  auto& scheduler = engine::Director::instance().scheduler();
  if (pumpId_) scheduler.unschedule(pumpId_);
  if (pollHook_) scheduler.unschedule(pollHook_);
  if (waitId_) scheduler.unschedule(waitId_);
  scheduler.unscheduleUpdate(this);
  pumpId_ = pollHook_ = waitId_ = 0;
}

// The handlers are registered before the first raise and before checkUpdate, as an event without a
// handler is only logged.
void HotUpdate::enterSceneComplete() {
  native::G_PARAM().clear();
  startPumping();
  core::printInfo("HotUpdate: checking for a new version%s%s", env_.updateUrl.empty() ? "" : " at ",
                  env_.updateUrl.c_str());
  updater_ = env_.makeUpdater(kLocalManifest, storagePath());
  if (!env_.updateUrl.empty()) updater_->setUpdateUrl(env_.updateUrl);
  needUpdate_ = false;
  pollHook_ = engine::Director::instance().scheduler().schedule(
      [this](float) {
        // complete drops the updater while this hook is still scheduled, hence the test.
        if (updater_) updater_->poll();
      },
      0, this);
  saved_ = app::SavedLogin::load();

  on(AssetsUpdater::kNoLocalManifest, true, [this](auto) {
    scene_.Alert(UpdateUtil::GetDescText("游戏程序遭遇破坏，请重新下载安装包"), env_.endApp, {}, {}, {});
  });
  on(AssetsUpdater::kManifestDownloadError, true, [this](auto) { manifestError(); });
  on(AssetsUpdater::kManifestParseError, true, [this](auto) { manifestError(); });
  // Not queued: the target version is set before the updater's call returns. The download itself
  // waits for the queued kNewVersionLater.
  on(AssetsUpdater::kNewVersionFound, false, [this](auto) { versionRules(); });
  // Queued because complete destroys the updater, which must not happen inside the updater's own
  // callback.
  on(AssetsUpdater::kAlreadyUpToDate, true, [this](auto) { complete(); });
  on(AssetsUpdater::kUpdateFinished, true, [this](auto) { complete(); });
  // Not queued, since a queued handler gets a null event and would lose the file and percentage.
  on(AssetsUpdater::kUpdateProgression, false, [this](const AssetsUpdater::Event* e) {
    if (e) progress(*e);
  });
  on(AssetsUpdater::kAssetUpdated, false, [](const AssetsUpdater::Event* e) {
    if (e) core::printInfo("HotUpdate: updated %s", e->assetId.c_str());
  });
  on(AssetsUpdater::kUpdateAssetError, false, [](const AssetsUpdater::Event* e) {
    if (e) core::printInfo("HotUpdate: error updating %s: %s", e->assetId.c_str(), e->message.c_str());
  });
  on(AssetsUpdater::kUpdateFailed, true, [this](auto) { updateFailed(); });
  on(kNewVersionLater, true, [this](auto) { startDownload(); });

  if (!updater_->localLoaded()) {
    raise(AssetsUpdater::kNoLocalManifest);
    return;
  }
  localVersion_ = updater_->localManifest().version;
  scene_.setVersion(UpdateUtil::GetDescText("v{1}", {localVersion_}));
  const std::string minor = native::versionMinor(localVersion_);
  // Holds the local minor in case no update follows; versionRules replaces it when a new version
  // is found.
  if (localVersion_.find('.') != std::string::npos) clt_ = minor;
  updater_->setEventListener([this, alive = alive_](const AssetsUpdater::Event& e) {
    if (*alive) PumpEvent(e);
  });
  updater_->checkUpdate();
}

void HotUpdate::on(int code, bool queued, Handler handler) { handlers_[code] = {queued, std::move(handler)}; }

void HotUpdate::raise(int code) {
  AssetsUpdater::Event e;
  e.code = code;
  PumpEvent(e);
}

// Only the code of a queued event is kept, so the event need not outlive this call.
void HotUpdate::PumpEvent(const AssetsUpdater::Event& event) {
  auto it = handlers_.find(event.code);
  if (it == handlers_.end()) {
    core::printInfo("pump event %d no listener", event.code);
    return;
  }
  if (it->second.queued)
    queue_.push_back(event.code);
  else
    it->second.handler(&event);
}

void HotUpdate::pump(float dt) {
  std::deque<int> codes;
  // Swapping first means that codes raised by these handlers wait for the next pump and do not
  // change the list being walked.
  codes.swap(queue_);
  for (int code : codes) {
    auto it = handlers_.find(code);
    if (it != handlers_.end()) it->second.handler(nullptr);
    if (started_) return;
  }
  if (retryTime_ > 0) {
    retryTime_ -= dt;
    if (retryTime_ <= 0) {
      // Reset before the retry, so that a new delay set during it is not overwritten.
      retryTime_ = -1;
      retryUpdate();
    }
  }
  // waitId_ keeps later pumps from scheduling a second start while the countdown runs; keepRun
  // holds the start back for as long as it is set.
  if (scene_.completeUpdate && !scene_.keepRun && !waitId_ && !started_) {
    scene_.completeCountdown = kStartDelaySeconds;
    waitId_ = engine::Director::instance().scheduler().schedule(
        [this](float) {
          engine::Director::instance().scheduler().unschedule(waitId_);
          waitId_ = 0;
          scene_.completeCountdown = 0;
          StartApp();
        },
        static_cast<float>(kStartDelaySeconds), this);
  }
}

// A different major ends in an alert instead of a download. With the same major the target takes
// the remote minor: local 3.1 and remote 3.4 give 3.4.
void HotUpdate::versionRules() {
  if (!updater_) return;
  const std::string remote = updater_->remoteManifest().version;
  const std::string localMajor = native::versionMajor(localVersion_), remoteMajor = native::versionMajor(remote);
  if (localMajor != remoteMajor) {
    scene_.Alert(UpdateUtil::GetDescText("游戏程序已更新(" + localMajor + "-" + remoteMajor + ")，请重新下载安装包"),
                 env_.endApp, {}, {}, {});
    return;
  }
  const std::string minor = native::versionMinor(remote);
  // A manifest without "versions" lists no major: a full update.
  const std::string versions = updater_->remoteManifest().value("versions");
  const bool listed = versions.find(localMajor) != std::string::npos;
  updater_->setTargetVersion(localMajor + "." + minor);
  // Whether the major is listed only changes the sign between the two versions on screen; the
  // target is set either way.
  scene_.setVersion(UpdateUtil::GetDescText(listed ? "v{1}${2}" : "v{1}@{2}", {localVersion_, remote}));
  // A version without "." has no minor to record.
  clt_ = remote.find('.') != std::string::npos ? std::optional<std::string>(minor) : std::nullopt;
  raise(kNewVersionLater);
}

void HotUpdate::startDownload() {
  if (needUpdate_ || !updater_) return;
  // Blocks a second start and also tells retryUpdate to resume the download instead of the check.
  needUpdate_ = true;
  if (env_.networkKind() != kWifi) {
    scene_.Alert(
        UpdateUtil::GetDescText("游戏需要更新，当前并非WIFI网络环境，确定需要继续吗？"),
        [this, alive = alive_] {
          if (*alive && updater_) updater_->update();
        },
        env_.endApp, {}, std::string("退出"));
    return;
  }
  updater_->update();
}

void HotUpdate::manifestError() {
  if (retriesLeft_ > 0) {
    // Lowered before it is shown, so the text gives the retries left after this one. The count is
    // not refilled: once it is used up, each further failure goes to the alert.
    --retriesLeft_;
    retryTime_ = kRetrySeconds;
    scene_.setUpgradeDesc(UpdateUtil::GetDescText("无法链接服务器，正在重新尝试……{1}", {std::to_string(retriesLeft_)}));
    return;
  }
  retryAlert();
}

void HotUpdate::updateFailed() {
  core::printInfo("Update failed.");
  // A file that always fails must not loop for ever: the same automatic
  // retries as the manifest, then the player decides.
  if (failedRetriesLeft_ > 0) {
    --failedRetriesLeft_;
    retryTime_ = kRetrySeconds;
    scene_.setUpgradeDesc(
        UpdateUtil::GetDescText("无法链接服务器，正在重新尝试……{1}", {std::to_string(failedRetriesLeft_)}));
    return;
  }
  retryAlert();
}

void HotUpdate::retryAlert() {
  scene_.Alert(UpdateUtil::GetDescText("无法链接服务器，请检查您的网络设置，或尝试重新链接" + env_.networkKind()),
               [this, alive = alive_] {
                 if (*alive) retryUpdate();
               },
               {}, std::string("重试"), {});
}

// Repeats the step that failed: the check while no download was begun, only the failed files if
// there are some, otherwise the whole update.
void HotUpdate::retryUpdate() {
  if (!updater_) return;
  if (!needUpdate_) {
    updater_->checkUpdate();
  } else if (!updater_->failedAssets().empty()) {
    updater_->downloadFailedAssets();
  } else {
    updater_->update();
  }
}

void HotUpdate::progress(const AssetsUpdater::Event& e) {
  if (e.assetId == AssetsUpdater::kVersionId) {
    scene_.setUpgradeDesc(UpdateUtil::GetDescText("正在检查游戏版本……"));
    scene_.setUpgradePercent(e.percent);
  } else if (e.assetId == AssetsUpdater::kManifestId) {
    scene_.setUpgradeDesc(UpdateUtil::GetDescText("正在更新版本信息……"));
    scene_.setUpgradePercent(e.percent);
  } else if (updater_) {
    // Other ids are shown by the bytes of the whole update, not by the percentage of the single
    // file.
    const double total = static_cast<double>(updater_->totalBytes());
    const double done = static_cast<double>(updater_->downloadedBytes());
    scene_.setUpgradeDesc(
        UpdateUtil::GetDescText("正在下载更新  {1}/{2}", {GetFileSizeString(done), GetFileSizeString(total)}));
    // Nothing to download counts as nothing done yet.
    scene_.setUpgradePercent(total > 0 ? done * 100 / total : 0);
  }
}

void HotUpdate::complete() {
  scene_.setUpgradeDesc(UpdateUtil::GetDescText("更新完成"));
  // From here on, the methods that need the updater find it null and return, so a late retry does
  // nothing.
  updater_.reset();
  scene_.completeUpdate = true;
  // Without a minor the saved value stays as it was. A failed save is logged and does not hold up
  // the game.
  if (clt_) saved_->set("cltVersion", core::Value(*clt_));
  core::printInfo("HotUpdate: complete, cltVersion %s", clt_ ? clt_->c_str() : "unchanged");
  if (!app::SavedLogin::save(*saved_)) core::printError("HotUpdate: cannot write %s", kSavedLogin);
}

void HotUpdate::StartApp() {
  if (started_) return;
  // Set before anything else, so a repeated call returns and pump drops its remaining codes.
  started_ = true;
  scene_.leaveScene();
  stopPump();
  // The caches must be emptied before startGame, or the game could read entries from before the
  // download.
  RevertPackage();
  core::printInfo("HotUpdate: starting the game");
  if (env_.startGame) env_.startGame();
}

void HotUpdate::RevertPackage() {
  if (reverted_) return;
  reverted_ = true;
  // The game reads every file afresh and finds the downloads first.
  UpdateUtil::Reset();
  app::LocalConfig::Reset();
  engine::layout::Layout::clearCache();
  engine::FileUtils::instance().purgeCachedEntries();
}

}  // namespace update
