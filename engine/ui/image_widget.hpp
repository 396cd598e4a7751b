#pragma once
// A widget drawn by one picture: a file or "#frame", optionally in nine
// slices, with a grey state on its inner renderer. With the content adapting
// (the default) the widget takes the picture's size; otherwise the picture
// stretches to it.

#include <string>

#include "engine/ui/image_renderer.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class ImageWidget : public Widget {
 public:
  // Gives the error ("" on success; a placeholder is no error).
  std::string loadTexture(const std::string& image);
  const std::string& getImageName() const { return renderer_->getImageName(); }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return renderer_->isScale9Enabled(); }
  void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }
  const Rect& getCapInsets() const { return renderer_->getCapInsets(); }

  void setLook(render::Look look) override;
  Size getVirtualRendererSize() const override { return renderer_->getImageSize(); }
  ImageRenderer* getVirtualRenderer() const { return renderer_.get(); }

  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  ImageWidget();
  void onSizeChanged() override;

 private:
  core::Ref<ImageRenderer> renderer_;
};

}  // namespace engine::ui
