#pragma once
// --press: taps a named button (or any widget taking taps) once, through the same touch road as a
// finger, once it could be pressed (shown, enabled, on the running scene)
// for a while: after the scene's picture was taken, as a player would.
// "NAME:N" taps the Nth of the buttons so named, in tree order: the
// cells of a bar or a list share one name.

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
  explicit ButtonPress(std::string name);

  // Before each frame is stepped.
  void frame(engine::Node* running);
  bool done() const { return done_; }

 private:
  // The wanted button, counting down the matches before it.
  engine::ui::Widget* find(engine::Node& node, int& skip);
  // The node's own name, or the name a layout binds it by ("#btLogin").
  bool named(const engine::Node& node) const;

  std::string text_;  // as given, for the log
  std::string name_;
  int index_ = 1;
  int ready_ = 0;
  bool done_ = false;
};

}  // namespace client
