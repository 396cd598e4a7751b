#pragma once
// The easing wrapper: plays an action with its time run through an easing
// curve.

#include "engine/action_base.hpp"
#include "engine/easing.hpp"

namespace engine {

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

}  // namespace engine
