#pragma once
// A button: normal, pressed and disabled pictures (a file or "#frame"), an
// optional title text, and the kit's pressed zoom (the pictures grow by the
// zoom scale while the button is held), which can be switched off. The
// pressed picture shows while held; the disabled one when not bright or
// disabled (the normal one drawn grey when there is no disabled picture). A
// disabled button takes no touches and gives no events.

#include <string>

#include "engine/text/label.hpp"
#include "engine/ui/image_renderer.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class Button : public Widget {
 public:
  static constexpr float kDefaultZoomScale = 0.1f;
  // Seconds of the pressed zoom's scaling in and out.
  static constexpr float kZoomDuration = 0.05f;

  static core::Ref<Button> create(const std::string& normal = "", const std::string& pressed = "",
                                  const std::string& disabled = "");
  std::string_view typeName() const override { return "Button"; }

  // Each gives the error ("" on success); "" clears that picture.
  std::string loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
  std::string loadTextureNormal(const std::string& name);
  std::string loadTexturePressed(const std::string& name);
  std::string loadTextureDisabled(const std::string& name);
  const std::string& getNormalFile() const { return normalRenderer_->getImageName(); }
  const std::string& getPressedFile() const { return pressedRenderer_->getImageName(); }
  const std::string& getDisabledFile() const { return disabledRenderer_->getImageName(); }

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return insets_; }

  // Title: a text centred on the button, made on first use.
  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  void setTitleFontName(const std::string& font);
  std::string getTitleFontName() const;
  void setTitleFontSize(float size);
  float getTitleFontSize() const;
  void setTitleColor(Color3B colour);
  Color3B getTitleColor() const;
  void setTitleAlignment(text::HAlign h, text::VAlign v = text::VAlign::Center);
  // Null until a title is set.
  text::Label* getTitleRenderer() const { return title_.get(); }

  // The kit's pressed zoom: on by default; the layout binding's press
  // feedback turns it off.
  void setPressedActionEnabled(bool on);
  bool isPressedActionEnabled() const { return pressedActionEnabled_; }
  void setZoomScale(float scale) { zoomScale_ = scale; }
  float getZoomScale() const { return zoomScale_; }

  void setLook(render::Look look) override;
  Size getVirtualRendererSize() const override;
  ImageRenderer* getRendererNormal() const { return normalRenderer_.get(); }
  ImageRenderer* getRendererClicked() const { return pressedRenderer_.get(); }
  ImageRenderer* getRendererDisabled() const { return disabledRenderer_.get(); }

 protected:
  Button();
  void onPressStateChanged() override;
  void onSizeChanged() override;

 private:
  std::string load(ImageRenderer& r, const std::string& name);
  void adaptSize();
  void zoomRenderers(float scale, bool animate);

  core::Ref<ImageRenderer> normalRenderer_, pressedRenderer_, disabledRenderer_;
  core::Ref<text::Label> title_;
  std::string titleFont_;
  bool scale9_ = false;
  Rect insets_;
  bool pressedActionEnabled_ = true;
  float zoomScale_ = kDefaultZoomScale;
};

}  // namespace engine::ui
