/*
 * Holds the typed string, its limits and its look, and pushes them to one child label through
 * refresh(). Input arrives through the ime calls, which act only while attached_ is set; typing
 * and erasing change text_, refresh the label and then fire an event. attached_ mirrors the
 * keyboard focus kept by textinput and is changed before the listener hears of it.
 */
#include "engine/ui/text_field.hpp"

#include <algorithm>

#include "engine/ui/text_style.hpp"

namespace engine::ui {

core::Ref<TextField> TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
  core::Ref<TextField> f(new TextField());
  f->placeholder_ = placeholder;
  f->fontName_ = fontName;
  f->fontSize_ = fontSize;
  f->refresh();
  return f;
}

TextField::TextField() {
  label_ = text::Label::createWithSystemFont("", "", fontSize_);
  label_->setAnchorPoint({0, 0});
  addChild(core::Ref<Node>(label_.get()));
  setAnchorPoint({0.5f, 0.5f});
  Widget::ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
  addHandler(Event::Cleanup, [this] {
    // Leaves the focus silently: the listener gets no DetachWithIme when the field is cleaned up.
    if (!attached_) return;
    attached_ = false;
    textinput::detach(this);
  });
  refresh();
}

TextField::~TextField() { textinput::detach(this); }

std::string TextField::getShownString() const {
  if (!password_) return text_;
  std::string shown;
  // One mark per code point, not per byte: a two-byte character still shows a single mark.
  for (std::size_t i = 0, n = utf8Length(text_); i < n; ++i) shown += passwordMark_;
  return shown;
}

void TextField::refresh() {
  if (!label_) return;
  const bool showPlaceholder = text_.empty();
  text::TextStyle style = label_->getStyle();
  style.font = fontFileOf(fontName_);
  style.size = fontSize_;
  const Color4B c = showPlaceholder ? placeholderColor_ : textColor_;
  style.colour = c.rgb();
  label_->setStyle(style);
  label_->setOpacity(c.a);
  label_->setString(showPlaceholder ? placeholder_ : getShownString());
  if (isIgnoreContentAdaptWithSize()) {
    label_->setDimensions(0, 0);
    setContentSize(label_->getContentSize());
  } else {
    const Size s = getContentSize();
    label_->setDimensions(s.width, s.height);
  }
}

void TextField::onSizeChanged() {
  if (isIgnoreContentAdaptWithSize() || !label_) return;
  const Size s = getContentSize();
  label_->setDimensions(s.width, s.height);
}

void TextField::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  refresh();
}

void TextField::setString(const std::string& text) {
  // A limit of 0 counts as no limit even when enabled. The cut is permanent: "hello" with limit 3
  // becomes "hel", and raising the limit later does not bring the rest back.
  text_ = maxLengthEnabled_ && maxLength_ > 0 ? utf8Prefix(text, static_cast<std::size_t>(maxLength_)) : text;
  refresh();
}

void TextField::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void TextField::setPlaceHolderColor(Color4B c) {
  placeholderColor_ = c;
  refresh();
}

void TextField::setTextColor(Color4B c) {
  textColor_ = c;
  refresh();
}

void TextField::setFontName(const std::string& name) {
  fontName_ = name;
  refresh();
}

void TextField::setFontSize(float size) {
  fontSize_ = size;
  refresh();
}

void TextField::setTextAreaSize(Size s) {
  area_ = s;
  // The base version is called so that no refresh() runs before the new size is set.
  Widget::ignoreContentAdaptWithSize(false);
  setContentSize(s);
  refresh();
}

void TextField::setTextHorizontalAlignment(text::HAlign h) { label_->setAlignment(h, text::VAlign::Center); }

void TextField::setTextVerticalAlignment(text::VAlign v) { label_->setAlignment(text::HAlign::Left, v); }

void TextField::setMaxLengthEnabled(bool on) {
  maxLengthEnabled_ = on;
  setString(text_);
}

void TextField::setMaxLength(int n) {
  maxLength_ = std::max(0, n);
  setString(text_);
}

void TextField::setPasswordEnabled(bool on) {
  password_ = on;
  refresh();
}

void TextField::setPasswordStyleText(const std::string& mark) {
  passwordMark_ = mark.empty() ? "*" : utf8Prefix(mark, 1);
  refresh();
}

void TextField::fire(EventType t) {
  if (!eventCallback_) return;
  // The listener may drop the last reference to this field or replace the listener itself, so both
  // the field and a copy of the function are kept alive for the call.
  core::Ref<TextField> keep(this);
  EventCallback fn = eventCallback_;
  fn(this, t);
}

void TextField::attachWithIME() {
  if (attached_ || !isEnabled()) return;
  // attach() first calls imeDetached() on the previous holder; if that is a text field, its
  // DetachWithIme comes before this AttachWithIme.
  attached_ = true;
  textinput::attach(this);
  fire(EventType::AttachWithIme);
}

void TextField::detachWithIME() {
  if (!attached_) return;
  attached_ = false;
  textinput::detach(this);
  fire(EventType::DetachWithIme);
}

void TextField::imeInsertText(const std::string& utf8) {
  if (!attached_) return;
  std::string add;
  for (char c : utf8)
    if (c != '\n' && c != '\r') add += c;
  if (maxLengthEnabled_ && maxLength_ > 0) {
    const std::size_t have = utf8Length(text_);
    // Testing have first keeps the unsigned subtraction from wrapping. With limit 5 and "abc"
    // held, room is 2, so typing "xyz" adds "xy"; with no room nothing changes and no event fires.
    const std::size_t room = have >= static_cast<std::size_t>(maxLength_) ? 0 : maxLength_ - have;
    add = utf8Prefix(add, room);
  }
  if (add.empty()) return;
  text_ += add;
  refresh();
  fire(EventType::InsertText);
}

void TextField::imeDeleteBackward() {
  if (!attached_ || text_.empty()) return;
  text_ = utf8DropLast(text_);
  refresh();
  fire(EventType::DeleteBackward);
}

void TextField::imeReturn() { detachWithIME(); }

void TextField::imeDetached() {
  if (!attached_) return;
  // The focus has already moved on when attach() calls this, so textinput::detach() is not needed.
  attached_ = false;
  fire(EventType::DetachWithIme);
}

void TextField::onClicked() { attachWithIME(); }

}  // namespace engine::ui
