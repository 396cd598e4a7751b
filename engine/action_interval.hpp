/*
 * Drives a node's property from a fraction t of the action's duration. startWithTarget has to come
 * before update: it records the value the node has at that moment, and update then works from that
 * value towards the goal. The By classes take an amount and so can build their own reverse, while
 * the To classes take a goal and learn the distance only when they start. clone passes on the
 * creation settings, not the recorded state, so a copy can start on another node.
 */
#pragma once
// The interval actions that change one property of a node over their
// duration: position (moves and Bezier curves), rotation, scale, opacity
// and colour, and the delay that changes nothing.

#include <cstdint>

#include "engine/action_base.hpp"
#include "engine/geometry.hpp"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  static core::Ref<MoveBy> create(float d, Vec2 delta);
  core::Ref<Action> clone() const override;
  core::Ref<Action> reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
  // delta_ is the whole distance; start_ shifts when others move the node; previous_ is the
  // position this action set last, by which such moves are noticed.
  Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
 public:
  static core::Ref<MoveTo> create(float d, Vec2 end);
  core::Ref<Action> clone() const override;
  // The way back depends on where the node starts, which the settings do not hold. Without this
  // override the inherited reverse would return a MoveBy made from delta_, which is not filled in
  // before the start.
  core::Ref<Action> reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;

 private:
  MoveTo(float d, Vec2 end) : MoveBy(d, {}), end_(end) {}
  Vec2 end_;
};

// Cubic Bezier from the start through two control points to the end.
struct BezierConfig {
  // BezierBy takes all three as offsets from the start, BezierTo as positions in the same space as
  // the node's position.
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
  // The positions as given. config_ is overwritten with offsets at each start, so clone and later
  // starts read this copy.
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
  // diff_ is the signed turn from start_, worked out at the start; end_ stays as given for clone.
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
  // The start values are placeholders until startWithTarget reads the node.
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
  // The factors are kept apart because endX_ and endY_ become absolute scales at the start; clone
  // and reverse need the factors.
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
  // Only the goal is fixed: the fade runs from the node's opacity at the start, so a node already
  // at 255 shows no change.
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
  // Plain int, since an amount may be negative and is clamped only after it is added to the
  // channel.
  int dr_, dg_, db_;
  Color3B start_;
};

class DelayTime : public ActionInterval {
 public:
  static core::Ref<DelayTime> create(float d);
  core::Ref<Action> clone() const override;
  // A wait is the same in both directions.
  core::Ref<Action> reverse() const override { return clone(); }

 private:
  explicit DelayTime(float d) : ActionInterval(d) {}
};

}  // namespace engine
