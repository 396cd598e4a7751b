/*
 * Changes a node over time or at one instant. startWithTarget records the node and resets
 * progress, then step takes each frame's time; an interval's step turns the elapsed time into a
 * fraction from 0 to 1 and hands it to update, which writes to the node. Composites and the easing
 * wrapper drive their parts through update, while RepeatForever and Speed pass on step. stop
 * clears target_, and a part can bring that about in the middle of an update, so the loops look at
 * target_ again after running a part.
 */
#include "engine/action.hpp"

#include <algorithm>
#include <cmath>

#include "core/error.hpp"
#include "engine/node.hpp"

namespace engine {
namespace {

// Frame times summed in floating point fall a hair short of a duration that
// is a whole number of frames; within this, the action counts as finished.
constexpr double kEndSlack = 1e-6;

float clamp01(double t) { return static_cast<float>(t < 0 ? 0 : (t > 1 ? 1 : t)); }

// Clamps before rounding, so a sum outside the byte range sticks at 0 or 255 instead of wrapping:
// 300 gives 255, 191.25 gives 191.
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

template <class T>
core::Ref<T> own(T* p) {
  return core::Ref<T>(p);
}

// The cast is unchecked, so the action passed in must really be a FiniteTimeAction. Both callers
// pass the clone or reverse of one.
ActionRef asFinite(const core::Ref<Action>& a) { return ActionRef(static_cast<FiniteTimeAction*>(a.get())); }

// Offset from the start point of the curve. The start is the origin, so its term drops out: at t =
// 0.5 the weights are 0.375, 0.375 and 0.125, and the missing 0.125 belongs to the origin. At t =
// 1 only end is left, with weight 1.
Vec2 cubic(const BezierConfig& c, float t) {
  float u = 1 - t;
  float k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
  return c.control1 * k1 + c.control2 * k2 + c.end * k3;
}

}  // namespace

// --- bases -----------------------------------------------------------------

core::Ref<FiniteTimeAction> FiniteTimeAction::cloneFinite() const { return asFinite(clone()); }

// Null passes through, and the composites and wrappers that call this then return null from their
// own reverse.
core::Ref<FiniteTimeAction> FiniteTimeAction::reverseFinite() const {
  core::Ref<Action> r = reverse();
  return r ? asFinite(r) : nullptr;
}

// Clearing both fields lets the same object run again, which RepeatForever relies on for each new
// round.
void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
}

void ActionInterval::step(float dt) {
  if (!target_ || done_) return;
  // Zero or negative time adds nothing, so elapsed_ cannot run backwards.
  if (dt > 0) elapsed_ += dt;
  // A duration of 0 ends on the first step and so never reaches the division. With a duration of
  // 1, an elapsed 0.9999995 already counts as the end, and update gets exactly 1 so that the final
  // value is reached.
  bool end = elapsed_ + kEndSlack >= duration_;
  update(end ? 1.f : clamp01(elapsed_ / duration_));
  if (end) done_ = true;
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

// Fires on the first step whatever the frame time; done_ then blocks it until the next start.
void ActionInstant::step(float) {
  if (!target_ || done_) return;
  update(1);
  done_ = true;
}

// --- moves -----------------------------------------------------------------

core::Ref<MoveBy> MoveBy::create(float d, Vec2 delta) { return own(new MoveBy(d, delta)); }
core::Ref<Action> MoveBy::clone() const { return create(duration_, delta_); }
core::Ref<Action> MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

// Along one axis, with a delta of 100 from 0, t = 0.5 writes 50. If a drag then puts the node at
// 60, start_ becomes 10 and the move ends at 110.
void MoveBy::update(float t) {
  if (!target_) return;
  // Moves made by others meanwhile (another move, a drag) add up with ours.
  start_ = start_ + (target_->getPosition() - previous_);
  // previous_ must equal what is written to the node, or the next update would take the difference
  // for a move made by others.
  previous_ = start_ + delta_ * t;
  target_->setPosition(previous_);
}

core::Ref<MoveTo> MoveTo::create(float d, Vec2 end) { return own(new MoveTo(d, end)); }
core::Ref<Action> MoveTo::clone() const { return create(duration_, end_); }

// The distance is worked out at each start from wherever the node is then, which is why clone
// passes on end_ and not delta_.
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  delta_ = end_ - target->getPosition();
}

core::Ref<BezierBy> BezierBy::create(float d, const BezierConfig& c) { return own(new BezierBy(d, c)); }
core::Ref<Action> BezierBy::clone() const { return create(duration_, config_); }

// Walks the same curve back: the control points swap places and are measured from the old end.
// Control points (0, 50) and (100, 50) with end (100, 0) become (0, 50) and (-100, 50) with end
// (-100, 0).
core::Ref<Action> BezierBy::reverse() const {
  const BezierConfig& c = config_;
  return create(duration_, {c.control2 - c.end, c.control1 - c.end, -c.end});
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

// Keeps start_ and previous_ as MoveBy::update does, so a curve and a move on the same node add
// up.
void BezierBy::update(float t) {
  if (!target_) return;
  start_ = start_ + (target_->getPosition() - previous_);
  previous_ = start_ + cubic(config_, t);
  target_->setPosition(previous_);
}

core::Ref<BezierTo> BezierTo::create(float d, const BezierConfig& c) { return own(new BezierTo(d, c)); }
core::Ref<Action> BezierTo::clone() const { return create(duration_, absolute_); }

// absolute_ keeps the points as given and config_ is rebuilt from it at each start, so a second
// run from another position aims at the same end.
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  Vec2 p = target->getPosition();
  config_ = {absolute_.control1 - p, absolute_.control2 - p, absolute_.end - p};
}

// --- rotation and scale ----------------------------------------------------

core::Ref<RotateBy> RotateBy::create(float d, float degrees) { return own(new RotateBy(d, degrees)); }
core::Ref<Action> RotateBy::clone() const { return create(duration_, delta_); }
core::Ref<Action> RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

// Writes from the recorded start angle, so a rotation set by others during the run is overwritten.
// delta_ is not reduced: 720 makes two full turns.
void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

core::Ref<RotateTo> RotateTo::create(float d, float degrees) { return own(new RotateTo(d, degrees)); }
core::Ref<Action> RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = std::fmod(target->getRotation(), 360.f);
  float end = std::fmod(end_, 360.f);
  diff_ = end - start_;
  // A difference of more than half a turn is shifted by a full one. From 350 to 10 it is -340,
  // which becomes 20, so the node turns on to 370 instead of going back. Exactly 180 either way is
  // left alone.
  if (diff_ > 180) diff_ -= 360;
  if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}

core::Ref<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return own(new ScaleTo(d, sx, sy)); }
core::Ref<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

core::Ref<ScaleBy> ScaleBy::create(float d, float sx, float sy) { return own(new ScaleBy(d, sx, sy)); }
core::Ref<Action> ScaleBy::clone() const { return create(duration_, byX_, byY_); }

// Inverse factors undo the scaling, 2 becoming 0.5. A factor of 0 on either axis cannot be undone,
// so there is no reverse.
core::Ref<Action> ScaleBy::reverse() const {
  if (byX_ == 0 || byY_ == 0) return nullptr;
  return create(duration_, 1 / byX_, 1 / byY_);
}

// The base start comes first because it fills startX_ and startY_. The factors apply to the
// current scale, so repeated rounds compound: a factor of 2 takes 1 to 2, then to 4.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}

// --- opacity and colour ----------------------------------------------------

core::Ref<FadeTo> FadeTo::create(float d, std::uint8_t o) { return own(new FadeTo(d, o)); }
core::Ref<Action> FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

// Computed from start_ and not from the last value written, so rounding does not pile up. From 255
// to 0, t = 0.25 gives 191.25, written as 191.
void FadeTo::update(float t) {
  if (target_) target_->setOpacity(toByte(start_ + (end_ - start_) * static_cast<double>(t)));
}

core::Ref<FadeIn> FadeIn::create(float d) { return own(new FadeIn(d)); }
core::Ref<Action> FadeIn::clone() const { return create(duration_); }
core::Ref<Action> FadeIn::reverse() const { return FadeOut::create(duration_); }

core::Ref<FadeOut> FadeOut::create(float d) { return own(new FadeOut(d)); }
core::Ref<Action> FadeOut::clone() const { return create(duration_); }
core::Ref<Action> FadeOut::reverse() const { return FadeIn::create(duration_); }

core::Ref<TintTo> TintTo::create(float d, Color3B c) { return own(new TintTo(d, c)); }
core::Ref<Action> TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  // The bytes are promoted to int before the subtraction, so a falling channel gets a negative
  // difference and not a wrapped one.
  auto mix = [t](std::uint8_t a, std::uint8_t b) { return toByte(a + (b - a) * static_cast<double>(t)); };
  target_->setColor({mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
}

core::Ref<TintBy> TintBy::create(float d, int dr, int dg, int db) { return own(new TintBy(d, dr, dg, db)); }
core::Ref<Action> TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
core::Ref<Action> TintBy::reverse() const { return create(duration_, -dr_, -dg_, -db_); }

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintBy::update(float t) {
  if (!target_) return;
  // Each channel saturates by itself: 200 with an amount of 100 reaches 255 at t = 0.55 and stays
  // there.
  auto add = [t](std::uint8_t a, int d) { return toByte(a + d * static_cast<double>(t)); };
  target_->setColor({add(start_.r, dr_), add(start_.g, dg_), add(start_.b, db_)});
}

core::Ref<DelayTime> DelayTime::create(float d) { return own(new DelayTime(d)); }
core::Ref<Action> DelayTime::clone() const { return create(duration_); }

// --- composition -----------------------------------------------------------

namespace {
float totalDuration(const std::vector<ActionRef>& v) {
  float d = 0;
  for (const auto& a : v) d += a->getDuration();
  return d;
}
// Later code dereferences the parts without a check and counts on this having run.
std::vector<ActionRef> withoutNulls(std::vector<ActionRef> v) {
  std::erase_if(v, [](const ActionRef& a) { return !a; });
  return v;
}
// The parts hold running state such as target_, so a clone needs its own; shared parts would let
// two runs disturb each other.
std::vector<ActionRef> clones(const std::vector<ActionRef>& v) {
  std::vector<ActionRef> out;
  for (const auto& a : v) out.push_back(a->cloneFinite());
  return out;
}
}  // namespace

Sequence::Sequence(std::vector<ActionRef> actions, float d) : ActionInterval(d), actions_(std::move(actions)) {}

core::Ref<Sequence> Sequence::create(std::vector<ActionRef> actions) {
  actions = withoutNulls(std::move(actions));
  // Summed after the nulls are gone, since each entry is dereferenced, and before the list is
  // moved away.
  float d = totalDuration(actions);
  return own(new Sequence(std::move(actions), d));
}

core::Ref<Action> Sequence::clone() const { return own(new Sequence(clones(actions_), duration_)); }

core::Ref<Action> Sequence::reverse() const {
  std::vector<ActionRef> out;
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
    ActionRef r = (*it)->reverseFinite();
    if (!r) return nullptr;
    out.push_back(r);
  }
  return own(new Sequence(std::move(out), duration_));
}

// No part starts here. Each starts in update when its turn comes, so a MoveTo, say, measures from
// the position the part before it left.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

// Turns the fraction back into seconds and gives the current part its share. With parts of 1, 0
// and 2 seconds, t = 0.5 is 1.5 seconds: the first finishes, the instant fires, and the third
// starts and gets 0.25.
void Sequence::update(float t) {
  if (!target_) return;
  double now = static_cast<double>(t) * duration_;
  double begin = 0;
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
    // t >= 1 is tested separately because the summed durations can round to slightly more than
    // duration_, which would leave the last part unfinished.
    if (t >= 1 || now >= end) {
      a.update(1);
      a.stop();
      currentStarted_ = false;
      ++current_;
      begin = end;
      if (!target_) return;  // a part removed the node with cleanup
      continue;
    }
    // current_ does not go back within a run, so if t falls below this part's beginning the clamp
    // holds the part at 0.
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
    // Padding gives the parts equal durations, so update can hand them all the same fraction. With
    // parts of 1 and 3 seconds, the first becomes a sequence of itself and a 2-second delay.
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

// An unpadded part reads its start state here, a padded one only at the first update, because
// Sequence starts its parts late.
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
    if (!target_) return;
    a->update(t);
  }
}

// The base is initialised before inner_, so the duration is read before the reference is moved
// from.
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

// inner_ is running only while finished_ is below times_, so one that has completed its last
// round, or was not started because times_ is 0, is left alone.
void Repeat::stop() {
  if (finished_ < times_) inner_->stop();
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!target_ || times_ == 0) return;
  // Progress counted in rounds. Three times at t = 0.5 gives 1.5: one round finishes, then inner_
  // starts again and gets 0.5. At the end times_ is taken as it is, free of rounding.
  double rounds = t >= 1 ? times_ : static_cast<double>(t) * times_;
  while (finished_ < times_ && rounds >= finished_ + 1.0) {
    inner_->update(1);
    inner_->stop();
    ++finished_;
    if (!target_) return;
    if (finished_ < times_) inner_->startWithTarget(target_);
  }
  if (finished_ < times_) inner_->update(clamp01(rounds - finished_));
}

core::Ref<EaseAction> EaseAction::create(const ActionRef& action, Ease ease) {
  if (!action) return nullptr;
  return own(new EaseAction(action, ease));
}

core::Ref<Action> EaseAction::clone() const { return own(new EaseAction(inner_->cloneFinite(), ease_)); }

core::Ref<Action> EaseAction::reverse() const {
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

// Only the fraction is bent; the wrapper's own elapsed time decides when the action ends.
void EaseAction::update(float t) {
  if (target_) inner_->update(ease(ease_, t));
}

// --- instants --------------------------------------------------------------

core::Ref<CallFunc> CallFunc::create(std::function<void()> fn) { return own(new CallFunc(std::move(fn))); }
core::Ref<Action> CallFunc::clone() const { return create(fn_); }

// Values that a mutable lambda changes live in the local copy, so the next firing begins from fn_
// as stored.
void CallFunc::update(float) {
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
void Place::update(float) {
  if (target_) target_->setPosition(pos_);
}

core::Ref<RemoveSelf> RemoveSelf::create(bool cleanup) { return own(new RemoveSelf(cleanup)); }
core::Ref<Action> RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float) {
  if (!target_) return;
  // Keeps the node alive until removeFromParent has returned, even if the parent held the last
  // reference.
  core::Ref<Node> keep(target_);
  keep->removeFromParent(cleanup_);
}

// --- unbounded -------------------------------------------------------------

core::Ref<RepeatForever> RepeatForever::create(const ActionRef& action) {
  if (!action) return nullptr;
  return own(new RepeatForever(action));
}

core::Ref<Action> RepeatForever::clone() const { return create(inner_->cloneFinite()); }

core::Ref<Action> RepeatForever::reverse() const {
  ActionRef r = inner_->reverseFinite();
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
  if (!target_ || !inner_->isDone()) return;
  // One new round per frame at most, carrying the time past the end; a long
  // frame cannot spin here.
  double over = inner_->overshoot();
  // The overshoot has to be read before the restart, which sets the elapsed time back to 0.
  inner_->stop();
  inner_->startWithTarget(target_);
  // A 1-second action at 0.9 with a frame of 0.3 carries 0.2 into the new round. The carry is cut
  // to one duration and the rest dropped; an action of zero length gets none.
  if (over > 0 && inner_->getDuration() > 0) inner_->step(static_cast<float>(std::min<double>(over, inner_->getDuration())));
}

core::Ref<Speed> Speed::create(const core::Ref<Action>& action, float speed) {
  if (!action) return nullptr;
  return own(new Speed(action, speed));
}

// Uses the plain clone, as reverse below uses the plain reverse, so the inner action need not be
// finite.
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

// A speed of 2 ends a 1-second action in half a second, and 0 holds it still. A negative speed
// does not play an interval backwards, since ActionInterval::step adds only positive time.
void Speed::step(float dt) {
  if (target_) inner_->step(dt * speed_);
}

}  // namespace engine
