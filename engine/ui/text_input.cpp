/*
 * Keeps one global pointer to the client that has the keyboard, turns SDL text and key events into
 * calls on it, and splits UTF-8 strings into characters. The pointer owns nothing, so a client's
 * destructor clears it. The string helpers all build on charStarts(), so they agree on where a
 * character begins.
 */
#include "engine/ui/text_input.hpp"

#include <SDL.h>

#include <vector>

#include "core/error.hpp"
#include "core/utf8.hpp"

namespace engine::ui {

namespace {
TextInputClient* g_focus = nullptr;

// Only with a window: the off-screen and logic-only runs have no keyboard.
bool haveWindow() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetKeyboardFocus() != nullptr; }

// Byte offsets where the characters of s begin.
std::vector<std::size_t> charStarts(const std::string& s) {
  // A lead byte may announce more bytes than remain; i then passes the end and the loop stops,
  // leaving the cut character as one entry.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size(); i += core::utf8LeadLength(static_cast<unsigned char>(s[i])))
    starts.push_back(i);
  return starts;
}
}  // namespace

TextInputClient::~TextInputClient() {
  if (g_focus == this) textinput::detach(this);
}

namespace textinput {

void attach(TextInputClient* client) {
  if (g_focus == client) return;
  TextInputClient* old = g_focus;
  // Moved before the old holder is told, so a detach() from its handler no longer matches and
  // cannot stop text input.
  g_focus = client;
  if (old) old->imeDetached();
  // g_focus is tested again, because imeDetached() may have changed it.
  if (g_focus && haveWindow()) SDL_StartTextInput();
}

void detach(TextInputClient* client) {
  if (!client || g_focus != client) return;
  g_focus = nullptr;
  if (haveWindow()) SDL_StopTextInput();
}

TextInputClient* focused() { return g_focus; }

bool dispatchSdlEvent(const SDL_Event& event) {
  if (!g_focus) return false;
  TextInputClient* client = g_focus;
  // The window loop is a callback boundary: a handler's error stops here.
  if (event.type == SDL_TEXTINPUT) {
    core::guarded([&] { client->imeInsertText(event.text.text); });
    return true;
  }
  if (event.type == SDL_KEYDOWN) {
    switch (event.key.keysym.sym) {
      case SDLK_BACKSPACE: core::guarded([&] { client->imeDeleteBackward(); }); return true;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: core::guarded([&] { client->imeReturn(); }); return true;
      default: break;
    }
  }
  return false;
}

}  // namespace textinput

std::size_t utf8Length(const std::string& s) { return charStarts(s).size(); }

std::string utf8Prefix(const std::string& s, std::size_t n) {
  std::vector<std::size_t> starts = charStarts(s);
  if (n >= starts.size()) return s;
  // For "aéb" the starts are 0, 1 and 3; n = 2 cuts at byte 3 and keeps "aé".
  return s.substr(0, starts[n]);
}

std::string utf8DropLast(const std::string& s) {
  std::vector<std::size_t> starts = charStarts(s);
  if (starts.empty()) return s;
  return s.substr(0, starts.back());
}

std::vector<std::string> utf8Chars(const std::string& s) {
  const std::vector<std::size_t> starts = charStarts(s);
  std::vector<std::string> chars;
  chars.reserve(starts.size());
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : s.size();
    chars.push_back(s.substr(starts[k], end - starts[k]));
  }
  return chars;
}

}  // namespace engine::ui
