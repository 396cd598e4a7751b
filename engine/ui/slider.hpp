#pragma once
// A slider: a bar, a progress picture over it up to the ball and a ball
// (normal, pressed, disabled pictures). Touching the bar or dragging moves
// the ball; each change of the whole-number percent 0..max calls the event
// handler with PercentChanged.

#include <functional>
#include <string>

#include "engine/ui/image_renderer.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class Slider : public Widget {
 public:
  enum class EventType { PercentChanged, SlideBallDown, SlideBallUp, SlideBallCancel };
  using EventCallback = std::function<void(Slider* sender, EventType type)>;

  static core::Ref<Slider> create(const std::string& bar = "", const std::string& ball = "");
  std::string_view typeName() const override { return "Slider"; }

  std::string loadBarTexture(const std::string& image);
  std::string loadProgressBarTexture(const std::string& image);
  std::string loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                                   const std::string& disabled = "");
  std::string loadSlidBallTextureNormal(const std::string& image);
  std::string loadSlidBallTexturePressed(const std::string& image);
  std::string loadSlidBallTextureDisabled(const std::string& image);

  // Clamped to 0..max; setting it calls no handler.
  void setPercent(int percent);
  int getPercent() const { return percent_; }
  void setMaxPercent(int max);
  int getMaxPercent() const { return maxPercent_; }

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets);

  // One handler; a later one replaces the earlier.
  void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

  void setLook(render::Look look) override;
  Size getVirtualRendererSize() const override { return barRenderer_->getImageSize(); }
  ImageRenderer* getBarRenderer() const { return barRenderer_.get(); }
  ImageRenderer* getProgressRenderer() const { return progressRenderer_.get(); }
  Node* getSlidBallRenderer() const { return ball_.get(); }
  bool hitTest(Vec2 worldPoint) const override;

  void ignoreContentAdaptWithSize(bool ignore) override;

 protected:
  Slider();
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  void onPressStateChanged() override;
  void onSizeChanged() override;

 private:
  void layoutParts();
  void setPercentFromTouch(Vec2 world);
  void fire(EventType t);

  core::Ref<ImageRenderer> barRenderer_, progressRenderer_;
  core::Ref<Node> ball_;
  core::Ref<ImageRenderer> ballNormal_, ballPressed_, ballDisabled_;
  int percent_ = 0;
  int maxPercent_ = 100;
  bool scale9_ = false;
  EventCallback eventCallback_;
};

}  // namespace engine::ui
