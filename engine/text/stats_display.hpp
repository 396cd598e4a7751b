#pragma once
// The frame statistics display: frames per second over the last half
// second (over the frames so far until half a second has passed), and the
// draw calls and quads of the last frame, in the lower left corner over the
// scene. The director's display-stats flag says whether the loop draws it.

#include <string>

#include "engine/render/renderer.hpp"
#include "engine/text/label.hpp"

namespace engine::text {

class StatsDisplay {
 public:
  static constexpr double kWindow = 0.5;  // seconds the frame rate is taken over

  StatsDisplay();

  // After each frame: what it drew and how long it took in wall time.
  void frameDone(const render::FrameStats& stats, double seconds);

  // Drawn over the running scene, in design units.
  Node& node() { return *label_; }
  const std::string& text() const { return label_->getString(); }
  double framesPerSecond() const { return fps_; }

 private:
  core::Ref<Label> label_;
  double elapsed_ = 0;
  int frames_ = 0;
  double fps_ = 0;
  bool windowDone_ = false;
};

}  // namespace engine::text
