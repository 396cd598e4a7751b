/*
 * Draws a push button as three stacked image renderers, one each for the normal, pressed and
 * disabled states, with a title label made on first use. Image loads pass through load, which
 * refits the size and then picks the visible renderer again. onSizeChanged lays the children out,
 * while onPressStateChanged turns the enabled, bright and highlighted flags into one shown
 * renderer, its look and the optional zoom. The nine-slice flag and cap insets are kept in the
 * button so that later loads can reapply them.
 */
#include "engine/ui/button.hpp"

#include "engine/action.hpp"
#include "engine/ui/text_style.hpp"

namespace engine::ui {

namespace {
constexpr int kZoomTag = 0x7a00;  // the pressed zoom's actions on the renderers
}

core::Ref<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  core::Ref<Button> b(new Button());
  if (!normal.empty() || !pressed.empty() || !disabled.empty()) b->loadTextures(normal, pressed, disabled);
  return b;
}

// The renderers must exist before the later calls, since onPressStateChanged dereferences all
// three. They sit at z -2, behind the title at 1.
Button::Button() {
  normalRenderer_ = ImageRenderer::create();
  pressedRenderer_ = ImageRenderer::create();
  disabledRenderer_ = ImageRenderer::create();
  for (ImageRenderer* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
    r->setAnchorPoint({0.5f, 0.5f});
    addChild(core::Ref<Node>(r), -2);
  }
  setAnchorPoint({0.5f, 0.5f});
  Widget::ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
  onPressStateChanged();
}

std::string Button::load(ImageRenderer& r, const std::string& name) {
  std::string error = r.setImage(name);
  r.setScale9Enabled(scale9_);
  r.setCapInsets(insets_);
  // adaptSize leaves a nine-slice or fixed-size button's size alone, so the layout is run
  // explicitly to fit the new image as well.
  adaptSize();
  onSizeChanged();
  onPressStateChanged();
  return error;
}

// All three loads run even if an early one fails; the error returned is the first non-empty one in
// the order normal, pressed, disabled.
std::string Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  std::string e1 = loadTextureNormal(normal);
  std::string e2 = loadTexturePressed(pressed);
  std::string e3 = loadTextureDisabled(disabled);
  return !e1.empty() ? e1 : (!e2.empty() ? e2 : e3);
}

std::string Button::loadTextureNormal(const std::string& name) { return load(*normalRenderer_, name); }
std::string Button::loadTexturePressed(const std::string& name) { return load(*pressedRenderer_, name); }
std::string Button::loadTextureDisabled(const std::string& name) { return load(*disabledRenderer_, name); }

// Falls back from the normal image to the title, then to the current size, which makes adaptSize
// keep the size as it is.
Size Button::getVirtualRendererSize() const {
  Size s = normalRenderer_->getImageSize();
  if (s.width <= 0 || s.height <= 0) {
    if (title_) return title_->getContentSize();
    return getContentSize();
  }
  return s;
}

void Button::adaptSize() {
  if (isIgnoreContentAdaptWithSize() && !scale9_) setContentSize(getVirtualRendererSize());
}

// Turning this off does not restore size adaptation, so the renderers stay stretched to the set
// size until that is switched back on.
void Button::setScale9Enabled(bool on) {
  scale9_ = on;
  for (ImageRenderer* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()})
    r->setScale9Enabled(on);
  // A nine-slice button keeps the size set on it.
  if (on) Widget::ignoreContentAdaptWithSize(false);
  onSizeChanged();
}

void Button::setCapInsets(const Rect& insets) {
  insets_ = insets;
  for (ImageRenderer* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()})
    r->setCapInsets(insets);
}

void Button::onSizeChanged() {
  const Size size = getContentSize();
  const bool stretch = scale9_ || !isIgnoreContentAdaptWithSize();
  for (ImageRenderer* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
    r->setPosition(size.width / 2, size.height / 2);
    // Unstretched images keep their own size: with a 100x40 button, a 90x36 pressed image stays
    // 90x36, centred at (50, 20).
    r->setContentSize(stretch ? size : r->getImageSize());
  }
  if (title_) title_->setPosition(size.width / 2, size.height / 2);
}

// Setters come through here and create the label on demand; getters return defaults instead, so
// reading never adds a child.
static text::Label& titleLabel(core::Ref<text::Label>& title, Button& owner) {
  if (!title) {
    title = text::Label::createWithSystemFont("", "", 20);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setAlignment(text::HAlign::Center, text::VAlign::Center);
    owner.addChild(core::Ref<Node>(title.get()), 1);
    const Size size = owner.getContentSize();
    title->setPosition(size.width / 2, size.height / 2);
  }
  return *title;
}

void Button::setTitleText(const std::string& text) {
  titleLabel(title_, *this).setString(text);
  // Without a normal image the title decides the button's size, so new text has to refit it.
  if (normalRenderer_->getImageSize().width <= 0) adaptSize();
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& font) {
  text::Label& l = titleLabel(title_, *this);
  text::TextStyle s = l.getStyle();
  s.font = fontFileOf(font);
  l.setStyle(s);
  // Kept as given, because the style holds the result of fontFileOf instead.
  titleFont_ = font;
}

std::string Button::getTitleFontName() const { return titleFont_; }

void Button::setTitleFontSize(float size) {
  text::Label& l = titleLabel(title_, *this);
  text::TextStyle s = l.getStyle();
  s.size = size;
  l.setStyle(s);
}

float Button::getTitleFontSize() const { return title_ ? title_->getStyle().size : 20; }

void Button::setTitleColor(Color3B colour) { titleLabel(title_, *this).setTextColor(colour); }

Color3B Button::getTitleColor() const { return title_ ? title_->getStyle().colour : Color3B{255, 255, 255}; }

void Button::setTitleAlignment(text::HAlign h, text::VAlign v) { titleLabel(title_, *this).setAlignment(h, v); }

void Button::setPressedActionEnabled(bool on) {
  pressedActionEnabled_ = on;
  // Returns to scale 1 at once; switching the zoom on shows only at the next state change.
  if (!on) zoomRenderers(1, false);
}

void Button::setLook(render::Look look) {
  Widget::setLook(look);
  onPressStateChanged();
}

void Button::zoomRenderers(float scale, bool animate) {
  std::vector<Node*> targets = {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()};
  if (title_) targets.push_back(title_.get());
  for (Node* n : targets) {
    // Stops the previous zoom first, so a quick press and release don't leave two actions driving
    // one scale.
    n->stopActionByTag(kZoomTag);
    if (!animate || !n->isRunning()) {
      n->setScale(scale);
      continue;
    }
    auto a = ScaleTo::create(kZoomDuration, scale);
    a->setTag(kZoomTag);
    n->runAction(a);
  }
}

void Button::onPressStateChanged() {
  // Disabled wins over pressed. Without a disabled image the normal one is shown grey, and without
  // a pressed image it stays up during a press.
  const bool disabledLook = !isEnabled() || !isBright();
  const bool pressed = !disabledLook && isHighlighted();
  ImageRenderer* shown = normalRenderer_.get();
  render::Look look = getLook();
  if (disabledLook) {
    if (disabledRenderer_->hasImage())
      shown = disabledRenderer_.get();
    else
      look = look == render::Look::Overlay ? render::Look::GreyOverlay : render::Look::Grey;
  } else if (pressed && pressedRenderer_->hasImage()) {
    shown = pressedRenderer_.get();
  }
  for (ImageRenderer* r : {normalRenderer_.get(), pressedRenderer_.get(), disabledRenderer_.get()}) {
    r->setVisible(r == shown);
    // Hidden renderers get the plain look back, so a grey one doesn't linger.
    r->setLook(r == shown ? look : getLook());
  }
  // With zoomScale_ at 0.1, a press heads for 1.1 and any other state for 1.
  if (pressedActionEnabled_) zoomRenderers(pressed ? 1 + zoomScale_ : 1, true);
}

}  // namespace engine::ui
