/*
 * The text, the placeholder and their styles are plain fields, and refresh() rebuilds the single
 * label from them. Editing starts in openKeyboard(), which attaches the box to textinput, and
 * stops in closeKeyboard(), imeDetached() or Cleanup. The ime calls do nothing unless editing_ is
 * set, so stray input outside that span is dropped. Events reach the one listener through fire().
 */
#include "engine/ui/edit_box.hpp"

#include <algorithm>

#include "engine/ui/text_style.hpp"

namespace engine::ui {

namespace {
constexpr float kPadding = 4;  // between the box's edge and its text
}

const char* EditBox::eventName(EventType t) {
  switch (t) {
    case EventType::Began: return "began";
    case EventType::Changed: return "changed";
    case EventType::Return: return "return";
    case EventType::Ended: return "ended";
  }
  return "";
}

core::Ref<EditBox> EditBox::create(Size size, const std::string& background) {
  core::Ref<EditBox> b(new EditBox(size));
  if (!background.empty()) b->setBackground(background);
  return b;
}

EditBox::EditBox(Size size) {
  background_ = ImageRenderer::create();
  background_->setScale9Enabled(true);
  // Order -1 puts the background behind the label.
  addChild(core::Ref<Node>(background_.get()), -1);
  label_ = text::Label::createWithSystemFont("", "", fontSize_);
  label_->setAnchorPoint({0, 0});
  addChild(core::Ref<Node>(label_.get()));
  setAnchorPoint({0.5f, 0.5f});
  // Comes after both children are made, since onSizeChanged() uses background_ without a check.
  setContentSize(size);
  setTouchEnabled(true);
  // A box that leaves the scene stops editing quietly.
  addHandler(Event::Cleanup, [this] {
    // The flag drops before the detach, so an imeDetached() call coming back from it would return
    // without sending "ended".
    if (!editing_) return;
    editing_ = false;
    textinput::detach(this);
  });
  refresh();
}

EditBox::~EditBox() { textinput::detach(this); }

void EditBox::onSizeChanged() {
  background_->setContentSize(getContentSize());
  refresh();
}

void EditBox::setText(const std::string& text) {
  // The limit counts characters, not bytes: with a maximum of 3, "héllo" becomes "hél", which is 4
  // bytes. Setting the text from code sends no "changed".
  text_ = maxLength_ > 0 ? utf8Prefix(text, static_cast<std::size_t>(maxLength_)) : text;
  refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void EditBox::setFont(const std::string& name, float size) {
  fontName_ = name;
  fontSize_ = size;
  refresh();
}

void EditBox::setFontName(const std::string& name) { setFont(name, fontSize_); }
void EditBox::setFontSize(float size) { setFont(fontName_, size); }

void EditBox::setFontColor(Color4B c) {
  fontColor_ = c;
  refresh();
}

void EditBox::setPlaceholderFont(const std::string& name, float size) {
  placeholderFontName_ = name;
  placeholderFontSize_ = size;
  refresh();
}

void EditBox::setPlaceholderFontName(const std::string& name) { setPlaceholderFont(name, placeholderFontSize_); }
void EditBox::setPlaceholderFontSize(float size) { setPlaceholderFont(placeholderFontName_, size); }

void EditBox::setPlaceholderFontColor(Color4B c) {
  placeholderColor_ = c;
  refresh();
}

void EditBox::setMaxLength(int n) {
  maxLength_ = std::max(0, n);
  if (maxLength_ > 0) text_ = utf8Prefix(text_, static_cast<std::size_t>(maxLength_));
  refresh();
}

void EditBox::setInputFlag(InputFlag f) {
  inputFlag_ = f;
  refresh();
}

std::string EditBox::setBackground(const std::string& image) {
  std::string e = background_->setImage(image);
  // Setting an image resizes the renderer to the picture's own size, so the box's size has to be
  // put back afterwards, also when loading failed.
  background_->setContentSize(getContentSize());
  return e;
}

void EditBox::refresh() {
  if (!label_) return;
  const bool showPlaceholder = text_.empty();
  text::TextStyle style = label_->getStyle();
  style.font = fontFileOf(showPlaceholder ? placeholderFontName_ : fontName_);
  style.size = showPlaceholder ? placeholderFontSize_ : fontSize_;
  const Color4B c = showPlaceholder ? placeholderColor_ : fontColor_;
  style.colour = c.rgb();
  label_->setStyle(style);
  // The style takes only the rgb part, so the colour's alpha is applied as the label's opacity.
  label_->setOpacity(c.a);
  std::string shown = text_;
  if (!showPlaceholder && inputFlag_ == InputFlag::Password) {
    // One star per character, not per byte: "añb" is 4 bytes and shows "***". text_ keeps what was
    // really typed.
    shown.clear();
    for (std::size_t i = 0, n = utf8Length(text_); i < n; ++i) shown += "*";
  }
  label_->setString(showPlaceholder ? placeholder_ : shown);
  const Size size = getContentSize();
  // Padding is taken off both sides: a box 200 wide gives the label 192, and one narrower than 8
  // gives 0 instead of a negative width.
  label_->setDimensions(std::max(0.0f, size.width - 2 * kPadding), size.height);
  label_->setAlignment(text::HAlign::Left, isSingleLine() ? text::VAlign::Center : text::VAlign::Top);
  label_->setPosition(kPadding, 0);
}

bool EditBox::isSingleLine() const { return inputMode_ != InputMode::Any; }

bool EditBox::accepts(const std::string& c) const {
  // A character longer than one byte is not ASCII, so only the free-text modes take it; the
  // numeric, decimal and phone modes refuse it.
  if (c.size() != 1)
    return inputMode_ == InputMode::Any || inputMode_ == InputMode::SingleLine ||
           inputMode_ == InputMode::EmailAddress || inputMode_ == InputMode::Url;
  const char ch = c[0];
  const bool digit = ch >= '0' && ch <= '9';
  switch (inputMode_) {
    case InputMode::Numeric: return digit;
    case InputMode::Decimal: return digit || ch == '.' || ch == '-';
    case InputMode::PhoneNumber: return digit || ch == '+' || ch == '-' || ch == ' ' || ch == '(' || ch == ')';
    case InputMode::Any: return true;
    // The e-mail, URL and single-line modes land here and refuse only line breaks.
    default: return ch != '\n' && ch != '\r';
  }
}

void EditBox::fire(EventType t) {
  if (!eventCallback_) return;
  // The handler may drop the last other reference to the box or install another listener; the
  // extra reference and the copied function keep both alive until the call returns.
  core::Ref<EditBox> keep(this);
  EventCallback fn = eventCallback_;
  fn(eventName(t), this);
}

void EditBox::openKeyboard() {
  // A box already being edited sends no second "began", and a disabled one stays closed.
  if (editing_ || !isEnabled()) return;
  editing_ = true;
  textinput::attach(this);
  fire(EventType::Began);
}

void EditBox::closeKeyboard() {
  if (!editing_) return;
  // Cleared before the detach, so that "ended" goes out once even if detaching calls
  // imeDetached().
  editing_ = false;
  textinput::detach(this);
  fire(EventType::Ended);
}

void EditBox::imeInsertText(const std::string& utf8) {
  if (!editing_) return;
  std::string added;
  std::size_t count = utf8Length(text_);
  // Refused characters are skipped and do not count; the limit stops the loop. In Numeric mode
  // with a maximum of 4 and "12" present, inserting "a345" skips "a", adds "34" and stops at "5".
  // The whole insert sends one "changed", or none if nothing was accepted.
  for (const std::string& c : utf8Chars(utf8)) {
    if (!accepts(c)) continue;
    if (maxLength_ > 0 && count >= static_cast<std::size_t>(maxLength_)) break;
    added += c;
    ++count;
  }
  if (added.empty()) return;
  text_ += added;
  refresh();
  fire(EventType::Changed);
}

void EditBox::imeDeleteBackward() {
  if (!editing_ || text_.empty()) return;
  text_ = utf8DropLast(text_);
  refresh();
  fire(EventType::Changed);
}

void EditBox::imeReturn() {
  if (!editing_) return;
  // The line break goes through imeInsertText(), so it counts towards the maximum length and sends
  // "changed".
  if (!isSingleLine() && returnType_ == KeyboardReturnType::Default) {
    imeInsertText("\n");
    return;
  }
  // The "return" handler may release the box, yet closeKeyboard() still has to run on it. If the
  // handler closed the keyboard itself, that second call does nothing.
  core::Ref<EditBox> keep(this);
  fire(EventType::Return);
  closeKeyboard();
}

void EditBox::imeDetached() {
  if (!editing_) return;
  // No detach call here, unlike closeKeyboard(): this is the input side reporting that the box has
  // lost the keyboard.
  editing_ = false;
  fire(EventType::Ended);
}

void EditBox::typeText(const std::string& utf8) {
  // On a disabled box this leaves editing_ false, and the insert below is then ignored.
  openKeyboard();
  imeInsertText(utf8);
}

void EditBox::pressDone() {
  openKeyboard();
  if (!editing_) return;
  core::Ref<EditBox> keep(this);
  fire(EventType::Return);
  closeKeyboard();
}

void EditBox::onClicked() { openKeyboard(); }

}  // namespace engine::ui
