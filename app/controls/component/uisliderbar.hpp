#pragma once
// The amount picker of the buy, recruit, train and exchange dialogs: drives
// the minus and plus buttons of the dialog's layout (a tap steps once, a
// hold repeats with growing steps), optionally a slider, a text showing
// "{1}/{2}" (amount and maximum) and a button that jumps to the maximum.
// Every change goes to the dialog's callback; dialogs also read curAmount
// and maxAmount when the player confirms.
//
//   m_slider = UISliderBar::create(*this, m_btMinus, m_btPlus, m_sliderNum, m_lbNum, max,
//                                  [this](int n) { refreshCost(n); }, m_btMax);
//   m_slider->setCurAmount(1);
//
// A plain object: the dialog keeps it for its own lifetime. It takes the
// host's per-frame update for the hold and each button's touch handler;
// both do nothing once the picker is gone.

#include <functional>
#include <memory>

#include "core/object.hpp"
#include "engine/node.hpp"

namespace engine::ui {
class Slider;
class Widget;
}  // namespace engine::ui

namespace app {

class UISliderBar {
 public:
  using ChangeFn = std::function<void(int amount)>;

  static constexpr double kHoldDelay = 0.7;
  static constexpr double kHoldInterval = 0.11;
  static constexpr float kMaxPressedScale = 1.2f;

  // The amount starts at 1; the text and the slider are not touched until
  // the first change or setter call. Null buttons are left out.
  static std::unique_ptr<UISliderBar> create(engine::Node& host, engine::ui::Widget* minus, engine::ui::Widget* plus,
                                             engine::ui::Slider* slider, engine::Node* amountText, int maxAmount,
                                             ChangeFn onChange = {}, engine::ui::Widget* maxButton = nullptr);
  UISliderBar(const UISliderBar&) = delete;
  UISliderBar& operator=(const UISliderBar&) = delete;
  ~UISliderBar() = default;

  // The hold rule, shared with the other held steppers: held for holdTime
  // seconds with holdCount repeats made, the repeats due now run in order,
  // the n-th moving by n / 3 + 1 (n counted from 1). step applies one move
  // and answers false to stop the run.
  static void runRepeats(double holdTime, int& holdCount, const std::function<bool(int move)>& step);

  // Lowers the amount to the new maximum when it is above it.
  void setMaxAmount(int maxAmount);
  // Clamped into 1 .. maximum, and never below 1.
  void setCurAmount(int amount);

  int curAmount = 1;
  int maxAmount = 0;
  // The held button's step (-1, +1, or the distance to the maximum); 0
  // when none is held.
  int holdStep = 0;
  double holdTime = 0;
  int holdCount = 0;

 private:
  UISliderBar() = default;
  void wireStepButton(engine::ui::Widget& button, int step);
  void wireMaxButton(engine::ui::Widget& button);
  void tick(float dt);
  void changeBy(int step);
  void update();

  core::Ref<engine::ui::Slider> slider_;
  core::Ref<engine::Node> text_;
  ChangeFn onChange_;
  // The widgets' handlers and the host's update hold this weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
