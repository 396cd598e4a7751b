#pragma once
// The window loop's input: once per frame, drains the platform's event queue
// and feeds the engine. The left mouse button is touch 0, each finger on a
// touch screen gets its own id from 1; Escape or the back key, on release,
// is the back key; keyboard text goes to the focused text input; a resize
// gives the director its new frame size.

#include <cstdint>
#include <map>
#include <utility>

#include "engine/geometry.hpp"

namespace engine::ui {

// Window pixels (y running down from the top edge) to the design units of
// the running scene (y running up) for a frame of the given pixel size: the
// height spans the design height, the width follows the aspect ratio.
Vec2 windowToDesign(Vec2 pixels, Size frame);
// The same when the frame's height spans visibleHeight design units (the
// fixed-width policy's visible height).
Vec2 windowToDesign(Vec2 pixels, Size frame, float visibleHeight);

class EventPump {
 public:
  // Takes every event waiting now; false once the window was closed or the
  // platform asked the application to quit.
  bool pump();
  bool quitRequested() const { return quit_; }

 private:
  // Engine touch id of a finger, by (touch device, finger).
  using FingerKey = std::pair<std::int64_t, std::int64_t>;
  int fingerDown(const FingerKey& key);

  std::map<FingerKey, int> fingers_;
  bool mouseDown_ = false;
  bool quit_ = false;
};

}  // namespace engine::ui
