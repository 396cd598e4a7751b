#pragma once
// The bases of every action. An action changes a node over time. A finite
// action has a duration and is driven either by the action manager (step,
// once per frame) or by the action that contains it (update with the elapsed
// fraction 0..1). reverse() gives the action played backwards, or null where
// that has no meaning.

#include "core/object.hpp"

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

}  // namespace engine
