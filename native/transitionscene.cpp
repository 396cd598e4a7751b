#include "native/transitionscene.hpp"

#include "engine/director.hpp"

namespace native {

core::Ref<TransitionScene> TransitionScene::create() { return core::Ref<TransitionScene>(new TransitionScene()); }

TransitionScene::~TransitionScene() {
  if (frameHook_) engine::Director::instance().removeFrameHook(frameHook_);
}

void TransitionScene::start(engine::Node& outScene, bool push) {
  if (started_) return;
  started_ = true;
  push_ = push;
  outScene.addChild(core::Ref<engine::Node>(this), kZOrder);
}

void TransitionScene::setInScene(const core::Ref<engine::Node>& scene) {
  if (!scene || in_ || moved_ || finished_) return;
  in_ = scene;
  outExiting_ = true;
  auto& director = engine::Director::instance();
  if (push_)
    director.pushScene(scene);
  else
    director.replaceScene(scene);
  // Frame hooks run before the pending scene requests of that frame: the
  // transition leaves the outgoing scene just before it exits.
  core::Ref<TransitionScene> self(this);
  frameHook_ = director.addFrameHook([self] { self->moveOntoIncoming(); });
}

void TransitionScene::moveOntoIncoming() {
  if (frameHook_) {
    engine::Director::instance().removeFrameHook(frameHook_);
    frameHook_ = 0;
  }
  if (finished_ || !in_) return;
  core::Ref<engine::Node> keep(this);
  core::Ref<engine::Node> in = std::move(in_);
  moved_ = true;
  in->addChild(keep, kZOrder);
}

void TransitionScene::finish() {
  if (finished_) return;
  // Finished before the move: the incoming scene is still on its way.
  if (frameHook_) moveOntoIncoming();
  finished_ = true;
  core::Ref<engine::Node> keep(this);
  if (getParent())
    removeFromParent(true);
  else
    cleanup();
  in_ = nullptr;
}

}  // namespace native
