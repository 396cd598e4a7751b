// How the unbounded actions step the action they wrap.

#include "engine/action_unbounded.hpp"

#include <algorithm>

#include "engine/action_detail.hpp"

namespace engine {

using action_detail::own;

core::Ref<RepeatForever> RepeatForever::create(const ActionRef& action) {
  if (!action) return nullptr;
  return own(new RepeatForever(action));
}

core::Ref<Action> RepeatForever::clone() const { return create(inner_->cloneFinite()); }

core::Ref<Action> RepeatForever::reverse() const {
  ActionRef r = inner_->reverseFinite();
  // Not every action has a reverse; a null one is passed on instead of wrapped.
  return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  inner_->step(dt);
  // target_ is read again because the inner step may have run code that stopped this action.
  if (!target_ || !inner_->isDone()) return;
  // One new round per frame at most, carrying the time past the end; a long
  // frame cannot spin here.
  double over = inner_->overshoot();
  inner_->stop();
  inner_->startWithTarget(target_);
  // With a duration of 1 and 0.25 over, the new round starts at 0.25. Time beyond one full round
  // is dropped, and an action of length 0 carries nothing over.
  if (over > 0 && inner_->getDuration() > 0)
    inner_->step(static_cast<float>(std::min<double>(over, inner_->getDuration())));
}

core::Ref<Speed> Speed::create(const core::Ref<Action>& action, float speed) {
  if (!action) return nullptr;
  return own(new Speed(action, speed));
}

core::Ref<Action> Speed::clone() const { return create(inner_->clone(), speed_); }

core::Ref<Action> Speed::reverse() const {
  core::Ref<Action> r = inner_->reverse();
  return r ? create(r, speed_) : nullptr;
}

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  inner_->stop();
  Action::stop();
}

void Speed::step(float dt) {
  // At speed 2 a frame of 0.1 counts as 0.2; at speed 0 the inner action gets steps of 0.
  if (target_) inner_->step(dt * speed_);
}

}  // namespace engine
