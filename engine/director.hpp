#pragma once
// The frame loop's owner. Tests and headless runs call step(dt) by hand; the
// windowed loop calls drawFrame() once per displayed frame.
//
// runWithScene swaps the running scene at once. replaceScene, pushScene,
// popScene and popToRootScene are requests that take effect, in the order
// made, at the start of the next frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/action_manager.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"

namespace engine {

class Director {
 public:
  static Director& instance();

  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actionManager() { return actions_; }
  EventDispatcher& eventDispatcher() { return events_; }

  // One frame of dt seconds: pending scene changes, then the scheduler
  // (update slots, actions, timed entries).
  void step(float dt);
  // Work run at the start of every step, before scene changes (finished
  // background loads deliver their callbacks here). Kept across reset().
  int addFrameHook(std::function<void()> hook);
  void removeFrameHook(int id);
  // Work run at the end of every step, after the scheduler: what must see
  // the frame as it will be drawn (what is in sight after the camera's
  // last move). Dropped by reset().
  int addStepEndHook(std::function<void()> hook);
  void removeStepEndHook(int id);
  // One frame of the loop: the fixed delta when one is set, else the real
  // time since the previous frame (by processSeconds()).
  void drawFrame();
  void setFixedDelta(float dt) { fixedDelta_ = dt > 0 ? dt : 0; }
  float fixedDelta() const { return fixedDelta_; }
  std::uint64_t frameCount() const { return frames_; }
  float lastDelta() const { return lastDelta_; }

  Node* getRunningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  std::size_t sceneStackDepth() const { return stack_.size(); }
  // Replaces the whole scene stack now; the old scenes exit and are cleaned
  // up. Pending scene requests are dropped.
  void runWithScene(const core::Ref<Node>& scene);
  void replaceScene(const core::Ref<Node>& scene);
  // The scene below exits (it is not cleaned up) and enters again when the
  // pushed one is popped.
  void pushScene(const core::Ref<Node>& scene);
  // Popping the last scene does nothing.
  void popScene();
  void popToRootScene();

  // Design resolution 1136 x 640 with fixed height: the visible width
  // follows the window's aspect ratio.
  static constexpr Size kDesignSize{1136, 640};
  void setFrameSize(Size pixels);
  Size getFrameSize() const { return frame_; }
  Size getVisibleSize() const { return visible_; }
  // Window pixels per design unit.
  float getContentScale() const { return frame_.height / kDesignSize.height; }

  // Asks the owner of the frame loop to stop after this frame (the game's
  // "end the application"); the loop reads it.
  void end() { endRequested_ = true; }
  bool isEndRequested() const { return endRequested_; }

  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }

  // Back to a fresh state (tests): no scenes (their handlers do not run), no
  // entries, actions or listeners.
  void reset();

 private:
  Director();
  enum class Op { Replace, Push, Pop, PopToRoot };
  struct Request {
    Op op;
    core::Ref<Node> scene;
  };
  void apply(const Request& r);
  void installActionSlot();

  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  std::vector<core::Ref<Node>> stack_;
  std::vector<Request> pending_;
  std::uint64_t frames_ = 0;
  float lastDelta_ = 0;
  float fixedDelta_ = 0;
  double lastFrameTime_ = -1;
  Size frame_ = kDesignSize;
  Size visible_ = kDesignSize;
  bool displayStats_ = false;
  bool endRequested_ = false;
  std::map<int, std::function<void()>> frameHooks_;
  int nextFrameHook_ = 1;
  // Shared, so one runs without a copy of the function while it may remove itself.
  std::map<int, std::shared_ptr<const std::function<void()>>> stepEndHooks_;
};

}  // namespace engine
