#pragma once
// A garrison team of a war city drawn from its enemy team record,
// "war.uiwarbattleteambefore" (layouts "ui/campaign_battle/campaign_main_node",
// "…_nodedef" for a defender, mirrored): the hero's and the soldiers'
// skeletons facing one way and the hero's name; no world-level scaling,
// star, country tag or colours. A tap shows the hero, soldiers and counts in
// the player-team hint at the tap area's left edge. No scene creates it.
//
// Arguments: the side (1 attacks, -1 defends), the enemy team record id, a
// z-order node and the city's record (the last two not read).

#include <string>

#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarBattleTeamBefore final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarbattleteambefore";
  static constexpr const char* kHintView = "campaignmap.hintplayerteam";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarBattleTeamBefore"; }

  void setDefaultAnima(const std::string& anima) { defaultAnima_ = anima; }
  // The default animation on the hero and every soldier slot with a skeleton.
  void turnToDefault();

  double soldierScaleX = 1;
  core::Value team;
  std::string heroSkPath;
  const std::string& defaultAnima() const { return defaultAnima_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void openHint();

  std::string defaultAnima_;
};

void registerUIWarBattleTeamBefore();

}  // namespace war
