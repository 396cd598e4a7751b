// How the bases step: an interval runs its update with the elapsed fraction
// until its duration has passed, an instant runs once.

#include "engine/action_base.hpp"

#include "engine/action_detail.hpp"

namespace engine {

using action_detail::clamp01;

namespace {

// Frame times summed in floating point fall a hair short of a duration that
// is a whole number of frames; within this, the action counts as finished.
constexpr double kEndSlack = 1e-6;

ActionRef asFinite(const core::Ref<Action>& a) { return ActionRef(static_cast<FiniteTimeAction*>(a.get())); }

}  // namespace

core::Ref<FiniteTimeAction> FiniteTimeAction::cloneFinite() const { return asFinite(clone()); }

core::Ref<FiniteTimeAction> FiniteTimeAction::reverseFinite() const {
  core::Ref<Action> r = reverse();
  return r ? asFinite(r) : nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
}

void ActionInterval::step(float dt) {
  if (!target_ || done_) return;
  if (dt > 0) elapsed_ += dt;
  bool end = elapsed_ + kEndSlack >= duration_;
  update(end ? 1.f : clamp01(elapsed_ / duration_));
  if (end) done_ = true;
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  if (!target_ || done_) return;
  update(1);
  done_ = true;
}

}  // namespace engine
