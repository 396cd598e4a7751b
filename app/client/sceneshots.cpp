#include "app/client/sceneshots.hpp"

#include <cstdio>

#include "core/log.hpp"
#include "engine/render/screenshot.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace client {

std::string sceneName(const engine::Node& scene) {
  std::string name;
  for (const auto& child : scene.getChildren())
    if (auto* view = dynamic_cast<const app::ViewBase*>(child.get()); view && !view->getName().empty()) {
      name = view->getName();
      break;
    }
  if (name.empty()) name = scene.getName();
  if (name.empty()) return "scene";
  for (char& c : name) {
    const bool keep =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!keep) c = '_';
  }
  return name;
}

bool SceneShots::due(engine::Node* running) {
  if (running != scene_.get()) {
    // Held, so that a later scene at the same address is still new.
    scene_ = core::Ref<engine::Node>(running);
    frames_ = 0;
  }
  // A scene entered through the doors lies under them until they have
  // opened: its settling starts then.
  return running && !app::TransitionUtil::current() && ++frames_ == kShotSettleFrames;
}

void SceneShots::save(const engine::Node& running, engine::render::Renderer& renderer) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d-", ++sequence_);
  const std::string path = (folder_ / (prefix + sceneName(running) + ".png")).string();
  const std::string error = engine::render::saveScreenshot(renderer, path);
  if (!error.empty()) {
    core::printError("client: %s", error.c_str());
    failed_ = true;
    return;
  }
  core::printInfo("client: scene shot saved to %s", path.c_str());
}

}  // namespace client
