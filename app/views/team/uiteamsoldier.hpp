#pragma once
// The team page's stack tile "team.uiteamsoldier" (the stack view's layout
// and drawing, app/views/soldier/uiteamsoldier.hpp): it counts every
// soldier of the stack, takes its stars from the player's record of the
// kind, always handles the level-up arrow and redraws itself when a
// "teamsoldier" record changes. The page also uses it as the image that
// follows the finger while a stack is dragged.

#include "app/views/soldier/uiteamsoldier.hpp"

namespace team {

class UITeamSoldier final : public soldier::TeamSoldierWidget {
 public:
  static constexpr const char* kViewName = "team.uiteamsoldier";
  static inline const app::ViewClass<UITeamSoldier> kViewClass{{.RESOURCE_FILENAME = kLayout}};

  using TeamSoldierWidget::TeamSoldierWidget;
  std::string_view typeName() const override { return "UITeamSoldier"; }
  void Update(const core::Value& stack, double maxSoldier, bool hideChurchWarning, const core::Value& hero);
  const core::Value& teamSoldierData() const { return stack_; }
  double maxSoldier() const { return max_; }
  const core::Value& heroData() const { return hero_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value hero_;
};

void registerUITeamSoldierTile();

}  // namespace team
