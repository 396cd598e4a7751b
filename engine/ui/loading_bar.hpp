#pragma once
// A loading bar: a picture shown in part, percent 0..100 (clamped) of its
// width from the left or the right, optionally in nine slices, with a grey
// state on its inner renderer.

#include <string>

#include "engine/ui/image_widget.hpp"

namespace engine::ui {

class LoadingBar : public ImageWidget {
 public:
  enum class Direction { Left, Right };  // the side the fill grows from

  static core::Ref<LoadingBar> create(const std::string& image = "", float percent = 0);
  std::string_view typeName() const override { return "LoadingBar"; }

  // Not a number counts as 0.
  void setPercent(float percent);
  float getPercent() const { return percent_; }
  void setDirection(Direction d);
  Direction getDirection() const { return direction_; }

 protected:
  LoadingBar();

 private:
  void updateFill();

  float percent_ = 0;
  Direction direction_ = Direction::Left;
};

}  // namespace engine::ui
