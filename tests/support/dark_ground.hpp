#pragma once
// A dark ground over the whole screen, as the game beneath a picture's
// popups and overlays.

#include "engine/director.hpp"
#include "engine/ui/layout.hpp"

namespace testsupport {

inline void addDarkGround(engine::Node& scene) {
  auto ground = engine::ui::Layout::create();
  ground->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  ground->setBackGroundColor({16, 18, 24});
  ground->setContentSize(engine::Director::instance().getVisibleSize());
  scene.addChild(ground);
}

// A fresh running scene, one frame on, on the dark ground.
inline core::Ref<engine::Node> runDarkScene() {
  core::Ref<engine::Node> scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  engine::Director::instance().step(1.0f / 60);
  addDarkGround(*scene);
  return scene;
}

}  // namespace testsupport
