#pragma once
// The frame loop's owner. Tests and headless runs call step(dt) by hand; the
// windowed loop calls it once per displayed frame.

#include <cstdint>

#include "engine/node.hpp"
#include "engine/scheduler.hpp"

namespace engine {

class Director {
 public:
  static Director& instance();

  Scheduler& scheduler() { return scheduler_; }
  void step(float dt);
  std::uint64_t frameCount() const { return frames_; }
  float lastDelta() const { return lastDelta_; }

  Node* getRunningScene() const { return runningScene_.get(); }
  // Replaces the running scene; the old one exits and is cleaned up.
  void runWithScene(const core::Ref<Node>& scene);

  // Back to a fresh state (tests).
  void reset();

 private:
  Scheduler scheduler_;
  core::Ref<Node> runningScene_;
  std::uint64_t frames_ = 0;
  float lastDelta_ = 0;
};

}  // namespace engine
