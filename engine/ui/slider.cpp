/*
 * Draws a bar, a filled part over it and a ball, and turns touches into a whole-number percent.
 * layoutParts derives the fill and the ball's place from percent_ / maxPercent_, and changes of
 * value or size end there so the picture follows. A touch goes through setPercentFromTouch to
 * setPercent and only then to the listener. onPressStateChanged separately picks which of the
 * three ball pictures shows.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ui {

core::Ref<Slider> Slider::create(const std::string& bar, const std::string& ball) {
  core::Ref<Slider> s(new Slider());
  // Load errors are not passed on; a caller who wants them loads the pictures itself.
  if (!bar.empty()) s->loadBarTexture(bar);
  if (!ball.empty()) s->loadSlidBallTextures(ball);
  return s;
}

Slider::Slider() {
  barRenderer_ = ImageRenderer::create();
  progressRenderer_ = ImageRenderer::create();
  ball_ = Node::create();
  ballNormal_ = ImageRenderer::create();
  ballPressed_ = ImageRenderer::create();
  ballDisabled_ = ImageRenderer::create();
  // The negative orders stack bar, progress and ball, and keep them under children added at order
  // 0 or above.
  addChild(core::Ref<Node>(barRenderer_.get()), -3);
  addChild(core::Ref<Node>(progressRenderer_.get()), -2);
  addChild(ball_, -1);
  for (ImageRenderer* r : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()}) {
    // Centred pictures let layoutParts place the ball by its middle and hitTest measure half a
    // size each way.
    r->setAnchorPoint({0.5f, 0.5f});
    ball_->addChild(core::Ref<Node>(r));
  }
  setAnchorPoint({0.5f, 0.5f});
  Widget::ignoreContentAdaptWithSize(true);
  setTouchEnabled(true);
  onPressStateChanged();
  layoutParts();
}

std::string Slider::loadBarTexture(const std::string& image) {
  std::string error = barRenderer_->setImage(image);
  if (isIgnoreContentAdaptWithSize() && !scale9_)
    setContentSize(barRenderer_->getImageSize());
  else
    layoutParts();
  return error;
}

std::string Slider::loadProgressBarTexture(const std::string& image) {
  std::string error = progressRenderer_->setImage(image);
  layoutParts();
  return error;
}

std::string Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                         const std::string& disabled) {
  std::string e1 = loadSlidBallTextureNormal(normal);
  std::string e2 = loadSlidBallTexturePressed(pressed);
  std::string e3 = loadSlidBallTextureDisabled(disabled);
  // All three are loaded even if one fails; the first error is returned.
  return !e1.empty() ? e1 : (!e2.empty() ? e2 : e3);
}

std::string Slider::loadSlidBallTextureNormal(const std::string& image) {
  std::string e = ballNormal_->setImage(image);
  onPressStateChanged();
  return e;
}

std::string Slider::loadSlidBallTexturePressed(const std::string& image) {
  std::string e = ballPressed_->setImage(image);
  onPressStateChanged();
  return e;
}

std::string Slider::loadSlidBallTextureDisabled(const std::string& image) {
  std::string e = ballDisabled_->setImage(image);
  onPressStateChanged();
  return e;
}

void Slider::setPercent(int percent) {
  percent_ = std::clamp(percent, 0, maxPercent_);
  layoutParts();
}

void Slider::setMaxPercent(int max) {
  // At least 1, as layoutParts divides by it. Percent is an absolute value: going from 100 to 200
  // at 50 moves the ball from the middle to a quarter.
  maxPercent_ = std::max(1, max);
  percent_ = std::min(percent_, maxPercent_);
  layoutParts();
}

void Slider::setScale9Enabled(bool on) {
  scale9_ = on;
  barRenderer_->setScale9Enabled(on);
  progressRenderer_->setScale9Enabled(on);
  // Turning scaling off again does not turn size adaptation back on.
  if (on) Widget::ignoreContentAdaptWithSize(false);
  layoutParts();
}

void Slider::setCapInsets(const Rect& insets) {
  barRenderer_->setCapInsets(insets);
  progressRenderer_->setCapInsets(insets);
}

void Slider::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  layoutParts();
}

void Slider::onSizeChanged() { layoutParts(); }

void Slider::layoutParts() {
  if (!barRenderer_) return;
  const Size size = getContentSize();
  const float share = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
  barRenderer_->setContentSize(size);
  progressRenderer_->setContentSize(size);
  progressRenderer_->setFill(share, ImageRenderer::Fill::FromLeft);
  // 30 of 120 is a share of 0.25, so on a width of 200 the ball's middle is at 50.
  ball_->setPosition(size.width * share, size.height / 2);
}

void Slider::setLook(render::Look look) {
  Widget::setLook(look);
  for (ImageRenderer* r :
       {barRenderer_.get(), progressRenderer_.get(), ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()})
    r->setLook(look);
}

void Slider::onPressStateChanged() {
  ImageRenderer* shown = ballNormal_.get();
  // A state without its own picture falls back to the normal one, so exactly one is shown.
  if (!isEnabled() && ballDisabled_->hasImage())
    shown = ballDisabled_.get();
  else if (isEnabled() && isHighlighted() && ballPressed_->hasImage())
    shown = ballPressed_.get();
  for (ImageRenderer* r : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()}) r->setVisible(r == shown);
}

bool Slider::hitTest(Vec2 worldPoint) const {
  if (Widget::hitTest(worldPoint)) return true;
  // The ball may stand out of the bar.
  const Vec2 p = convertToNodeSpace(worldPoint) - ball_->getPosition();
  // The normal picture sets the touch size even while another one shows.
  const Size b = ballNormal_->getContentSize();
  return std::fabs(p.x) <= b.width / 2 && std::fabs(p.y) <= b.height / 2;
}

void Slider::fire(EventType t) {
  if (!eventCallback_) return;
  EventCallback fn = eventCallback_;
  fn(this, t);
}

void Slider::setPercentFromTouch(Vec2 world) {
  const float w = getContentSize().width;
  if (w <= 0) return;
  const float share = std::clamp(convertToNodeSpace(world).x / w, 0.0f, 1.0f);
  // Rounds to a whole step: at a maximum of 4 and a width of 200, x = 60 gives 1.2, so 1, and the
  // ball sits at 50.
  const int p = static_cast<int>(std::lround(share * static_cast<float>(maxPercent_)));
  if (p == percent_) return;
  setPercent(p);
  fire(EventType::PercentChanged);
}

bool Slider::onTouchBegan(const Touch& touch) {
  if (!Widget::onTouchBegan(touch)) return false;
  // Down comes before the first PercentChanged of the touch.
  fire(EventType::SlideBallDown);
  setPercentFromTouch(touch.location);
  return true;
}

void Slider::onTouchMoved(const Touch& touch) {
  Widget::onTouchMoved(touch);
  setPercentFromTouch(touch.location);
}

void Slider::onTouchEnded(const Touch& touch) {
  Widget::onTouchEnded(touch);
  // The end point is not read; the value stays at the last move's.
  fire(EventType::SlideBallUp);
}

void Slider::onTouchCancelled(const Touch& touch) {
  Widget::onTouchCancelled(touch);
  fire(EventType::SlideBallCancel);
}

}  // namespace engine::ui
