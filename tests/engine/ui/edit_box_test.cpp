/*
 * Checks text entry from the keyboard focus down to the characters kept. At most one input is
 * focused at a time; the tests open it by a tap or a call, feed it text, and compare the events it
 * sends with the text it held at that moment. Text reaches it through its own methods, through the
 * focused client, or as SDL events. The UTF-8 helpers are tested on their own, as length limits
 * and deletion work on characters and not on bytes.
 */
#include <gtest/gtest.h>

#include "engine/ui/edit_box.hpp"
#include "engine/ui/text_field.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class InputTest : public uitest::UiTest {
 protected:
  // Each event is logged as "event:text", with the text read while the event is being sent. By
  // default the box covers (100, 100) to (300, 140) and is multi-line until a test sets another
  // mode.
  EditBox* box(Size size = {200, 40}) {
    auto b = EditBox::create(size, "login/bg1.png");
    b->setAnchorPoint({0, 0});
    b->addEventListener(
        [this](const std::string& event, EditBox* sender) { log.push_back(event + ":" + sender->getText()); });
    return add(b, {100, 100});
  }
};

TEST_F(InputTest, EditBoxReturnsAndEndsWithTheTypedText) {
  EditBox* b = box();
  b->setInputMode(EditBox::InputMode::SingleLine);
  b->setReturnType(EditBox::KeyboardReturnType::Done);
  // Typing into a closed box opens it first, which is why "began:" comes with an empty text.
  b->typeText("abc");
  b->typeText("中");
  b->pressDone();
  EXPECT_EQ(log, (std::vector<std::string>{"began:", "changed:abc", "changed:abc中", "return:abc中", "ended:abc中"}));
  EXPECT_FALSE(b->isEditing());
  EXPECT_EQ(textinput::focused(), nullptr);
}

TEST_F(InputTest, ATapOpensTheKeyboardAndTheReturnKeyCloses) {
  EditBox* b = box();
  b->setInputMode(EditBox::InputMode::SingleLine);
  events().tap({150, 120});
  EXPECT_TRUE(b->isEditing());
  // An assertion that stops the test, because the next lines call through this pointer.
  ASSERT_EQ(textinput::focused(), b);
  textinput::focused()->imeInsertText("hi");
  textinput::focused()->imeDeleteBackward();
  textinput::focused()->imeReturn();
  EXPECT_EQ(log, (std::vector<std::string>{"began:", "changed:hi", "changed:h", "return:h", "ended:h"}));
}

TEST_F(InputTest, AMultiLineBoxTakesTheReturnKeyAsANewLine) {
  EditBox* b = box();
  b->openKeyboard();
  b->imeInsertText("a");
  // The same call that closes a single-line box adds a line break here and leaves the box open.
  b->imeReturn();
  b->imeInsertText("b");
  EXPECT_EQ(b->getText(), "a\nb");
  EXPECT_TRUE(b->isEditing());
}

TEST_F(InputTest, MaxLengthCountsCharactersAndModesFilter) {
  EditBox* b = box();
  b->setMaxLength(3);
  // Four characters of three bytes each are cut to three characters, 9 bytes. A limit counted in
  // bytes would keep only the first.
  b->typeText("中文字符");
  EXPECT_EQ(b->getText(), "中文字");
  b->typeText("x");  // full: no change, no event
  EXPECT_EQ(log.back(), "changed:中文字");
  // Makes room again; the limit of 3 stays in force through the change of mode.
  b->setText("");
  b->setInputMode(EditBox::InputMode::Numeric);
  b->typeText("1a2");
  EXPECT_EQ(b->getText(), "12");
  // Text set by code is cut to the limit just like typed text.
  b->setText("123456");
  EXPECT_EQ(b->getText(), "123");
}

TEST_F(InputTest, FocusMovingToAnotherBoxEndsTheFirst) {
  EditBox* a = box();
  auto other = EditBox::create({100, 30});
  // This box has no listener, so whatever is in the log comes from the first one.
  add(other, {400, 400});
  a->openKeyboard();
  other->openKeyboard();
  EXPECT_FALSE(a->isEditing());
  EXPECT_EQ(log.back(), "ended:");
  EXPECT_EQ(textinput::focused(), other.get());
  other->closeKeyboard();
  EXPECT_EQ(textinput::focused(), nullptr);
}

TEST_F(InputTest, PasswordAndPlaceholderShowInTheLabel) {
  auto field = TextField::create("name please", "", 20);
  add(field, {300, 300});
  field->setPasswordEnabled(true);
  // The placeholder is shown in plain letters even in password mode, as long as the field is
  // empty.
  EXPECT_EQ(field->getVirtualRenderer()->getString(), "name please");
  field->attachWithIME();
  field->insertText("ab中");
  EXPECT_EQ(field->getString(), "ab中");
  // One star for each character, not for each of the five bytes.
  EXPECT_EQ(field->getShownString(), "***");
  EXPECT_EQ(field->getVirtualRenderer()->getString(), "***");
}

TEST_F(InputTest, TextFieldReportsAttachInsertDeleteAndDetach) {
  auto field = TextField::create("", "", 20);
  field->setTextAreaSize({200, 30});
  field->setAnchorPoint({0, 0});
  add(field, {0, 0});
  std::vector<std::string> seen;
  field->addEventListener([&](TextField* f, TextField::EventType t) {
    // Indexed by the event type's value, so the names must stay in the order of the enum.
    static const char* names[] = {"attach", "detach", "insert", "delete"};
    seen.push_back(std::string(names[static_cast<int>(t)]) + ":" + f->getString());
  });
  field->setMaxLengthEnabled(true);
  field->setMaxLength(2);
  events().tap({50, 15});
  // With a limit of 2, "xyz" goes in as "xy"; the "w" after it finds the field full and sends no
  // event.
  field->insertText("xyz");
  field->insertText("w");
  field->deleteBackward();
  textinput::focused()->imeReturn();
  EXPECT_EQ(seen, (std::vector<std::string>{"attach:", "insert:xy", "delete:x", "detach:x"}));
  EXPECT_FALSE(field->isAttached());
}

TEST_F(InputTest, ARemovedBoxGivesUpTheFocusQuietly) {
  EditBox* b = box();
  b->openKeyboard();
  // Removal drops the focus without an "ended" event. Without that, the focus would still point at
  // a box that may be gone.
  b->removeFromParent();
  EXPECT_EQ(textinput::focused(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"began:"}));
}

TEST(Utf8, CountsCutsAndDrops) {
  EXPECT_EQ(utf8Length("a中b"), 3u);
  EXPECT_EQ(utf8Prefix("a中b", 2), "a中");
  EXPECT_EQ(utf8DropLast("a中"), "a");
  EXPECT_EQ(utf8DropLast(""), "");
  // A character cut short by the end counts as one and goes whole.
  const std::string cut = std::string("a") + "\xE4\xB8";
  EXPECT_EQ(utf8Length(cut), 2u);
  EXPECT_EQ(utf8DropLast(cut), "a");
}

}  // namespace

#include <SDL.h>

#include <cstring>

namespace {

SDL_Event textEvent(const char* text) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the buffer holds, so the zeroed last byte always ends the
  // string.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

SDL_Event keyEvent(SDL_Keycode key) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

// The result tells whether the input used the event. A letter's key press is not used, because SDL
// sends the letter itself as a text event; using both would type it twice. Backspace removes a
// whole character, three bytes here.
TEST_F(InputTest, SdlKeyboardEventsReachTheFocusedBox) {
  EXPECT_FALSE(textinput::dispatchSdlEvent(textEvent("x")));  // nobody has the focus
  EditBox* b = box();
  b->setInputMode(EditBox::InputMode::SingleLine);
  b->openKeyboard();
  EXPECT_TRUE(textinput::dispatchSdlEvent(textEvent("名字")));
  EXPECT_TRUE(textinput::dispatchSdlEvent(keyEvent(SDLK_BACKSPACE)));
  EXPECT_FALSE(textinput::dispatchSdlEvent(keyEvent(SDLK_a)));
  EXPECT_TRUE(textinput::dispatchSdlEvent(keyEvent(SDLK_RETURN)));
  EXPECT_EQ(log, (std::vector<std::string>{"began:", "changed:名字", "changed:名", "return:名", "ended:名"}));
}

}  // namespace
