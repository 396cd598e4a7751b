#pragma once
// The announcement of a newly gained kind, "soldier.uinewsoldier" (layout
// "ui/soldier/soldier_getnew", over the whole screen): its walking model,
// name and description. The tutorial's chain hands out one at a time; the
// view's cleanup, however it goes, tells the chain to move on.
//
// Argument: the new "soldier" record's dataId. A record gone by then has
// nothing to show: the view closes on its first frame.

#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class TimeLineUtil;
}

namespace soldier {

class UINewSoldier final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uinewsoldier";
  static inline const app::ViewClass<UINewSoldier> kViewClass{
      {.RESOURCE_FILENAME = "ui/soldier/soldier_getnew", .AUTO_LAYOUT = true}};
  // The chain leaves the view to the player when it moves on.
  static constexpr bool ForceClose = false;
  static constexpr const char* kSound = "audio/sound/base/getsoldier.mp3";
  static constexpr const char* kParticle = "particles/sparkle.plist";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UINewSoldier"; }
  CORE_BOUND_MEMBERS(UINewSoldier, ViewBase)
  bool gone() const { return gone_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::TimeLineUtil> timeline_;
  std::vector<core::Ref<engine::Node>> particles_;
  bool gone_ = false;
};

void registerUINewSoldier();

}  // namespace soldier
