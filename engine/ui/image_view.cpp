#include "engine/ui/image_view.hpp"

namespace engine::ui {

core::Ref<ImageView> ImageView::create(const std::string& image) {
  core::Ref<ImageView> v(new ImageView());
  if (!image.empty()) v->loadTexture(image);
  return v;
}

ImageView::ImageView() {
  renderer_ = ImageRenderer::create();
  renderer_->setAnchorPoint({0, 0});
  addChild(core::Ref<Node>(renderer_.get()), -1);
  setAnchorPoint({0.5f, 0.5f});
  Widget::ignoreContentAdaptWithSize(true);
}

std::string ImageView::loadTexture(const std::string& image) {
  std::string error = renderer_->setImage(image);
  if (isIgnoreContentAdaptWithSize() && !renderer_->isScale9Enabled())
    setContentSize(renderer_->getImageSize());
  else
    onSizeChanged();
  return error;
}

void ImageView::setScale9Enabled(bool on) {
  renderer_->setScale9Enabled(on);
  if (on) Widget::ignoreContentAdaptWithSize(false);
  onSizeChanged();
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  onSizeChanged();
}

void ImageView::onSizeChanged() { renderer_->setContentSize(getContentSize()); }

void ImageView::setLook(render::Look look) {
  Widget::setLook(look);
  renderer_->setLook(look);
}

}  // namespace engine::ui
