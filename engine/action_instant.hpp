/*
 * Declares one-shot actions, each overriding update for its effect and clone for copying.
 * Instances come from the static create functions; CallFunc, Place and RemoveSelf enforce this
 * with private constructors and keep the value handed over as their only state. Show and Hide have
 * no fields of their own, and Place and RemoveSelf leave reverse to the base class.
 */
#pragma once
// The instant actions: done in the frame they start (call a function, show,
// hide, place or remove the node).

#include <functional>

#include "engine/action_base.hpp"
#include "engine/geometry.hpp"

namespace engine {

class CallFunc : public ActionInstant {
 public:
  static core::Ref<CallFunc> create(std::function<void()> fn);
  core::Ref<Action> clone() const override;
  // A call has no opposite, so playing it backwards makes the same call again.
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

}  // namespace engine
