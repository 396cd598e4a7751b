#pragma once
// --press: taps a named button (or any widget taking taps) once, through the same touch road as a
// finger, once it could be pressed (shown, enabled, on the running scene)
// for a while: after the scene's picture was taken, as a player would.
// "NAME:N" taps the Nth of the buttons so named, in tree order: the
// cells of a bar or a list share one name.
// "@NAME[:N]" taps the Nth shown node so named, whatever its kind, at the
// centre of what it shows (its rectangle with its shown children's): a
// table's cell, which takes touches through its table, or a marker that
// its map's own touch handler hits. It waits as a button's press does.
// "NAME[TEXT]" (either form) taps the match nearest on screen to a shown
// text beginning with TEXT: a city's marker by its name plate, which a map
// may draw on a layer of its own; markers that show one by one cannot move
// the press onto another city, as a count could.

#include <string>

#include "app/client/sceneshots.hpp"
#include "engine/node.hpp"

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
  // The wanted node, counting down the matches before it.
  engine::Node* find(engine::Node& node, int& skip);
  // The shown matches in the tree.
  int matches(engine::Node& node) const;
  // Whether the node is one a press of this form counts.
  bool candidate(engine::Node& node) const;
  // The node's own name, or the name a layout binds it by ("#btLogin").
  bool named(const engine::Node& node) const;
  // With a label: the match nearest to a text beginning with it, or null.
  engine::Node* nearestLabelled(engine::Node& root) const;
  // Where the node is tapped, in the scene's space.
  engine::Vec2 centre(const engine::Node& node) const;

  std::string text_;  // as given, for the log
  std::string name_;
  std::string label_;  // "[TEXT]"
  int index_ = 1;
  bool anyNode_ = false;  // "@NAME"
  int ready_ = 0;
  // What the last frame found: the Nth match only counts as settled while
  // it and the number of matches stay the same (markers that show as their
  // pictures load change what the Nth one is).
  const engine::Node* last_ = nullptr;
  int lastSeen_ = 0;
  bool done_ = false;
};

}  // namespace client
