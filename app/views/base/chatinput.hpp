#pragma once
// The chat line every talk page shares: the emoticon panel (facePanel with
// its shield bg and panel_hint/Panel_11/Button_1..n; faceButton shows or
// hides it, a face appends "[n]" to the input and leaves it open), the
// one-line editTalk whose return key sends, and the fading button that
// scrolls a list back to its newest end.

#include <functional>

#include "engine/node.hpp"

namespace engine::ui {
class EditBox;
class TableView;
}  // namespace engine::ui

namespace app::chatinput {

// Binds the view's emoticon panel (hidden) and input box; send runs on the
// box's return key. Gives the box, or null without one.
engine::ui::EditBox* bind(engine::Node& view, int faces, std::function<void()> send);
// Shows or hides the view's emoticon panel.
void showFaces(engine::Node& view, bool on);
// Fades the button in (cubic ease-out) or out (cubic ease-in, then hidden).
void fadeButton(engine::Node* bt, bool in, float seconds);
// Sets the list up vertical, newest at the bottom, inside holder (the view
// when null); hides the view's scrollToBottom button, whose tap then scrolls
// the list to its newest end; scrolled runs on every scroll of the list.
void placeNewestLast(engine::Node& view, engine::Node* holder, engine::ui::TableView& list,
                     std::function<void()> scrolled);
// True while the list stands above its newest end.
bool awayFromNewest(const engine::ui::TableView& list);

// The view's scrollToBottom button over a newest-last list: faded in while
// the list stands above its newest end, out once it is back there.
class NewestButton {
 public:
  static constexpr float kFadeTime = 0.23f;
  void follow(engine::Node& view, const engine::ui::TableView& list);
  bool due() const { return due_; }

 private:
  bool due_ = false;
};

}  // namespace app::chatinput
