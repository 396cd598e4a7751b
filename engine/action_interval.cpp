// The interval actions: what each sets on its node at a fraction of its
// duration, and what each plays backwards.

#include "engine/action_interval.hpp"

#include <algorithm>
#include <cmath>

#include "engine/action_detail.hpp"
#include "engine/node.hpp"

namespace engine {

using action_detail::own;

namespace {

// Rounds rather than cuts off, so 127.5 gives 128. The clamp comes first because a value outside
// 0..255 would wrap in the cast: 260 would become 4.
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Gives an offset from the start of the curve, not a position: the start is the origin, so its own
// term drops out. At t = 0.5 the weights are 0.375, 0.375 and 0.125; at t = 1 only end is left,
// with weight 1.
Vec2 cubic(const BezierConfig& c, float t) {
  float u = 1 - t;
  float k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
  return c.control1 * k1 + c.control2 * k2 + c.end * k3;
}

}  // namespace

// --- moves -----------------------------------------------------------------

core::Ref<MoveBy> MoveBy::create(float d, Vec2 delta) { return own(new MoveBy(d, delta)); }
core::Ref<Action> MoveBy::clone() const { return create(duration_, delta_); }
core::Ref<Action> MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Both begin equal, so the first update finds no foreign movement to add.
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Moves made by others meanwhile (another move, a drag) add up with ours.
  start_ = start_ + (target_->getPosition() - previous_);
  // With a delta of 100 from 0, t = 0.5 sets 50. If a drag then puts the node at 60, the next
  // update moves start_ to 10, and t = 0.6 sets 70.
  previous_ = start_ + delta_ * t;
  target_->setPosition(previous_);
}

core::Ref<MoveTo> MoveTo::create(float d, Vec2 end) { return own(new MoveTo(d, end)); }
core::Ref<Action> MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // The distance is only known now, so a second start from elsewhere works out a new one and still
  // heads for end_.
  delta_ = end_ - target->getPosition();
}

core::Ref<BezierBy> BezierBy::create(float d, const BezierConfig& c) { return own(new BezierBy(d, c)); }
core::Ref<Action> BezierBy::clone() const { return create(duration_, config_); }

core::Ref<Action> BezierBy::reverse() const {
  const BezierConfig& c = config_;
  // Seen from the old end, the control points swap places and lose the end offset. Along one axis,
  // 10, 40 and 50 become -10, -40 and -50, which leads back along the same curve.
  return create(duration_, {c.control2 - c.end, c.control1 - c.end, -c.end});
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
  if (!target_) return;
  // Same bookkeeping as in MoveBy::update: the difference from the last position set here is what
  // others moved the node, and it shifts the whole curve.
  start_ = start_ + (target_->getPosition() - previous_);
  previous_ = start_ + cubic(config_, t);
  target_->setPosition(previous_);
}

core::Ref<BezierTo> BezierTo::create(float d, const BezierConfig& c) { return own(new BezierTo(d, c)); }
core::Ref<Action> BezierTo::clone() const { return create(duration_, absolute_); }

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  Vec2 p = target->getPosition();
  // Turns positions into offsets for BezierBy::update. Built from absolute_, not from config_,
  // because a second start would otherwise subtract a position twice.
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

// Sets the angle outright from start_, so rotation applied by others between updates is
// overwritten, unlike in the moves.
void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

core::Ref<RotateTo> RotateTo::create(float d, float degrees) { return own(new RotateTo(d, degrees)); }
core::Ref<Action> RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Whole turns are dropped on both sides before comparing, so a node at 730 degrees counts as 10,
  // and the first update sets it from there.
  start_ = std::fmod(target->getRotation(), 360.f);
  float end = std::fmod(end_, 360.f);
  diff_ = end - start_;
  // From 350 to 10 the difference is -340, which becomes 20: the node turns forward to 370, the
  // same heading as 10.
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

core::Ref<Action> ScaleBy::reverse() const {
  if (byX_ == 0 || byY_ == 0) return nullptr;
  // A factor of 2 is undone by 0.5, applied to whatever scale the node has when the reversed
  // action starts.
  return create(duration_, 1 / byX_, 1 / byY_);
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // The base must have read the start scale first. A node at 2 with a factor of 1.5 heads for 3.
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

void FadeTo::update(float t) {
  // The difference is taken in int, so fading down from 255 to 0 gives -255 rather than wrapping.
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
  // toByte holds the channel at the limit: 200 with an amount of 100 reaches 255 at t = 0.55 and
  // stays there.
  auto add = [t](std::uint8_t a, int d) { return toByte(a + d * static_cast<double>(t)); };
  target_->setColor({add(start_.r, dr_), add(start_.g, dg_), add(start_.b, db_)});
}

core::Ref<DelayTime> DelayTime::create(float d) { return own(new DelayTime(d)); }
core::Ref<Action> DelayTime::clone() const { return create(duration_); }

}  // namespace engine
