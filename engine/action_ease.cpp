// The easing wrapper: eased time in, the mirrored curve when reversed.

#include "engine/action_ease.hpp"

#include "engine/action_detail.hpp"

namespace engine {

using action_detail::own;

core::Ref<EaseAction> EaseAction::create(const ActionRef& action, Ease ease) {
  if (!action) return nullptr;
  return own(new EaseAction(action, ease));
}

core::Ref<Action> EaseAction::clone() const { return own(new EaseAction(inner_->cloneFinite(), ease_)); }

core::Ref<Action> EaseAction::reverse() const {
  // An inner action without a reverse leaves the eased one without a reverse too.
  ActionRef r = inner_->reverseFinite();
  return r ? own(new EaseAction(r, mirrored(ease_))) : nullptr;
}

void EaseAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void EaseAction::stop() {
  inner_->stop();
  ActionInterval::stop();
}

// inner_ gets update and not step, so its own elapsed time does not advance. The curve alters how
// the fraction moves, while the length stays that of the wrapper.
void EaseAction::update(float t) {
  if (target_) inner_->update(ease(ease_, t));
}

}  // namespace engine
