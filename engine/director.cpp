#include "engine/director.hpp"

namespace engine {

Director& Director::instance() {
  static Director d;
  return d;
}

void Director::step(float dt) {
  lastDelta_ = dt;
  ++frames_;
  scheduler_.update(dt);
}

void Director::runWithScene(const core::Ref<Node>& scene) {
  core::Ref<Node> old = runningScene_;
  runningScene_ = scene;
  if (old) {
    old->onExit();
    old->cleanup();
  }
  if (scene) scene->onEnter();
}

void Director::reset() {
  runningScene_ = nullptr;
  scheduler_.unscheduleAll();
  frames_ = 0;
  lastDelta_ = 0;
}

}  // namespace engine
