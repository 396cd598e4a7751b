#pragma once
// The frame loop's owner. Tests and headless runs call step(dt) by hand; the
// windowed loop calls it once per displayed frame.

#include <cstdint>

#include "engine/scheduler.hpp"

namespace engine {

class Director {
 public:
  static Director& instance();

  Scheduler& scheduler() { return scheduler_; }
  void step(float dt);
  std::uint64_t frameCount() const { return frames_; }
  float lastDelta() const { return lastDelta_; }

  // Back to a fresh state (tests).
  void reset();

 private:
  Scheduler scheduler_;
  std::uint64_t frames_ = 0;
  float lastDelta_ = 0;
};

}  // namespace engine
