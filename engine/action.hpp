#pragma once
// Actions change a node over time. A finite action has a duration and is
// driven either by the action manager (step, once per frame) or by the
// action that contains it (update with the elapsed fraction 0..1). reverse()
// gives the action played backwards, or null where that has no meaning.

#include <functional>
#include <vector>

#include "core/object.hpp"
#include "engine/easing.hpp"
#include "engine/geometry.hpp"

namespace engine {

class Node;

class Action : public core::Object {
 public:
  static constexpr int kNoTag = -1;

  virtual core::Ref<Action> clone() const = 0;
  virtual core::Ref<Action> reverse() const { return nullptr; }
  virtual void startWithTarget(Node* target) { target_ = target; }
  virtual void stop() { target_ = nullptr; }
  virtual void step(float dt) = 0;
  // t from 0 (start) to 1 (end).
  virtual void update(float t) { (void)t; }
  virtual bool isDone() const = 0;

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;
  int tag_ = kNoTag;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  core::Ref<FiniteTimeAction> cloneFinite() const;
  core::Ref<FiniteTimeAction> reverseFinite() const;
  // Time stepped past the end, which a repeat carries into its next round.
  virtual double overshoot() const { return 0; }

 protected:
  explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}
  float duration_;
};

using ActionRef = core::Ref<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }
  double getElapsed() const { return elapsed_; }
  double overshoot() const override { return elapsed_ > duration_ ? elapsed_ - duration_ : 0; }

 protected:
  using FiniteTimeAction::FiniteTimeAction;
  double elapsed_ = 0;
  bool done_ = false;
};

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }

 protected:
  ActionInstant() : FiniteTimeAction(0) {}
  bool done_ = false;
};

// --- intervals -------------------------------------------------------------

class MoveBy : public ActionInterval {
 public:
  static core::Ref<MoveBy> create(float d, Vec2 delta);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
  Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
 public:
  static core::Ref<MoveTo> create(float d, Vec2 end);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;

 private:
  MoveTo(float d, Vec2 end) : MoveBy(d, {}), end_(end) {}
  Vec2 end_;
};

// Cubic Bezier from the start through two control points to the end.
struct BezierConfig {
  Vec2 control1, control2, end;
};

class BezierBy : public ActionInterval {
 public:
  static core::Ref<BezierBy> create(float d, const BezierConfig& c);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  BezierBy(float d, const BezierConfig& c) : ActionInterval(d), config_(c) {}
  BezierConfig config_;  // relative to the start
  Vec2 start_, previous_;
};

class BezierTo : public BezierBy {
 public:
  static core::Ref<BezierTo> create(float d, const BezierConfig& c);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;

 private:
  BezierTo(float d, const BezierConfig& c) : BezierBy(d, c), absolute_(c) {}
  BezierConfig absolute_;
};

class RotateBy : public ActionInterval {
 public:
  static core::Ref<RotateBy> create(float d, float degrees);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateBy(float d, float degrees) : ActionInterval(d), delta_(degrees) {}
  float delta_, start_ = 0;
};

// Turns the short way round.
class RotateTo : public ActionInterval {
 public:
  static core::Ref<RotateTo> create(float d, float degrees);
  core::Ref<Action> clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateTo(float d, float degrees) : ActionInterval(d), end_(degrees) {}
  float end_, start_ = 0, diff_ = 0;
};

class ScaleTo : public ActionInterval {
 public:
  static core::Ref<ScaleTo> create(float d, float s) { return create(d, s, s); }
  static core::Ref<ScaleTo> create(float d, float sx, float sy);
  core::Ref<Action> clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
  float endX_, endY_, startX_ = 1, startY_ = 1;
};

// Scales by a factor of the scale at its start.
class ScaleBy : public ScaleTo {
 public:
  static core::Ref<ScaleBy> create(float d, float s) { return create(d, s, s); }
  static core::Ref<ScaleBy> create(float d, float sx, float sy);
  core::Ref<Action> clone() const override;
  // Null when a factor is 0: that scaling cannot be undone.
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;

 private:
  ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
  float byX_, byY_;
};

class FadeTo : public ActionInterval {
 public:
  static core::Ref<FadeTo> create(float d, std::uint8_t opacity);
  core::Ref<Action> clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float d, std::uint8_t o) : ActionInterval(d), end_(o) {}
  std::uint8_t end_, start_ = 255;
};

// To full opacity; reversed, a FadeOut.
class FadeIn : public FadeTo {
 public:
  static core::Ref<FadeIn> create(float d);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;

 private:
  explicit FadeIn(float d) : FadeTo(d, 255) {}
};

// To transparent; reversed, a FadeIn.
class FadeOut : public FadeTo {
 public:
  static core::Ref<FadeOut> create(float d);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;

 private:
  explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
 public:
  static core::Ref<TintTo> create(float d, Color3B c);
  core::Ref<Action> clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
  Color3B end_, start_;
};

// Adds a (possibly negative) amount to each channel, clamped to 0..255.
class TintBy : public ActionInterval {
 public:
  static core::Ref<TintBy> create(float d, int dr, int dg, int db);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  TintBy(float d, int dr, int dg, int db) : ActionInterval(d), dr_(dr), dg_(dg), db_(db) {}
  int dr_, dg_, db_;
  Color3B start_;
};

class DelayTime : public ActionInterval {
 public:
  static core::Ref<DelayTime> create(float d);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override { return clone(); }

 private:
  explicit DelayTime(float d) : ActionInterval(d) {}
};

// Runs its parts one after another. Null parts are left out.
class Sequence : public ActionInterval {
 public:
  static core::Ref<Sequence> create(std::vector<ActionRef> actions);
  core::Ref<Action> clone() const override;
  // The reversed parts in reverse order; null when a part has no reverse.
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  explicit Sequence(std::vector<ActionRef> actions, float d);
  std::vector<ActionRef> actions_;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

// Runs its parts together; the shorter ones are padded with a delay, so that
// all of them end together (and start together when reversed).
class Spawn : public ActionInterval {
 public:
  static core::Ref<Spawn> create(std::vector<ActionRef> actions);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  explicit Spawn(std::vector<ActionRef> padded, float d) : ActionInterval(d), actions_(std::move(padded)) {}
  std::vector<ActionRef> actions_;
};

class Repeat : public ActionInterval {
 public:
  static core::Ref<Repeat> create(const ActionRef& action, unsigned times);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  Repeat(ActionRef a, unsigned times);
  ActionRef inner_;
  unsigned times_;
  unsigned finished_ = 0;
};

// Wraps an action and feeds it eased time.
class EaseAction : public ActionInterval {
 public:
  static core::Ref<EaseAction> create(const ActionRef& action, Ease ease);
  core::Ref<Action> clone() const override;
  // The reversed action with the mirrored easing (in <-> out).
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  EaseAction(ActionRef a, Ease e) : ActionInterval(a->getDuration()), inner_(std::move(a)), ease_(e) {}
  ActionRef inner_;
  Ease ease_;
};

// --- instants --------------------------------------------------------------

class CallFunc : public ActionInstant {
 public:
  static core::Ref<CallFunc> create(std::function<void()> fn);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override { return clone(); }
  void update(float t) override;

 private:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  std::function<void()> fn_;
};

class Show : public ActionInstant {
 public:
  static core::Ref<Show> create();
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static core::Ref<Hide> create();
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void update(float t) override;
};

class Place : public ActionInstant {
 public:
  static core::Ref<Place> create(Vec2 p);
  core::Ref<Action> clone() const override;
  void update(float t) override;

 private:
  explicit Place(Vec2 p) : pos_(p) {}
  Vec2 pos_;
};

class RemoveSelf : public ActionInstant {
 public:
  static core::Ref<RemoveSelf> create(bool cleanup = true);
  core::Ref<Action> clone() const override;
  void update(float t) override;

 private:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  bool cleanup_;
};

// --- unbounded -------------------------------------------------------------

class RepeatForever : public Action {
 public:
  static core::Ref<RepeatForever> create(const ActionRef& action);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return !inner_; }

 private:
  explicit RepeatForever(ActionRef a) : inner_(std::move(a)) {}
  ActionRef inner_;
};

// Plays an action faster or slower; a negative speed counts as 0.
class Speed : public Action {
 public:
  static core::Ref<Speed> create(const core::Ref<Action>& action, float speed);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return !inner_ || inner_->isDone(); }
  float getSpeed() const { return speed_; }
  void setSpeed(float s) { speed_ = s > 0 ? s : 0; }

 private:
  Speed(core::Ref<Action> a, float s) : inner_(std::move(a)) { setSpeed(s); }
  core::Ref<Action> inner_;
  float speed_ = 1;
};

}  // namespace engine
