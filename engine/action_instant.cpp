// What each instant action does to its node when it fires.

#include "engine/action_instant.hpp"

#include "core/error.hpp"
#include "engine/action_detail.hpp"
#include "engine/node.hpp"

namespace engine {

using action_detail::own;

core::Ref<CallFunc> CallFunc::create(std::function<void()> fn) { return own(new CallFunc(std::move(fn))); }
// The clone gets its own copy of the function, including captured values; whatever is captured by
// pointer or reference stays shared.
core::Ref<Action> CallFunc::clone() const { return create(fn_); }

void CallFunc::update(float) {
  // An empty std::function throws when called, so without a function the action just passes.
  if (!target_ || !fn_) return;
  std::function<void()> fn = fn_;  // the action may be dropped while it runs
  core::guarded(fn);
}

core::Ref<Show> Show::create() { return own(new Show()); }
core::Ref<Action> Show::clone() const { return create(); }
core::Ref<Action> Show::reverse() const { return Hide::create(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

core::Ref<Hide> Hide::create() { return own(new Hide()); }
core::Ref<Action> Hide::clone() const { return create(); }
core::Ref<Action> Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

core::Ref<Place> Place::create(Vec2 p) { return own(new Place(p)); }
core::Ref<Action> Place::clone() const { return create(pos_); }
// The position is set outright, but a MoveBy running on the same node takes the jump as an outside
// move and carries on from there.
void Place::update(float) {
  if (target_) target_->setPosition(pos_);
}

core::Ref<RemoveSelf> RemoveSelf::create(bool cleanup) { return own(new RemoveSelf(cleanup)); }
core::Ref<Action> RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float) {
  if (!target_) return;
  // Without this reference the node could be destroyed inside its own removeFromParent, if the
  // parent held the last one.
  core::Ref<Node> keep(target_);
  keep->removeFromParent(cleanup_);
}

}  // namespace engine
