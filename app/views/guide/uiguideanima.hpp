#pragma once
// A custom step view, "guide.uiguideanima": a skeleton animation at the
// step's hole instead of the mask and hand. It takes no touches; every
// 0.3 s and on every data change it asks the tutorial's manager whether
// the screen still matches its step.
//
// Arguments: the step record (acPot, rect, animaPath, animaName,
// guideComplete) and the target node.

#include <memory>
#include <optional>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/scheduler.hpp"
#include "packages/mvc/viewbase.hpp"

namespace guide {

class UIGuideAnima final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "guide.uiguideanima";
  static constexpr int kZOrder = 3;
  static constexpr float kRecheckPeriod = 0.3f;

  using ViewBase::ViewBase;
  ~UIGuideAnima() override;
  std::string_view typeName() const override { return "UIGuideAnima"; }
  const core::Value& tmpl() const { return tmpl_; }
  engine::Node* animaNode() const { return anima_.get(); }

  CORE_BOUND_MEMBERS(UIGuideAnima, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void recheck();

  core::Value tmpl_;
  core::Ref<engine::Node> anima_;
  std::optional<engine::Scheduler::Id> recheckId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIGuideAnima();

}  // namespace guide
