/*
 * Feeds hand-made SDL events through the real SDL queue into the event pump and checks what comes
 * out the other side. Mouse and finger events become touches in design units, key releases become
 * a back event, window events change the frame size or end the loop, and text goes to the focused
 * input. The fixture's listeners write what they hear into one log, so a test pushes events,
 * pumps, and compares the lines. The director and the SDL queue are shared by the whole process,
 * so the fixture resets both before and after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/director.hpp"
#include "engine/ui/event_pump.hpp"
#include "engine/ui/text_input.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// SDL_Event is a union, so all of it is zeroed; fields that a helper doesn't set then read as 0
// and not as leftover memory.
SDL_Event blank(Uint32 type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

// The position is in window pixels, counted from the top left. The which argument tells a real
// mouse from SDL's imitation of one by a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e = blank(type);
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The state is the mask of buttons held during the move; 0 means none.
SDL_Event mouseMotion(int x, int y, Uint32 state = SDL_BUTTON_LMASK) {
  SDL_Event e = blank(SDL_MOUSEMOTION);
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. The default
// device only has to differ from SDL_MOUSE_TOUCHID.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e = blank(type);
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Both codes matter: the back key tests set only the scancode, while the text input tests set the
// keycode too.
SDL_Event key(Uint32 type, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN) {
  SDL_Event e = blank(type);
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  return e;
}

// For a size change, SDL carries the new width and height in data1 and data2.
SDL_Event window(Uint8 event, int w = 0, int h = 0) {
  SDL_Event e = blank(SDL_WINDOWEVENT);
  e.window.event = event;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

// A running scene with one touch and one key listener that log what they
// hear, and SDL's event queue without a display.
class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Only a video driver turns text events on; the pushed ones need them.
    SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
    // Drops events left in the queue, including any that SDL posted while starting, so that a test
    // sees only its own.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Director& d = Director::instance();
    d.reset();
    d.setFrameSize(Director::kDesignSize);
    scene_ = Node::create();
    d.runWithScene(scene_);
    touches_ = TouchListener::create();
    touches_->onBegan = [this](const Touch& t) {
      log_.push_back(line("began", t));
      // Returning true claims the touch; without it the moves and the end would not be reported to
      // this listener.
      return true;
    };
    touches_->onMoved = [this](const Touch& t) { log_.push_back(line("moved", t)); };
    touches_->onEnded = [this](const Touch& t) { log_.push_back(line("ended", t)); };
    ASSERT_TRUE(d.eventDispatcher().addListener(touches_, -1));
    keys_ = KeyListener::create();
    keys_->onBack = [this] { log_.push_back("back"); };
    ASSERT_TRUE(d.eventDispatcher().addListener(keys_, -1));
  }
  void TearDown() override {
    // Lets go of the scene before the director is reset, so the fixture doesn't keep it alive past
    // that point.
    scene_ = nullptr;
    Director::instance().reset();
    // The tests change the frame size, and a later test would otherwise map its pixels with the
    // wrong scale.
    Director::instance().setFrameSize(Director::kDesignSize);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // One decimal is enough to tell the positions apart and hides float rounding: 853.333 is logged
  // as 853.3.
  static std::string line(const char* what, const Touch& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %d %.1f,%.1f", what, t.id, t.location.x, t.location.y);
    return buf;
  }
  // SDL copies the event into its queue, so the parameter may go away on return. A result of 0
  // means the event was filtered out, which would make a test pass or fail for the wrong reason.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // Remembers the mouse press and the fingers that are down from one pump to the next.
  EventPump pump_;
  core::Ref<Node> scene_;
  core::Ref<TouchListener> touches_;
  core::Ref<KeyListener> keys_;
  std::vector<std::string> log_;
};

TEST(WindowToDesign, MapsWindowPixelsOntoTheFixedDesignHeight) {
  struct Case {
    Size frame;
    Vec2 pixels;
    Vec2 design;
  };
  const Case cases[] = {
      {{1136, 640}, {0, 0}, {0, 640}},        // top-left corner
      {{1136, 640}, {1136, 640}, {1136, 0}},  // bottom-right corner
      {{1136, 640}, {568, 320}, {568, 320}},
      {{2272, 1280}, {2272, 0}, {1136, 640}},  // twice the pixels, same units
      {{1024, 768}, {0, 768}, {0, 0}},         // 4:3: narrower visible width
      {{1024, 768}, {1024, 0}, {853.333f, 640}},
      {{1024, 768}, {512, 384}, {426.667f, 320}},
  };
  for (const Case& c : cases) {
    const Vec2 got = windowToDesign(c.pixels, c.frame);
    EXPECT_NEAR(got.x, c.design.x, 0.01f) << c.frame.width << "x" << c.frame.height;
    EXPECT_NEAR(got.y, c.design.y, 0.01f) << c.frame.width << "x" << c.frame.height;
  }
}

TEST(WindowToDesign, TheWindowsFarCornerIsTheDirectorsVisibleSize) {
  Director& d = Director::instance();
  for (Size frame : {Size{1024, 768}, Size{1920, 1080}, Size{640, 1136}}) {
    d.setFrameSize(frame);
    // The top right pixel corner has the largest x and y in design units, so it must equal the
    // visible size. This ties the mapping to the director's own calculation, also for a window
    // taller than wide.
    const Vec2 corner = windowToDesign({frame.width, 0}, d.getFrameSize());
    EXPECT_NEAR(corner.x, d.getVisibleSize().width, 0.01f);
    EXPECT_NEAR(corner.y, d.getVisibleSize().height, 0.01f);
  }
  // This test runs without the fixture, so it has to put the shared frame size back itself.
  d.setFrameSize(Director::kDesignSize);
}

TEST_F(EventPumpTest, TheLeftMouseButtonIsTouchZeroInDesignUnits) {
  struct Case {
    Size frame;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{1136, 640}, {"began 0 100.0,540.0", "moved 0 200.0,440.0", "ended 0 300.0,340.0"}},
      // 4:3, 768 pixels high: 640/768 of a unit per pixel.
      {{1024, 768}, {"began 0 83.3,556.7", "moved 0 166.7,473.3", "ended 0 250.0,390.0"}},
  };
  for (const Case& c : cases) {
    // All rows share one pump and one log. The release at the end of a row frees touch 0 for the
    // press in the next.
    log_.clear();
    Director::instance().setFrameSize(c.frame);
    // In the 4:3 row, 100 pixels are 100 x 640 / 768 = 83.3 units, and the height is 640 - 83.3 =
    // 556.7.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    push(mouseMotion(200, 200));
    push(mouseButton(SDL_MOUSEBUTTONUP, 300, 300));
    EXPECT_TRUE(pump_.pump());
    EXPECT_EQ(log_, c.want) << c.frame.width << "x" << c.frame.height;
  }
}

TEST_F(EventPumpTest, OtherMouseInputMakesNoTouch) {
  push(mouseMotion(10, 10, 0));  // hovering
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  push(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT));
  // Must come before any left press in this test, or it would end a real touch.
  push(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));  // a release without a press
  // SDL's copy of a finger as the mouse: the finger events carry it.
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  push(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // and the mouse as a finger
  pump_.pump();
  // GoogleTest evaluates the streamed part only when the check fails, so front() is never called
  // on an empty log.
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(EventPumpTest, AMouseReleaseMissedOutsideTheWindowEndsTheTouch) {
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 640));
  // A move with no button held while a touch is open means that the release was missed. The touch
  // ends at this position; the next move finds no touch and adds nothing.
  push(mouseMotion(10, 640, 0));
  push(mouseMotion(20, 640, 0));
  pump_.pump();
  EXPECT_EQ(log_, (std::vector<std::string>{"began 0 0.0,0.0", "ended 0 10.0,0.0"}));
}

// Touch 0 belongs to the mouse, so fingers count from 1. The third finger gets id 1 although 2 is
// still down, which shows that the lowest free id is taken and not the next new one. The position
// (0.5, 0.5) is pixel (512, 384), or 426.7,320.0 in design units.
TEST_F(EventPumpTest, FingersGetTheirOwnIdsFromOneAndGiveThemBack) {
  Director::instance().setFrameSize({1024, 768});
  push(finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f));
  push(finger(SDL_FINGERDOWN, 502, 0.25f, 0.0f));
  push(finger(SDL_FINGERMOTION, 501, 1.0f, 1.0f));
  push(finger(SDL_FINGERUP, 501, 1.0f, 1.0f));
  push(finger(SDL_FINGERDOWN, 503, 0.0f, 1.0f));    // takes the freed id 1
  push(finger(SDL_FINGERMOTION, 999, 0.0f, 0.0f));  // never went down
  push(finger(SDL_FINGERUP, 502, 0.25f, 0.0f));
  push(finger(SDL_FINGERUP, 503, 0.0f, 1.0f));
  pump_.pump();
  EXPECT_EQ(log_, (std::vector<std::string>{"began 1 426.7,320.0", "began 2 213.3,640.0", "moved 1 853.3,0.0",
                                            "ended 1 853.3,0.0", "began 1 0.0,0.0", "ended 2 213.3,640.0",
                                            "ended 1 0.0,0.0"}));
}

TEST_F(EventPumpTest, EscapeAndTheBackKeyActOnReleaseOnly) {
  push(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  // Pumped by itself, so that a back event sent on the press would show up before the release is
  // pushed.
  pump_.pump();
  EXPECT_TRUE(log_.empty());
  push(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
  push(key(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
  push(key(SDL_KEYUP, SDL_SCANCODE_A));
  pump_.pump();
  EXPECT_EQ(log_, (std::vector<std::string>{"back", "back"}));
}

TEST_F(EventPumpTest, QuitAndTheWindowsCloseEndTheLoop) {
  for (SDL_Event e : {blank(SDL_QUIT), window(SDL_WINDOWEVENT_CLOSE)}) {
    // A new pump for each round, because one that has seen a quit stays that way.
    EventPump pump;
    EXPECT_TRUE(pump.pump());
    push(e);
    // Queued behind the quit: the pump has to empty the queue before it returns false, or this key
    // would be lost.
    push(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(pump.pump());
    EXPECT_TRUE(pump.quitRequested());
    EXPECT_FALSE(pump.pump());  // stays quit
  }
  // What came with the quit was still delivered.
  EXPECT_EQ(log_, (std::vector<std::string>{"back", "back"}));
}

TEST_F(EventPumpTest, AResizeSetsTheFrameSizeForTheEventsAfterIt) {
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
  push(window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
  // Mapped with the new size: 800 x 640 / 600 = 853.3. With the old frame of 1136 x 640 it would
  // come out as 800.0.
  push(mouseButton(SDL_MOUSEBUTTONUP, 800, 0));
  pump_.pump();
  const Director& d = Director::instance();
  EXPECT_EQ(d.getFrameSize(), (Size{800, 600}));
  EXPECT_NEAR(d.getVisibleSize().width, 853.333f, 0.01f);
  EXPECT_EQ(log_, (std::vector<std::string>{"began 0 0.0,640.0", "ended 0 853.3,640.0"}));
}

// Stands for an edit box that has the keyboard.
struct FakeInput : TextInputClient {
  // Separate from the fixture's log_, so a test can tell text input from touches and the back key.
  std::vector<std::string> log;
  void imeInsertText(const std::string& utf8) override { log.push_back("insert " + utf8); }
  void imeDeleteBackward() override { log.push_back("delete"); }
  void imeReturn() override { log.push_back("return"); }
  void imeDetached() override { log.push_back("detached"); }
};

TEST_F(EventPumpTest, KeyboardTextGoesToTheFocusedInput) {
  SDL_Event text = blank(SDL_TEXTINPUT);
  std::strncpy(text.text.text, "名字", sizeof text.text.text - 1);
  push(text);  // nobody has the focus: dropped
  // Pumped before the input is attached; otherwise the text would still be waiting in the queue
  // and would reach it.
  pump_.pump();

  FakeInput input;
  textinput::attach(&input);
  push(text);
  push(key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE));
  // Adds nothing to the log, since letters arrive as text events and not as key presses.
  push(key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN));
  pump_.pump();
  // The input is a local variable, so it must give up the focus before it goes out of scope.
  // Letting go by its own call is silent: no "detached" is expected below.
  textinput::detach(&input);
  EXPECT_EQ(input.log, (std::vector<std::string>{"insert 名字", "delete", "return"}));
  EXPECT_TRUE(log_.empty());
}

}  // namespace
