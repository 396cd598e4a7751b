#pragma once
// Keyboard text input for the kit's edit boxes and text fields: one input
// has the focus at a time. With an SDL window, focusing starts SDL text
// input and the window loop hands its SDL events to dispatchSdlEvent; tests
// type through the focused input's own calls instead.

#include <cstddef>
#include <string>
#include <vector>

union SDL_Event;

namespace engine::ui {

class TextInputClient {
 public:
  virtual ~TextInputClient();
  virtual void imeInsertText(const std::string& utf8) = 0;
  virtual void imeDeleteBackward() = 0;
  // The keyboard's return ("done") key.
  virtual void imeReturn() = 0;
  // The focus went elsewhere.
  virtual void imeDetached() = 0;
};

namespace textinput {

// Gives the focus to client (the previous holder is detached first).
void attach(TextInputClient* client);
// Takes the focus from client when it has it (imeDetached is not called).
void detach(TextInputClient* client);
TextInputClient* focused();
// Routes SDL_TEXTINPUT, backspace and return key presses to the focused
// input; true when the event was used.
bool dispatchSdlEvent(const SDL_Event& event);

}  // namespace textinput

// Code points of a UTF-8 text (a stray byte counts as one).
std::size_t utf8Length(const std::string& s);
// The first n code points.
std::string utf8Prefix(const std::string& s, std::size_t n);
// s without its last code point.
std::string utf8DropLast(const std::string& s);
// The code points of s, each as its bytes.
std::vector<std::string> utf8Chars(const std::string& s);

}  // namespace engine::ui
