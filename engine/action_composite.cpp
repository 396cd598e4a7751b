// How composite actions share their duration among their parts, and finish
// every part whose end a long frame has passed, in order.

#include "engine/action_composite.hpp"

#include <algorithm>

#include "engine/action_detail.hpp"
#include "engine/action_interval.hpp"

namespace engine {

using action_detail::clamp01;
using action_detail::own;

namespace {
float totalDuration(const std::vector<ActionRef>& v) {
  float d = 0;
  for (const auto& a : v) d += a->getDuration();
  return d;
}
// Must run before durations are read or parts started, because those loops dereference each entry
// unchecked.
std::vector<ActionRef> withoutNulls(std::vector<ActionRef> v) {
  std::erase_if(v, [](const ActionRef& a) { return !a; });
  return v;
}
std::vector<ActionRef> clones(const std::vector<ActionRef>& v) {
  std::vector<ActionRef> out;
  // Cloned and not shared, because a part keeps its target and progress in itself and two owners
  // would overwrite them.
  for (const auto& a : v) out.push_back(a->cloneFinite());
  return out;
}
}  // namespace

Sequence::Sequence(std::vector<ActionRef> actions, float d) : ActionInterval(d), actions_(std::move(actions)) {}

core::Ref<Sequence> Sequence::create(std::vector<ActionRef> actions) {
  actions = withoutNulls(std::move(actions));
  // Needs the list while it is still here: the constructor call below moves it away.
  float d = totalDuration(actions);
  return own(new Sequence(std::move(actions), d));
}

core::Ref<Action> Sequence::clone() const { return own(new Sequence(clones(actions_), duration_)); }

core::Ref<Action> Sequence::reverse() const {
  std::vector<ActionRef> out;
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
    ActionRef r = (*it)->reverseFinite();
    // Gives up at the first part without a reverse; skipping it would shift the timing of the
    // others.
    if (!r) return nullptr;
    out.push_back(r);
  }
  return own(new Sequence(std::move(out), duration_));
}

// Only the position in the list is reset. Parts are started by update, so each reads the node as
// its predecessor left it.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Finished parts were already stopped in update and later ones have not started, so at most one
  // part needs stopping.
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

void Sequence::update(float t) {
  if (!target_) return;
  double now = static_cast<double>(t) * duration_;
  double begin = 0;
  // The finished parts' durations add up to where the current one begins. With 2, 0 and 4 seconds,
  // t = 0.5 puts now at 3: the first finishes, the instant fires, and the third gets (3 - 2) / 4 =
  // 0.25.
  for (std::size_t i = 0; i < current_ && i < actions_.size(); ++i) begin += actions_[i]->getDuration();
  // Every part whose end has been passed finishes (instants fire) in order,
  // however long the frame.
  while (current_ < actions_.size()) {
    FiniteTimeAction& a = *actions_[current_];
    if (!currentStarted_) {
      a.startWithTarget(target_);
      currentStarted_ = true;
    }
    double end = begin + a.getDuration();
    // At t = 1 all remaining parts finish, even where rounding puts the last end just past now.
    if (t >= 1 || now >= end) {
      a.update(1);
      a.stop();
      currentStarted_ = false;
      ++current_;
      begin = end;
      if (!target_) return;  // a part removed the node with cleanup
      continue;
    }
    // A zero-length part normally finishes above, and the clamp covers a fraction that falls
    // before begin, as current_ does not step back.
    a.update(clamp01((now - begin) / a.getDuration()));
    return;
  }
}

core::Ref<Spawn> Spawn::create(std::vector<ActionRef> actions) {
  actions = withoutNulls(std::move(actions));
  float d = 0;
  for (const auto& a : actions) d = std::max(d, a->getDuration());
  std::vector<ActionRef> padded;
  for (const auto& a : actions) {
    // A part of 2 seconds beside one of 5 gets a 3-second delay, so one fraction fits both. When
    // reversed, the delay runs first.
    if (a->getDuration() < d)
      padded.push_back(Sequence::create({a, DelayTime::create(d - a->getDuration())}));
    else
      padded.push_back(a);
  }
  return own(new Spawn(std::move(padded), d));
}

core::Ref<Action> Spawn::clone() const { return own(new Spawn(clones(actions_), duration_)); }

core::Ref<Action> Spawn::reverse() const {
  std::vector<ActionRef> out;
  for (const auto& a : actions_) {
    ActionRef r = a->reverseFinite();
    if (!r) return nullptr;
    out.push_back(r);
  }
  return own(new Spawn(std::move(out), duration_));
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
  for (auto& a : actions_) a->stop();
  ActionInterval::stop();
}

void Spawn::update(float t) {
  for (auto& a : actions_) {
    // Tested before each part, since an earlier one may have led to this action being stopped.
    if (!target_) return;
    a->update(t);
  }
}

// Reading the duration from a is in order here: the base is set up before inner_ takes the
// reference over.
Repeat::Repeat(ActionRef a, unsigned times)
    : ActionInterval(a->getDuration() * static_cast<float>(times)), inner_(std::move(a)), times_(times) {}

core::Ref<Repeat> Repeat::create(const ActionRef& action, unsigned times) {
  if (!action) return nullptr;
  return own(new Repeat(action, times));
}

core::Ref<Action> Repeat::clone() const { return own(new Repeat(inner_->cloneFinite(), times_)); }

core::Ref<Action> Repeat::reverse() const {
  ActionRef r = inner_->reverseFinite();
  return r ? own(new Repeat(r, times_)) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_ = 0;
  if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
  // After the last round update has already stopped inner_, and with 0 times it was not started.
  if (finished_ < times_) inner_->stop();
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!target_ || times_ == 0) return;
  // Four times at t = 0.625 gives 2.5: two rounds are complete and the third stands at 0.5.
  double rounds = t >= 1 ? times_ : static_cast<double>(t) * times_;
  while (finished_ < times_ && rounds >= finished_ + 1.0) {
    inner_->update(1);
    inner_->stop();
    ++finished_;
    if (!target_) return;
    // Starting anew makes relative actions build on the round before; after the last round there
    // is no restart.
    if (finished_ < times_) inner_->startWithTarget(target_);
  }
  if (finished_ < times_) inner_->update(clamp01(rounds - finished_));
}

}  // namespace engine
