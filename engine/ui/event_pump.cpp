/*
 * pump() empties SDL's queue and turns its events into calls on the director, its event dispatcher
 * or textinput. mouseDown_ and fingers_ carry the held touches from frame to frame, so a move or
 * release without a known press is dropped. Mouse and finger positions both pass through
 * windowToDesign() before they are dispatched. Once quit_ is set it stays set, and pump() returns
 * false from then on.
 */
#include "engine/ui/event_pump.hpp"

#include <SDL.h>

#include "engine/director.hpp"
#include "engine/ui/text_input.hpp"

namespace engine::ui {

Vec2 windowToDesign(Vec2 pixels, Size frame) { return windowToDesign(pixels, frame, Director::kDesignSize.height); }

Vec2 windowToDesign(Vec2 pixels, Size frame, float visibleHeight) {
  // Written as "not greater than" so that NaN is caught along with zero and negative heights; the
  // pixels then come back unconverted instead of being divided by zero.
  if (!(frame.height > 0) || !(visibleHeight > 0)) return pixels;
  // One scale serves both axes. With a frame 720 high and 360 visible units it is 0.5, so pixel
  // (100, 20) becomes (50, 350).
  const float unitsPerPixel = visibleHeight / frame.height;
  return {pixels.x * unitsPerPixel, (frame.height - pixels.y) * unitsPerPixel};
}

int EventPump::fingerDown(const FingerKey& key) {
  // The smallest id no finger holds, so ids stay small and are reused.
  int id = 1;
  // The map is ordered by finger, not by id, so the search starts over after each clash. With ids
  // 1 and 3 held, 1 is taken, 2 is free, and 2 is given out.
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [k, v] : fingers_)
      if (v == id) {
        taken = true;
        ++id;
        break;
      }
  }
  fingers_[key] = id;
  return id;
}

bool EventPump::pump() {
  Director& director = Director::instance();
  EventDispatcher& events = director.eventDispatcher();
  auto mouseAt = [&](int x, int y) {
    return windowToDesign({static_cast<float>(x), static_cast<float>(y)}, director.getFrameSize(),
                          director.getVisibleSize().height);
  };
  auto fingerAt = [&](const SDL_TouchFingerEvent& f) {
    // SDL gives finger positions as fractions of the window, so they are scaled to pixels first.
    const Size frame = director.getFrameSize();
    return windowToDesign({f.x * frame.width, f.y * frame.height}, frame, director.getVisibleSize().height);
  };

  SDL_Event e;
  while (SDL_PollEvent(&e) == 1) {
    switch (e.type) {
      // Only the flag is set; events still waiting behind this one are delivered before pump()
      // returns.
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          director.setFrameSize({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
        break;

      // SDL copies touches to the mouse and the mouse to touches; each is
      // taken from its own source only, or it would arrive twice.
      case SDL_MOUSEBUTTONDOWN:
        // A second press while the button counts as held is dropped, so touch 0 cannot begin twice
        // without an end.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        events.touchesBegan({{0, mouseAt(e.button.x, e.button.y)}});
        break;
      case SDL_MOUSEMOTION:
        // Plain hovering, with no button held, sends nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        if (!(e.motion.state & SDL_BUTTON_LMASK)) {
          // The release happened where we could not see it: end the touch
          // rather than leave it held for good.
          mouseDown_ = false;
          events.touchesEnded({{0, mouseAt(e.motion.x, e.motion.y)}});
          break;
        }
        events.touchesMoved({{0, mouseAt(e.motion.x, e.motion.y)}});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        events.touchesEnded({{0, mouseAt(e.button.x, e.button.y)}});
        break;

      case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const FingerKey key{e.tfinger.touchId, e.tfinger.fingerId};
        // A finger already in the map keeps its id and does not begin again.
        if (fingers_.count(key)) break;
        const int id = fingerDown(key);
        events.touchesBegan({{id, fingerAt(e.tfinger)}});
        break;
      }
      case SDL_FINGERMOTION: {
        auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (it == fingers_.end()) break;
        events.touchesMoved({{it->second, fingerAt(e.tfinger)}});
        break;
      }
      case SDL_FINGERUP: {
        auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (it == fingers_.end()) break;
        // Read before the erase, which invalidates the iterator. The finger is forgotten before
        // the event goes out, so its id is already free when handlers run.
        const int id = it->second;
        fingers_.erase(it);
        events.touchesEnded({{id, fingerAt(e.tfinger)}});
        break;
      }

      case SDL_KEYUP:
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
          events.backKey();
        break;
      case SDL_KEYDOWN:
      // Key presses go to text input alone; the back key acts on release, in the case above.
      case SDL_TEXTINPUT: textinput::dispatchSdlEvent(e); break;
      default: break;
    }
  }
  return !quit_;
}

}  // namespace engine::ui
