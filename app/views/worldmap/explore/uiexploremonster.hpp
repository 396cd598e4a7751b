#pragma once
// A monster marker of the exploration map ("worldmap.uiexploremonster",
// layout "ui/campaign_battle/nation/holycity_minimap_node"): the monster's
// head, its first-kill badge, and whether it can be fought now, is
// reviving (a count-down to the revive, then fightable) or has no attack
// left today. Arguments: (monster building template id, head number,
// revive end time, 0 for none). The exploration map attaches the tap on
// its touch panel "pannel".

#include "app/models/worldmap/explore.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIExploreMonster final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.uiexploremonster";
  static inline const app::ViewClass<UIExploreMonster> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/holycity_minimap_node"}};

  UIExploreMonster(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIExploreMonster"; }

  double buildId() const { return buildId_; }
  const MarkerState& state() const { return state_; }
  // The panel a tap on the marker lands on.
  engine::Node* touchPanel();

 protected:
  void onCreate(core::Args args) override;

 private:
  void showCanKill();

  double buildId_ = 0;
  MarkerState state_;
};

}  // namespace worldmap
