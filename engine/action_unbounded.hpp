#pragma once
// Actions without a duration of their own: an action repeated for ever, and
// an action played at another speed.

#include "engine/action_base.hpp"

namespace engine {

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
