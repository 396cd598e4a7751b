/*
 * Shows a string through one child label and keeps the label's box and the widget's content size
 * in step. Setters that can change the text's extent write to the label first and then call
 * relayout(), which picks one of three sizing modes. Size changes from outside come in through
 * onSizeChanged() and end in the same relayout().
 */
#include "engine/ui/text.hpp"

#include "engine/ui/text_input.hpp"
#include "engine/ui/text_style.hpp"

namespace engine::ui {

core::Ref<Text> Text::create(const std::string& text, const std::string& fontName, float fontSize) {
  core::Ref<Text> t(new Text());
  t->fontName_ = fontName;
  text::TextStyle s = t->label_->getStyle();
  s.font = fontFileOf(fontName);
  s.size = fontSize;
  t->label_->setStyle(s);
  t->label_->setString(text);
  t->relayout();
  return t;
}

Text::Text() {
  label_ = text::Label::createWithSystemFont("", "", 20);
  label_->setAnchorPoint({0, 0});
  addChild(core::Ref<Node>(label_.get()));
  setAnchorPoint({0.5f, 0.5f});
  Widget::ignoreContentAdaptWithSize(true);
  relayout();
}

// Adapting: the widget takes the label's size. Free height: the width is kept and the height
// follows the text, so an area of 200 x 0 wraps at 200 and grows as tall as the label. Otherwise
// the label is fitted into the widget's size. inRelayout_ makes onSizeChanged() ignore size
// changes made here, which would otherwise store the computed height in area_ and clear
// freeHeight_.
void Text::relayout() {
  inRelayout_ = true;
  if (isIgnoreContentAdaptWithSize()) {
    label_->setDimensions(0, 0);
    setContentSize(label_->getContentSize());
  } else if (freeHeight_) {
    const float w = getContentSize().width;
    label_->setDimensions(w, 0);
    setContentSize({w, label_->getContentSize().height});
  } else {
    const Size s = getContentSize();
    label_->setDimensions(s.width, s.height);
  }
  label_->setPosition(0, 0);
  inRelayout_ = false;
}

void Text::onSizeChanged() {
  if (inRelayout_ || isIgnoreContentAdaptWithSize() || !label_) return;
  const Size s = getContentSize();
  area_ = s;
  freeHeight_ = s.height <= 0;
  relayout();
}

void Text::setString(const std::string& text) {
  label_->setString(text);
  relayout();
}

const std::string& Text::getString() const { return label_->getString(); }

void Text::setFontName(const std::string& name) {
  fontName_ = name;
  text::TextStyle s = label_->getStyle();
  s.font = fontFileOf(name);
  label_->setStyle(s);
  relayout();
}

void Text::setFontSize(float size) {
  text::TextStyle s = label_->getStyle();
  s.size = size;
  label_->setStyle(s);
  relayout();
}

float Text::getFontSize() const { return label_->getStyle().size; }

void Text::setTextColor(Color4B colour) {
  textColor_ = colour;
  label_->setTextColor(colour.rgb());
  label_->setOpacity(colour.a);
}

void Text::enableOutline(Color4B colour, int width) {
  label_->enableOutline(colour.rgb(), width);
  relayout();
}

void Text::disableEffect() {
  label_->disableEffect();
  relayout();
}

bool Text::isOutlineEnabled() const { return label_->getStyle().outline; }

void Text::setTextAreaSize(Size size) {
  Widget::ignoreContentAdaptWithSize(false);
  setContentSize(size);
  // area_ keeps the size as requested, so a zero height stays zero here even after relayout() has
  // grown the widget.
  area_ = size;
  freeHeight_ = size.height <= 0;
  relayout();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  relayout();
}

void Text::setTextHorizontalAlignment(text::HAlign h) {
  hAlign_ = h;
  label_->setAlignment(hAlign_, vAlign_);
}

void Text::setTextVerticalAlignment(text::VAlign v) {
  vAlign_ = v;
  label_->setAlignment(hAlign_, vAlign_);
}

Size Text::getAutoRenderSize() const {
  // While adapting, the content width is itself a result of the text, so it must not serve as the
  // wrap width.
  const float wrap = isIgnoreContentAdaptWithSize() ? 0 : getContentSize().width;
  return text::measureText(label_->getString(), label_->getStyle(), wrap);
}

int Text::getStringLength() const { return static_cast<int>(utf8Length(label_->getString())); }

}  // namespace engine::ui
