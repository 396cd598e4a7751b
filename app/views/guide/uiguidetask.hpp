#pragma once
// One tutorial step on screen, "guide.uiguidetask": the screen darkened
// but for a hole over the pointed control, a hand that fades in and bobs
// towards it with a halo on the touch area, and a hole that swallows
// touches until the player touches the touch area once the hand is in.
// It follows its target every frame and never closes itself: it asks the
// tutorial's manager for a pass whenever its step may have changed.
//
// Arguments: the step record (the cached file's own table) and the target
// node (may be absent).

#include <memory>
#include <optional>

#include "app/views/guide/guideplacement.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/scheduler.hpp"
#include "packages/mvc/viewbase.hpp"

namespace guide {

class UIGuideTask final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "guide.uiguidetask";
  static constexpr int kZOrder = 4;
  static constexpr float kRecheckDelay = 0.1f;
  // The exploration view shifts a little all the time: it re-places only
  // beyond these.
  static constexpr const char* kExploreView = "worldmap.uiexplore";
  static constexpr float kExploreSlackX = 15, kExploreSlackY = 1;
  static inline const app::ViewClass<UIGuideTask> kViewClass{{.RESOURCE_FILENAME = kBackgroundLayout}};

  using ViewBase::ViewBase;
  ~UIGuideTask() override;
  std::string_view typeName() const override { return "UIGuideTask"; }

  // Adds the view to the running scene at z 4 (again after a put-back).
  void AddToScene();
  // The pass made this view only to keep the one on screen: its clean-up
  // sends nothing.
  void DropQuietly() { quiet_ = true; }
  // Runs the quest-guide search and asks for a pass unless it answers this
  // very step.
  void checkIsChange();

  const core::Value& tmpl() const { return tmpl_; }
  bool animaEnd() const { return animaEnd_; }
  bool released() const { return released_; }
  bool recheckPending() const { return recheckId_.has_value(); }
  const Box& reference() const { return reference_; }

  CORE_BOUND_MEMBERS(UIGuideTask, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void place();
  void follow();
  void onTouchArea();
  void onCleanup();

  core::Value tmpl_;
  core::Ref<engine::Node> target_;
  std::shared_ptr<bool> targetGone_ = std::make_shared<bool>(false);
  engine::Rect lastBox_;
  Box reference_;
  bool custom_ = false;
  bool animaEnd_ = false;
  bool released_ = false;
  bool quiet_ = false;
  bool sent_ = false;
  std::optional<engine::Scheduler::Id> recheckId_;
  std::optional<engine::Scheduler::Id> followId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerUIGuideTask();

}  // namespace guide
