#pragma once
// What an unattended run does on its own: the --press buttons, the
// --drag gestures, the --scroll jumps, the --fingers touches and the --type
// texts one after the other, pictures
// at the frames of --shots-at, and the developer's --battle MSG,ID start
// request, sent once the player has logged in and the game's first scene
// has run for a while.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/client/buttonpress.hpp"
#include "app/client/listscroll.hpp"
#include "engine/node.hpp"

namespace client {

// "Map_Monster,12051001": the request's number and the building id.
struct BattleRequest {
  int number = 0;
  double id = 0;
};
std::optional<BattleRequest> parseBattle(const std::string& text);
// "120,300": frame numbers above 0, ascending or not; nothing when malformed.
std::optional<std::vector<int>> parseFrames(const std::string& text);
// "300,-200": a --drag's travel, whole design units that keep a path inside
// the design screen (kDragMargin from its edges), not both 0; nothing when
// malformed.
std::optional<engine::Vec2> parseDrag(const std::string& text);
// A --drag takes its turn among the presses: its entry in the list of
// presses is "--drag DX,DY", which names no button.
std::string dragStep(const std::string& travel);
// "4": a --fingers count, a whole number from 1 to kMaxFingers; nothing
// when malformed.
std::optional<int> parseFingers(const std::string& text);
// A --fingers touch takes its turn among the presses as a drag does:
// "--fingers N".
std::string fingersStep(const std::string& count);
// A --type text takes its turn the same way: "--type TEXT".
std::string typeStep(const std::string& text);

// --type TEXT: once a text input has had the keyboard's focus for a while
// (a press on a text field gives it), TEXT is typed into it and the
// keyboard's return key pressed.
class TypeText {
 public:
  explicit TypeText(std::string text) : text_(std::move(text)) {}

  // Before each frame is stepped.
  void frame(engine::Node* running);
  bool done() const { return done_; }

 private:
  std::string text_;
  const void* last_ = nullptr;  // the input that had the focus last frame
  int ready_ = 0;
  bool done_ = false;
};

class PressSequence {
 public:
  // Button names, and dragStep, scrollStep, fingersStep and typeStep
  // entries.
  explicit PressSequence(const std::vector<std::string>& steps);
  // Before each frame: the first step not yet done gets the frame.
  void frame(engine::Node* running);
  bool empty() const { return steps_.empty(); }

 private:
  // Shared by the scroll steps, where they stay when the sequence moves.
  std::shared_ptr<ListScrolls> scrolls_ = std::make_shared<ListScrolls>();
  std::vector<std::variant<ButtonPress, MapDrag, ListScroll, FingersTouch, TypeText>> steps_;
};

class BattleStart {
 public:
  explicit BattleStart(BattleRequest r) : request_(r) {}
  // Before each frame; true once the request went.
  bool frame();

 private:
  static constexpr const char* kLoginScene = "MainScene";
  BattleRequest request_;
  bool sent_ = false;
  int settled_ = 0;
};

}  // namespace client
