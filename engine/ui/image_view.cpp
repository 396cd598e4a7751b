/*
 * Creates a standalone image widget, loading a picture only if one is named.
 */
#include "engine/ui/image_view.hpp"

namespace engine::ui {

core::Ref<ImageView> ImageView::create(const std::string& image) {
  core::Ref<ImageView> v(new ImageView());
  if (!image.empty()) v->loadTexture(image);
  return v;
}

}  // namespace engine::ui
