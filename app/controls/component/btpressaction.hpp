#pragma once
// The press feedback every button of the game gives: a grey colour overlay
// while held (optionally grown by a zoom scale), a spring to 13/12 of its
// size and back when released (10/60 s in all), and a click sound on every
// ended touch (not on a cancelled one). The widget lets its touches through
// to the nodes under it, so a list under a button still scrolls.
//
// One object per widget: it takes over the widget's touch listener. The
// widget keeps the object; cleanup of the widget returns it to its resting
// look. The layout binding makes one for each bound button
// (ViewUtil::SetButtonPressSetup, installed by registerBtPressAction).

#include <string_view>

#include "core/host.hpp"
#include "engine/action_base.hpp"
#include "engine/geometry.hpp"
#include "engine/ui/widget.hpp"

namespace app {

class ButtonPressAction final : public core::HostObject {
 public:
  static constexpr const char* kTypeName = "ButtonPressAction";
  static constexpr engine::Color3B kPressedColor{166, 166, 166};
  static constexpr engine::Color3B kFlashColor{145, 145, 145};
  static constexpr engine::Color3B kFinalColor{128, 128, 128};
  static constexpr engine::Color3B kNeutralColor{255, 255, 255};
  static constexpr float kPressTime = 0.05f;
  static constexpr float kFrame = 1.0f / 60;
  // The release spring's peak, of the resting scale.
  static constexpr float kSpringScale = 13.0f / 12;
  static constexpr const char* kClickSound = "audio/sound/base/click_button.mp3";

  // zoomScale: the relative growth while held; 0 keeps the size.
  static core::Ref<ButtonPressAction> create(engine::ui::Widget& widget, double zoomScale = 0);
  // Stops every action on the widget and reads its current scale as the
  // resting one.
  void resetZoomScale(double zoomScale = 0);

  std::string_view typeName() const override { return kTypeName; }
  core::Value member(std::string_view name) override;
  core::Value call(std::string_view method, core::Args args) override;

  // Null once the widget is gone.
  engine::ui::Widget* m_bt = nullptr;
  double m_zoomScale = 0;
  float m_zoomFromX = 1, m_zoomFromY = 1;
  float m_zoomToX = 1, m_zoomToY = 1;
  // The press action of the current touch, held until the touch ends.
  core::Ref<engine::Action> m_action;
  bool isHighLight = false;

 private:
  void onTouch(engine::ui::TouchEventType type);
  void holdDown();
  void springBack();
  void onCleanup();
};

// Provides "component"/"btPressAction" (create(widget, zoomScale)) and
// gives every button the layout binding meets its press feedback.
void registerBtPressAction();

}  // namespace app
