/*
 * Turns button touches, held time and slider moves into one amount and shows it in the text and
 * the slider. Touch handlers set the hold state, and the host's per-frame update runs the repeats
 * while holdStep is non-zero. Each change ends in update, which refreshes the display before it
 * calls the owner back. Handlers pair a raw pointer with a weak alive_ that expires with the
 * picker, so a late event does nothing.
 */
#include "app/controls/component/uisliderbar.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/component/viewutil_nodes.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/widget.hpp"

namespace app {

using engine::ui::TouchEventType;

std::unique_ptr<UISliderBar> UISliderBar::create(engine::Node& host, engine::ui::Widget* minus,
                                                 engine::ui::Widget* plus, engine::ui::Slider* slider,
                                                 engine::Node* amountText, int maxAmount, ChangeFn onChange,
                                                 engine::ui::Widget* maxButton) {
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<UISliderBar> bar(new UISliderBar());
  UISliderBar* self = bar.get();
  self->maxAmount = maxAmount;
  self->onChange_ = std::move(onChange);
  self->text_ = core::Ref<engine::Node>(amountText);
  if (minus) self->wireStepButton(*minus, -1);
  if (plus) self->wireStepButton(*plus, 1);
  if (maxButton) self->wireMaxButton(*maxButton);
  if (slider) {
    self->slider_ = core::Ref<engine::ui::Slider>(slider);
    slider->setScale9Enabled(true);
    slider->addEventListener(
        [self, alive = std::weak_ptr<bool>(self->alive_)](engine::ui::Slider* s, engine::ui::Slider::EventType type) {
          if (alive.expired() || type != engine::ui::Slider::EventType::PercentChanged) return;
          // Rounds up to a whole amount, and update then moves the slider to match: 34% of a
          // maximum of 10 is 3.4, so the amount becomes 4 and the slider goes to 40.
          self->curAmount = static_cast<int>(std::ceil(s->getPercent() * static_cast<double>(self->maxAmount) / 100));
          self->update();
        });
  }
  host.scheduleUpdate([self, alive = std::weak_ptr<bool>(self->alive_)](float dt) {
    if (!alive.expired()) self->tick(dt);
  });
  return bar;
}

void UISliderBar::wireStepButton(engine::ui::Widget& button, int step) {
  button.addTouchEventListener(
      [this, step, alive = std::weak_ptr<bool>(alive_)](engine::ui::Widget*, TouchEventType type) {
        if (alive.expired()) return;
        switch (type) {
          case TouchEventType::Began:
            holdStep = step;
            holdCount = 0;
            holdTime = 0;
            break;
          case TouchEventType::Ended:
            holdStep = 0;
            // Released before any repeated step: a tap.
            if (holdCount == 0) changeBy(step);
            break;
          case TouchEventType::Canceled: holdStep = 0; break;
          case TouchEventType::Moved: break;
        }
      });
}

void UISliderBar::wireMaxButton(engine::ui::Widget& button) {
  button.setSwallowTouches(true);
  button.addTouchEventListener(
      [this, alive = std::weak_ptr<bool>(alive_)](engine::ui::Widget* sender, TouchEventType type) {
        if (alive.expired()) return;
        switch (type) {
          case TouchEventType::Began:
            // Taken before changeBy moves the amount: 3 of 10 gives 7. Repeats of a longer hold
            // add it again, and changeBy caps them at the maximum.
            holdStep = maxAmount - curAmount;
            holdCount = 0;
            holdTime = 0;
            sender->setScale(kMaxPressedScale);
            changeBy(holdStep);
            break;
          case TouchEventType::Ended:
          case TouchEventType::Canceled:
            holdStep = 0;
            sender->setScale(1);
            break;
          case TouchEventType::Moved: break;
        }
      });
}

void UISliderBar::runRepeats(double holdTime, int& holdCount, const std::function<bool(int)>& step) {
  if (holdTime <= kHoldDelay) return;
  // A long frame can make several steps at once; they grow every third.
  const int target = static_cast<int>(std::floor((holdTime - kHoldDelay) / kHoldInterval)) + 1;
  // Held for 1.0 s, the target is floor(0.3 / 0.11) + 1 = 3, so from a count of 0 the moves are 1,
  // 1 and 2.
  while (holdCount < target) {
    ++holdCount;
    if (!step(holdCount / 3 + 1)) return;
  }
}

void UISliderBar::tick(float dt) {
  if (holdStep == 0) return;
  holdTime += dt;
  runRepeats(holdTime, holdCount, [this](int move) {
    changeBy(holdStep * move);
    // The change callback runs inside changeBy and may clear holdStep, which ends the run.
    return holdStep != 0;
  });
}

void UISliderBar::changeBy(int step) {
  // Wide: the amounts may be near INT_MAX (a limit read from outside).
  const long long next = static_cast<long long>(curAmount) + step;
  curAmount = static_cast<int>(step > 0 ? std::min<long long>(next, maxAmount) : std::max<long long>(next, 1));
  update();
}

void UISliderBar::setMaxAmount(int max) {
  maxAmount = max;
  if (curAmount > maxAmount) curAmount = maxAmount;
  update();
}

void UISliderBar::setCurAmount(int amount) {
  // The lower bound is applied last, so it wins when the maximum is 0: 5 becomes 0, then 1.
  curAmount = std::max(std::min(amount, maxAmount), 1);
  update();
}

void UISliderBar::update() {
  if (text_) {
    const core::Value args[] = {core::Value(curAmount), core::Value(maxAmount)};
    ViewUtil::SetLocalString(text_.get(), core::Args(args, 2));
  }
  // Rounding up keeps a small amount visible: 1 of 300 gives 1, not 0. A maximum of 0 cannot
  // divide and is handled apart.
  if (slider_)
    slider_->setPercent(
        maxAmount == 0 ? 0 : static_cast<int>(std::ceil(curAmount * 100.0 / static_cast<double>(maxAmount))));
  if (onChange_) onChange_(curAmount);
}

}  // namespace app
