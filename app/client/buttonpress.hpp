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
// "NAME#ID" (either form) taps the match that belongs to the map marker of
// record ID (the war map's cities and roadblocks by their template id), for
// markers whose names are drawn as pictures, which no text matches.

#include <optional>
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
  // With "#ID": whether the node is in the marker of that record.
  bool ofRecord(engine::Node& node) const;
  // With a label: the match nearest to a text beginning with it, or null.
  engine::Node* nearestLabelled(engine::Node& root) const;
  // Where the node is tapped, in the scene's space.
  engine::Vec2 centre(const engine::Node& node) const;

  std::string text_;  // as given, for the log
  std::string name_;
  std::string label_;  // "[TEXT]"
  int index_ = 1;
  std::optional<double> record_;  // "#ID"
  bool anyNode_ = false;          // "@NAME"
  int ready_ = 0;
  // What the last frame found: the Nth match only counts as settled while
  // it and the number of matches stay the same (markers that show as their
  // pictures load change what the Nth one is).
  const engine::Node* last_ = nullptr;
  int lastSeen_ = 0;
  bool done_ = false;
};

// Frames a --drag's finger moves, then holds still before it lifts: long
// enough for the map's ticks to see it stop, so nothing glides on.
constexpr int kDragMoveFrames = 12;
constexpr int kDragHoldFrames = 8;
// How far from the screen's edges a drag's path keeps (design units).
constexpr float kDragMargin = 20;

// The count of a "NAME:N" (1 to 1000), the name cut to NAME; 1 for a name
// with no count after its last colon (the colon then part of the name);
// nothing, the name untouched, for a count out of that range.
std::optional<int> takeIndex(std::string& name);

// Where one finger goes down on the running tree to travel so far: the
// path centred on the screen, else the nearest one on a grid that keeps
// inside the screen and starts where no shown widget would swallow the
// touch, so the map behind takes it; nothing when no path does.
std::optional<engine::Vec2> dragStart(engine::Node& root, engine::Vec2 travel);

// Whether a map the player drags (engine::setPannedByDrag) shows in the tree.
bool showsDraggedMap(engine::Node& node);

// --drag DX,DY: one finger drags the shown map (a node panned by dragging)
// so far through the same touch road as a finger, so that the map's own
// pan handler moves it: down where no button takes the touch, moved over
// kDragMoveFrames frames, held, lifted. It waits, as a press does, until
// such a map has shown, the start point the same, for a while.
class MapDrag {
 public:
  explicit MapDrag(engine::Vec2 travel) : travel_(travel) {}

  // Before each frame is stepped.
  void frame(engine::Node* running);
  bool done() const { return done_; }

 private:
  static constexpr int kTouchId = 0;
  engine::Vec2 travel_;
  std::optional<engine::Vec2> start_;  // the settling start, then the one taken
  int ready_ = 0;
  int step_ = -1;  // frames since the finger went down; -1 before
  bool done_ = false;
};

// Fingers a --fingers touch may put down at once: a hand's.
constexpr int kMaxFingers = 10;
// Frames its fingers stay down, still, before they lift together.
constexpr int kFingersHoldFrames = 4;
// How far apart its fingers go down (design units).
constexpr float kFingerSpacing = 40;

// --fingers N: N fingers go down at once on a row through the screen's
// middle, through the same touch road as a hand, hold still and lift
// together: one touch sequence of the debug overlay's four-finger switch,
// which a one-finger press cannot make. It waits, as a press does, until
// the same scene has taken touches, its doors open, for a while.
class FingersTouch {
 public:
  explicit FingersTouch(int fingers) : fingers_(fingers) {}

  // Before each frame is stepped.
  void frame(engine::Node* running);
  bool done() const { return done_; }

 private:
  int fingers_;
  const engine::Node* scene_ = nullptr;  // the scene it waits on
  int ready_ = 0;
  int step_ = -1;  // frames since the fingers went down; -1 before
  bool done_ = false;
};

}  // namespace client
