/*
 * Shows part of a picture by giving its renderer a fill share; changes of percent or direction
 * both go through updateFill, so 25 percent becomes 0.25 from the chosen side.
 */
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

LoadingBar::LoadingBar() { updateFill(); }

void LoadingBar::setPercent(float percent) {
  // clamp would let NaN through, since comparisons with it are false.
  if (std::isnan(percent)) percent = 0;
  percent_ = std::clamp(percent, 0.0f, 100.0f);
  updateFill();
}

void LoadingBar::setDirection(Direction d) {
  direction_ = d;
  updateFill();
}

void LoadingBar::updateFill() {
  const auto from = direction_ == Direction::Left ? ImageRenderer::Fill::FromLeft : ImageRenderer::Fill::FromRight;
  getVirtualRenderer()->setFill(percent_ / 100.0f, from);
}

}  // namespace engine::ui
