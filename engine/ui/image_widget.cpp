/*
 * Wraps an ImageRenderer child in a widget and keeps the two sizes in step: either the widget
 * takes the picture's size, or onSizeChanged stretches the picture to the widget.
 */
#include "engine/ui/image_widget.hpp"

namespace engine::ui {

ImageWidget::ImageWidget() {
  renderer_ = ImageRenderer::create();
  renderer_->setAnchorPoint({0, 0});
  addChild(core::Ref<Node>(renderer_.get()), -1);
  setAnchorPoint({0.5f, 0.5f});
  Widget::ignoreContentAdaptWithSize(true);
}

std::string ImageWidget::loadTexture(const std::string& image) {
  std::string error = renderer_->setImage(image);
  // The widget's size is changed only here; otherwise it stays and the new picture is fitted to
  // it.
  if (isIgnoreContentAdaptWithSize() && !renderer_->isScale9Enabled())
    setContentSize(renderer_->getImageSize());
  else
    onSizeChanged();
  return error;
}

void ImageWidget::setScale9Enabled(bool on) {
  renderer_->setScale9Enabled(on);
  // Nine slices stretch to a given size, so adapting ends; turning them off does not bring it
  // back.
  if (on) Widget::ignoreContentAdaptWithSize(false);
  onSizeChanged();
}

void ImageWidget::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  onSizeChanged();
}

void ImageWidget::onSizeChanged() { renderer_->setContentSize(getContentSize()); }

void ImageWidget::setLook(render::Look look) {
  Widget::setLook(look);
  renderer_->setLook(look);
}

}  // namespace engine::ui
