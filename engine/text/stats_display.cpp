#include "engine/text/stats_display.hpp"

#include <cstdio>

namespace engine::text {

namespace {

std::string describe(double fps, const render::FrameStats& stats) {
  char text[96];
  std::snprintf(text, sizeof text, "FPS %.1f\ndraw calls %d\nquads %d", fps, stats.drawCalls, stats.quads);
  return text;
}

}  // namespace

StatsDisplay::StatsDisplay() {
  label_ = Label::createWithSystemFont(describe(0, {}), "", 16);
  TextStyle style = label_->getStyle();
  style.outline = true;  // readable over any scene
  style.outlineWidth = 1;
  label_->setStyle(style);
  label_->setAnchorPoint({0, 0});
  label_->setPosition(4, 4);
}

void StatsDisplay::frameDone(const render::FrameStats& stats, double seconds) {
  if (seconds > 0) elapsed_ += seconds;
  ++frames_;
  // Summed frame times fall a hair short of the window they fill.
  if (elapsed_ >= kWindow - 1e-9) {
    fps_ = frames_ / elapsed_;
    elapsed_ = 0;
    frames_ = 0;
    windowDone_ = true;
  } else if (!windowDone_ && elapsed_ > 0) {
    fps_ = frames_ / elapsed_;  // the rate so far, until a window is full
  }
  label_->setString(describe(fps_, stats));
}

}  // namespace engine::text
