#pragma once
// The scene change behind a transition view (the doors). It is made empty,
// takes the transition view as its child and lays itself over the outgoing
// scene, so the outgoing scene stays visible and alive beneath the view
// while it closes. At the swap it takes the incoming scene: the director
// replaces (or pushes over) the outgoing one with it, and the transition
// moves over to lie on the incoming scene while the view opens. finish()
// leaves the incoming scene running and cleans the transition up, view and
// all.
//
// Lying over the scenes rather than standing in for them on the director's
// stack keeps the outgoing scene from being exited and cleaned up before
// the swap: the director would do both the moment it is replaced.

#include <cstdint>

#include "engine/node.hpp"

namespace native {

class TransitionScene final : public engine::Node {
 public:
  // Draw-style codes the door view sets: 6 while closing over the outgoing
  // scene, 1 once closed.
  static constexpr int kDrawOutgoing = 6;
  static constexpr int kDrawClosed = 1;
  // Above every popup, alert and tooltip of the scene it lies on.
  static constexpr int kZOrder = 1 << 20;

  static core::Ref<TransitionScene> create();
  ~TransitionScene() override;
  std::string_view typeName() const override { return "TransitionScene"; }

  // Lays the transition over outScene, the scene that is running (or that
  // will run once the director's pending requests apply). push: at the swap
  // the incoming scene is pushed over the outgoing one instead of
  // replacing it.
  void start(engine::Node& outScene, bool push);
  bool isPush() const { return push_; }
  bool isStarted() const { return started_; }
  bool isFinished() const { return finished_; }

  // The scene it lies on until the move; null afterwards.
  engine::Node* getOutScene() const { return moved_ ? nullptr : getParent(); }
  engine::Node* getInScene() const { return moved_ ? getParent() : in_.get(); }
  // The outgoing scene leaves at the swap (it exits; replaced, it is also
  // cleaned up), which setInScene carries out.
  void exitOutScene() { outExiting_ = true; }
  // Hands over the incoming scene: the director replaces the outgoing scene
  // by it (or pushes it) at its next frame, and the transition moves onto it
  // right before, so no frame shows either scene without the view.
  void setInScene(const core::Ref<engine::Node>& scene);
  // The incoming scene stays running; the transition goes, cleaned up.
  void finish();

  void setDrawStyle(int code) { drawStyle_ = code; }
  int getDrawStyle() const { return drawStyle_; }

 private:
  TransitionScene() = default;
  void moveOntoIncoming();

  // Held only until the move: lying on it, the transition is its child,
  // and a reference both ways would keep the two alive for good.
  core::Ref<engine::Node> in_;
  bool started_ = false;
  bool moved_ = false;
  bool push_ = false;
  bool outExiting_ = false;
  bool finished_ = false;
  int drawStyle_ = 0;
  int frameHook_ = 0;
};

}  // namespace native
