#pragma once
// An image: a file or "#frame" (sheet frame names may hold folders,
// "#uipreparecombat/iconbg1.png"), optionally in nine slices, with a grey
// state on its inner renderer. With the content adapting (the default) the
// widget takes the picture's size; otherwise the picture stretches to it.

#include <string>

#include "engine/ui/image_renderer.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class ImageView : public Widget {
 public:
  static core::Ref<ImageView> create(const std::string& image = "");
  std::string_view typeName() const override { return "ImageView"; }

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
  ImageView();
  void onSizeChanged() override;

 private:
  core::Ref<ImageRenderer> renderer_;
};

}  // namespace engine::ui
