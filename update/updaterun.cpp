#include "update/updaterun.hpp"

#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/director.hpp"

#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "update/updateutil.hpp"

namespace update {
namespace {

struct Running {
  std::unique_ptr<UpdateScene> scene;
  std::unique_ptr<HotUpdate> hot;
};

Running& running() {
  static Running r;
  return r;
}

}  // namespace

void run(HotUpdateEnv env, bool lastTime);

namespace {

void setUpFailed(HotUpdateEnv env, bool lastTime, const std::exception& e);

}  // namespace

HotUpdate* current() { return running().hot.get(); }
UpdateScene* currentScene() { return running().scene.get(); }

void reset() {
  Running& r = running();
  if (r.scene) r.scene->leaveScene();
  r.hot.reset();
  r.scene.reset();
}

bool hasUpdateServer(const std::string& updateUrl) {
  if (!updateUrl.empty()) return true;
  const auto text = engine::FileUtils::instance().getStringFromFile(HotUpdate::kLocalManifest);
  native::Manifest m;
  // A damaged manifest is the update's to report.
  if (!text || !native::parseManifest(*text, m).empty()) return true;
  return !m.remoteManifestUrl.empty();
}

namespace {

void setUpFailed(HotUpdateEnv env, bool lastTime, const std::exception& e) {
  Running& r = running();
  {
    core::printError("HotUpdate: set-up failed: %s", e.what());
    auto& files = engine::FileUtils::instance();
    const std::string folder = HotUpdate::storagePath() + "/";
    const std::string manifest = HotUpdate::cachedManifestPath();
    core::printInfo("HotUpdate: removing %s", folder.c_str());
    files.removeDirectory(folder);
    core::printInfo("HotUpdate: removing %s", manifest.c_str());
    files.removeFile(manifest);
    if (lastTime) {
      core::printError("%s", kAppWrong);
      return;
    }
    r.hot->RevertPackage();
    run(std::move(env), true);
  }
}

}  // namespace

void run(HotUpdateEnv env, bool lastTime) {
  reset();
  Running& r = running();
  r.scene = env.makeScene ? env.makeScene() : std::make_unique<UpdateScene>();
  r.hot = std::make_unique<HotUpdate>(*r.scene, env);
  r.hot->onSetUpError = [env, lastTime](const std::exception& e) {
    // Not from inside the failed update's own frame callback: it goes.
    auto& scheduler = engine::Director::instance().scheduler();
    auto id = std::make_shared<engine::Scheduler::Id>(0);
    const std::string what = e.what();
    *id = scheduler.schedule(
        [env, lastTime, id, what](float) {
          engine::Director::instance().scheduler().unschedule(*id);
          setUpFailed(env, lastTime, std::runtime_error(what));
        },
        0);
  };
  try {
    r.hot->setUp();
  } catch (const std::exception& e) {
    setUpFailed(std::move(env), lastTime, e);
  }
}

}  // namespace update
