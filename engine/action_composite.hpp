#pragma once
// Actions made of other actions: one after another (Sequence), together
// (Spawn) and a fixed number of times over (Repeat).

#include <vector>

#include "engine/action_base.hpp"

namespace engine {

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

}  // namespace engine
