#pragma once
// A loading bar: a picture shown in part, percent 0..100 (clamped) of its
// width from the left or the right, optionally in nine slices, with a grey
// state on its inner renderer.

#include <string>

#include "engine/ui/image_renderer.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class LoadingBar : public Widget {
 public:
  enum class Direction { Left, Right };  // the side the fill grows from

  static core::Ref<LoadingBar> create(const std::string& image = "", float percent = 0);
  std::string_view typeName() const override { return "LoadingBar"; }

  std::string loadTexture(const std::string& image);
  const std::string& getImageName() const { return renderer_->getImageName(); }
  // Not a number counts as 0.
  void setPercent(float percent);
  float getPercent() const { return percent_; }
  void setDirection(Direction d);
  Direction getDirection() const { return direction_; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return renderer_->isScale9Enabled(); }
  void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }
  const Rect& getCapInsets() const { return renderer_->getCapInsets(); }

  void setLook(render::Look look) override;
  Size getVirtualRendererSize() const override { return renderer_->getImageSize(); }
  ImageRenderer* getVirtualRenderer() const { return renderer_.get(); }

  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  LoadingBar();
  void onSizeChanged() override;

 private:
  void updateFill();

  core::Ref<ImageRenderer> renderer_;
  float percent_ = 0;
  Direction direction_ = Direction::Left;
};

}  // namespace engine::ui
