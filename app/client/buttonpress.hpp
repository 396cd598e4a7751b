#pragma once
// --press: taps a named button (or any widget taking taps) once, through the same touch road as a
// finger, once it could be pressed (shown, enabled, on the running scene)
// for a while: after the scene's picture was taken, as a player would.

#include <string>

#include "app/client/sceneshots.hpp"
#include "engine/node.hpp"

namespace engine::ui {
class Widget;
}

namespace client {

// Frames a button named by --press is ready before it is tapped.
constexpr int kPressAfterFrames = 2 * kShotSettleFrames;

class ButtonPress {
 public:
  explicit ButtonPress(std::string name) : name_(std::move(name)) {}

  // Before each frame is stepped.
  void frame(engine::Node* running);
  bool done() const { return done_; }

 private:
  engine::ui::Widget* find(engine::Node& node);
  // The node's own name, or the name a layout binds it by ("#btLogin").
  bool named(const engine::Node& node) const;

  std::string name_;
  int ready_ = 0;
  bool done_ = false;
};

}  // namespace client
