#include "engine/ui/loading_bar.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ui {

core::Ref<LoadingBar> LoadingBar::create(const std::string& image, float percent) {
  core::Ref<LoadingBar> b(new LoadingBar());
  if (!image.empty()) b->loadTexture(image);
  b->setPercent(percent);
  return b;
}

LoadingBar::LoadingBar() {
  renderer_ = ImageRenderer::create();
  renderer_->setAnchorPoint({0, 0});
  addChild(core::Ref<Node>(renderer_.get()), -1);
  setAnchorPoint({0.5f, 0.5f});
  Widget::ignoreContentAdaptWithSize(true);
  updateFill();
}

std::string LoadingBar::loadTexture(const std::string& image) {
  std::string error = renderer_->setImage(image);
  if (isIgnoreContentAdaptWithSize() && !renderer_->isScale9Enabled())
    setContentSize(renderer_->getImageSize());
  else
    onSizeChanged();
  return error;
}

void LoadingBar::setPercent(float percent) {
  if (std::isnan(percent)) percent = 0;
  percent_ = std::clamp(percent, 0.0f, 100.0f);
  updateFill();
}

void LoadingBar::setDirection(Direction d) {
  direction_ = d;
  updateFill();
}

void LoadingBar::updateFill() {
  renderer_->setFill(percent_ / 100.0f,
                     direction_ == Direction::Left ? ImageRenderer::Fill::FromLeft : ImageRenderer::Fill::FromRight);
}

void LoadingBar::setScale9Enabled(bool on) {
  renderer_->setScale9Enabled(on);
  if (on) Widget::ignoreContentAdaptWithSize(false);
  onSizeChanged();
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  onSizeChanged();
}

void LoadingBar::onSizeChanged() { renderer_->setContentSize(getContentSize()); }

void LoadingBar::setLook(render::Look look) {
  Widget::setLook(look);
  renderer_->setLook(look);
}

}  // namespace engine::ui
